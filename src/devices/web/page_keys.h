#pragma once
// The keys as the page hands them to the program: a kind and a number read
// by the kind. page.js takes these kinds, the keys' codes and the queue's
// length from the table write_key_table.cpp makes of them at build time.

namespace devices::web {

// A character (its Unicode code point), a control key (its ASCII code) or
// a key without a character (its scan code).
enum KeyKind : int { kCharacter = 0, kControl = 1, kExtended = 2 };

}  // namespace devices::web
