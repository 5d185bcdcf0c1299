#!/usr/bin/env bash
# The edge between the program and its window module: the program exports
# nothing of its own, the module its entry alone, and the code both use (the
# quit signals above all: one flag, one wake-up pipe) is in the shared
# library alone, not copied into either.
#
#   module_boundary_test.sh BUILD_DIR [none|copies]
# copies: the compiler has the program copy library data in at load time
# (copy relocations), which its dynamic table then defines.
set -euo pipefail

build=$1
copies_data=${2:-none}
program=$build/bulls-cows
module=$build/bulls-cows-window.so
common=$build/libbulls-cows-common.so

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

defined() { nm -D --defined-only "$1" | awk '{ print $NF }' | LC_ALL=C sort -u; }

# What the program defines in its dynamic table is nothing, or only library
# data copied in at load time (copy relocations: stdout, the curses globals).
copied=""
if [[ $copies_data == copies ]]; then
    copied=$(readelf -rW "$program" | awk '$3 ~ /_COPY$/ { print $5 }' | LC_ALL=C sort -u)
fi
[[ $(defined "$program") == "$copied" ]] || fail "the program exports:
$(LC_ALL=C comm -23 <(defined "$program") <(echo "$copied"))"

[[ $(defined "$module") == bulls_cows_open_window ]] || fail "the module exports:
$(defined "$module")"

for binary in "$program" "$module"; do
    [[ $(ldd "$binary") == *"libbulls-cows-common.so => $(realpath "$common")"* ]] ||
        fail "${binary##*/} does not load $common"
done

# The quit signals' code, in the symbol tables (local symbols too).
quit='devices::platform::(watch_quit_signals|end_on_quit_signal|wait_for_input_or_quit)\('
[[ $(nm -DC --defined-only "$common" | grep -cE " T $quit") == 3 ]] || fail "the shared library does not export the quit signals"
for binary in "$program" "$module"; do
    copies=$(nm -C --defined-only "$binary" | grep -E "$quit" || true)
    [[ -z $copies ]] || fail "${binary##*/} has its own quit signals:
$copies"
done
echo "module boundary: ok"
