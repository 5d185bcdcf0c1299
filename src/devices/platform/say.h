#pragma once
// How the program tells the user what went wrong: one line on standard
// error, after the program's name ("bulls-cows: cannot write FILE: REASON").

#include <string>

namespace devices::platform {

void say(const std::string& message);

}  // namespace devices::platform
