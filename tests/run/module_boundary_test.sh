#!/usr/bin/env bash
# The edge between the program and its window module: the program exports
# nothing of its own, the module its entry alone and needs nothing it does
# not name (it links SDL and the C++ library, nothing of the program).
#
#   module_boundary_test.sh BUILD_DIR
set -euo pipefail

build=$1
program=$build/bulls-cows
module=$build/bulls-cows-window.so

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

defined() { nm -D --defined-only "$1" | awk '{ print $NF }' | LC_ALL=C sort -u; }

# What the program defines in its dynamic table is nothing but the system
# libraries' data copied in at load time (copy relocations: stdout, the
# curses globals, the C++ library's vtables).
copied=$(readelf -rW "$program" | awk '$3 ~ /_COPY$/ { print $5 }' | LC_ALL=C sort -u)
[[ $(defined "$program") == "$copied" ]] || fail "the program exports:
$(LC_ALL=C comm -23 <(defined "$program") <(echo "$copied"))"

[[ $(defined "$module") == bulls_cows_open_window ]] || fail "the module exports:
$(defined "$module")"

# The module's undefined symbols all come from the libraries it names.
needed=$(readelf -dW "$module" | awk '/NEEDED/ { gsub(/[][]/, "", $NF); print $NF }' | LC_ALL=C sort)
for library in $needed; do
    case $library in
        libSDL2-2.0.so.* | libX11.so.* | libstdc++.so.* | libm.so.* | libgcc_s.so.* | libc.so.* | libpng16.so.* | libz.so.* | libasan.so.* | libubsan.so.* | libclang_rt.asan-*.so) ;;
        *) fail "the module needs $library" ;;
    esac
done

echo "module boundary: ok"
