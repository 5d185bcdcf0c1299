// Build tool of the page: writes the page's key table, a script that goes
// out at the head of page.js, from the program's own constants: the kinds
// of key the page hands over, the control keys' codes, the scan codes by
// their names here and how many keys the keyboard keeps waiting.
// usage: write_key_table OUTPUT.js
//
// Built by emscripten like the program and run by node at build time: the
// page reads the very numbers the program was built with.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/key_queue.h"
#include "devices/web/page_keys.h"

namespace {

namespace keys = console::keys;
namespace scan = console::scan;
using devices::web::kCharacter;
using devices::web::kControl;
using devices::web::kExtended;

using Entries = std::vector<std::pair<std::string, int>>;

// The scan codes: the function keys as f1..f12, then the keys named in scan.
Entries scan_codes() {
    Entries codes;
    for (int n = 1; n <= scan::kFunctionKeys; ++n) codes.emplace_back("f" + std::to_string(n), scan::function_key(n));
    const Entries named = {
        {"home", scan::home},     {"up", scan::up},   {"page_up", scan::page_up}, {"left", scan::left},
        {"right", scan::right},   {"end", scan::end}, {"down", scan::down},       {"page_down", scan::page_down},
        {"insert", scan::insert}, {"del", scan::del},
    };
    codes.insert(codes.end(), named.begin(), named.end());
    return codes;
}

// `{ name: value, ... }`
std::string object_of(const Entries& entries) {
    std::string text;
    for (const auto& [name, value] : entries) text += (text.empty() ? "" : ", ") + name + ": " + std::to_string(value);
    return "{ " + text + " }";
}

std::string key_table() {
    const Entries kinds = {{"character", kCharacter}, {"control", kControl}, {"extended", kExtended}};
    const Entries control = {
        {"backspace", keys::backspace}, {"tab", keys::tab}, {"enter", keys::enter}, {"escape", keys::escape}};
    // The last character line input takes: beyond it the page says Latin letters only.
    const Entries typed = {{"last", keys::last_typed}};
    std::string table = "\"use strict\";\n// The program's keys, written by write_key_table at build time.\n";
    table += "const PAGE_KEYS = {\n";
    table += "  kind: " + object_of(kinds) + ",\n";
    table += "  control: " + object_of(control) + ",\n";
    table += "  scan: " + object_of(scan_codes()) + ",\n";
    table += "  typed: " + object_of(typed) + ",\n";
    table += "  waiting: " + std::to_string(console::KeyQueue::kCapacity) + ",\n";
    return table + "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_key_table OUTPUT.js\n");
        return 2;
    }
    const std::string table = key_table();
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(table.data(), 1, table.size(), out) == table.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "write_key_table: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
