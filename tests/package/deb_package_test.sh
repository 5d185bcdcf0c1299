#!/usr/bin/env bash
# The Debian package made of the release check's build (`make
# release-check-build`, which `make test` runs): its files and their modes,
# its dependencies against what the binary links, lintian, the metainfo and
# the desktop entry, the game run from the unpacked package, and an
# install, a start from the menu entry and a purge in a private dpkg root.
#
#   deb_package_test.sh DEB_BUILD_DIR SOURCE_DIR VERSION WINDOW_CHECK
set -euo pipefail

build=$1
source_dir=$2
version=$3
check=$4
deb="$build/bulls-cows_${version}_$(dpkg --print-architecture).deb"
metainfo="$source_dir/data/org.example.bulls_cows.metainfo.xml"
entry="$source_dir/data/bulls-cows.desktop"

# shellcheck source=../devices/window/lib.sh
source "$(dirname "$0")/../devices/window/lib.sh"
make_work bc-deb
trap 'stop_game; stop_x; remove_work' EXIT

fail() {
    echo "FAIL: $*" >&2
    show_logs "$work"/game.log "$work"/xvfb.log
    exit 1
}

[[ -f $deb ]] || fail "no package $deb: 'make release-check-build' makes it"
newer=$(find "$source_dir/src" "$source_dir/data" "$source_dir/cmake" "$source_dir/LICENSE" \
    "$build/bulls-cows" -newer "$deb" -print -quit)
[[ -z $newer ]] || fail "$newer is newer than $deb: run 'make release-check-build' again"

# Exactly these files, owned by root, with these modes; every folder 0755.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected="-rwxr-xr-x ./usr/games/bulls-cows
-rw-r--r-- ./usr/lib/$multiarch/bulls-cows/bulls-cows-window.so
-rw-r--r-- ./usr/share/applications/bulls-cows.desktop
-rw-r--r-- ./usr/share/doc/bulls-cows/changelog.gz
-rw-r--r-- ./usr/share/doc/bulls-cows/copyright
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/bulls-cows.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/bulls-cows.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/bulls-cows.png
-rw-r--r-- ./usr/share/man/man6/bulls-cows.6.gz
-rw-r--r-- ./usr/share/metainfo/org.example.bulls_cows.metainfo.xml"
dpkg-deb -c "$deb" >"$work/contents" || fail "dpkg-deb -c cannot read $deb"
found=$(awk '$1 !~ /^d/ { print $1, $6 }' "$work/contents" | LC_ALL=C sort -k 2)
[[ $found == "$expected" ]] || fail "the package holds:
$found"
awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")' "$work/contents" >"$work/odd"
[[ ! -s $work/odd ]] || fail "owner or mode: $(cat "$work/odd")"

