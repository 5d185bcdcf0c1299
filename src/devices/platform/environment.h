#pragma once
// The environment the program was started in.

namespace devices::platform {

// Whether the environment variable `name` is set to something: set but
// empty counts as not set, as shells and libraries take it.
bool environment_has(const char* name);

}  // namespace devices::platform