# The control fields; Depends holds the package of every library that the
# binaries (the game and any module beside it) link, and nothing else.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == bulls-cows ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"
unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
game="$unpacked/usr/games/bulls-cows"
linked=""
while read -r binary; do
    [[ $(od -An -tx1 -N4 "$binary" | tr -d ' \n') == 7f454c46 ]] || continue
    for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$binary" | awk -v lib="$soname" '$1 == lib { print $3 }')
        [[ -n $path ]] || fail "ldd does not find $soname for ${binary#"$unpacked"}"
        # The package's own shared library, found through the binary's RUNPATH.
        [[ $(realpath "$path") != "$(realpath "$unpacked")"/* ]] || continue
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")") || fail "no package holds $path"
        linked+="${owner%%:*}"$'\n'
    done
done < <(find "$unpacked" -type f)
linked=$(echo "$linked" | sed '/^$/d' | LC_ALL=C sort -u)
depends=$(field Depends | tr ',' '\n' | awk '{ print $1 }' | LC_ALL=C sort -u)
[[ $linked == "$depends" ]] || fail "Depends: $(field Depends)
the binary links the libraries of:
$linked"

# lintian: no error and no warning.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian:
$(cat "$work/lintian")"

# The manual page: gzipped without a name or a time, the source page inside.
[[ $(od -An -tx1 -j3 -N5 "$unpacked/usr/share/man/man6/bulls-cows.6.gz" | tr -d ' \n') == 0000000000 ]] ||
    fail "the manual page's gzip header keeps a name or a time"
zcat "$unpacked/usr/share/man/man6/bulls-cows.6.gz" | cmp -s - "$source_dir/data/bulls-cows.6" ||
    fail "the packaged manual page is not data/bulls-cows.6"

# The changelog's newest entry is this version; the copyright file carries
# LICENSE's terms word for word.
zcat "$unpacked/usr/share/doc/bulls-cows/changelog.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$version" ]] ||
    fail "the changelog's newest entry: $(head -n 1 "$work/changelog")"
copyright="$unpacked/usr/share/doc/bulls-cows/copyright"
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "the copyright file is not in the machine-readable format"
awk 'on { sub(/^ /, ""); sub(/^\.$/, ""); print } prev == "" && $0 == "License: Expat" { on = 1 } { prev = $0 }' \
    "$copyright" >"$work/terms"
sed '1,/^Copyright/d' "$source_dir/LICENSE" | sed '1{/^$/d}' | cmp -s - "$work/terms" ||
    fail "the copyright file's Expat terms are not LICENSE's"

# The metainfo validates and is what the package ships; its newest release
# is this version; it launches the packaged desktop entry and shows the
# README's screenshots (docs/*.png), each at its real size.
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || fail "appstreamcli:
$(cat "$work/appstream")"
cmp -s "$metainfo" "$unpacked/usr/share/metainfo/${metainfo##*/}" || fail "the packaged metainfo differs"
newest=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)
[[ $newest == "$version" ]] || fail "the metainfo's newest release is $newest, not $version"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[[ -f $unpacked/usr/share/applications/$launchable ]] || fail "the metainfo launches '$launchable', not in the package"
shown=""
while read -r width height name; do
    png="$source_dir/docs/$name"
    [[ -f $png ]] || fail "the metainfo shows $name, not in docs/"
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
    [[ $size == "$width $height" ]] || fail "$name is $size, the metainfo says $width $height"
    shown+="$name"$'\n'
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/docs/\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
[[ $(echo "$shown" | sed '/^$/d' | LC_ALL=C sort) == "$(cd "$source_dir/docs" && printf '%s\n' *.png | LC_ALL=C sort)" ]] ||
    fail "the metainfo's screenshots are not docs/*.png: $shown"

# The desktop entry validates, is the one the package ships, and names a
# program and an icon in the package.
desktop-file-validate "$entry" >"$work/desktop" 2>&1 || fail "desktop-file-validate:
$(cat "$work/desktop")"
packaged_entry="$unpacked/usr/share/applications/bulls-cows.desktop"
cmp -s "$entry" "$packaged_entry" || fail "the packaged desktop entry differs"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=${exec_line%% *}
[[ -x $unpacked/usr/games/$program ]] || fail "the entry starts '$program', not in /usr/games"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 64 128 256; do
    [[ -f $unpacked/usr/share/icons/hicolor/${size}x$size/apps/$icon.png ]] || fail "no ${size}x$size icon '$icon'"
done

# The unpacked game runs: its version, then the main menu and the about page
# headless.
[[ $("$game" --version) == "bulls-cows $version" ]] || fail "--version: $("$game" --version)"
printf 'dump menu\ntype 2\ndump about\n' >"$work/script"
mkdir "$work/dump"
"$game" --headless --keys "$work/script" --dump "$work/dump" >"$work/game.log" 2>&1 ||
    fail "the headless run ended with status $?"
grep -qF '1.Начать Игру!' "$work/dump/menu.txt" || fail "the headless run shows no main menu"
grep -qF 'Об Игре.' "$work/dump/about.txt" || fail "the headless run shows no about page"

# Installed into a private dpkg root that knows this machine's packages (so
# Depends must be met), started from its menu entry into a window on a
# virtual X server, closed, purged: nothing of it is left.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
private_dpkg() { dpkg --root="$root" --force-not-root "$@" >>"$work/dpkg.log" 2>&1 || fail "dpkg $*: $(cat "$work/dpkg.log")"; }
private_dpkg --install "$deb"
start_x
(cd "$work" && PATH="$root/usr/games:$PATH" SDL_AUDIODRIVER=dummy exec sh -c "exec $exec_line" >"$work/game.log" 2>&1) &
game_pid=$!
find_window
expect_screen "the menu entry's window shows no main menu" "${main_menu[@]}"
"$check" close "$window"
status=0
timeout 5 tail --pid="$game_pid" -f /dev/null || fail "the game did not end when its window closed"
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "closing the window ended the game with status $status"
private_dpkg --purge bulls-cows
left=$(cd "$root" && find . -mindepth 1 -not -path ./var -not -path ./var/lib -not -path './var/lib/dpkg*' -print)
[[ -z $left ]] || fail "the purge left: $left"
echo "the package $deb checked"
