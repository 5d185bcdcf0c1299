// The libFuzzer entry of one fuzz target: BC_FUZZ_CHECK names its check.
// A broken rule aborts, so that libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fuzz::BC_FUZZ_CHECK(fuzz::Input(data, size));
    } catch (const fuzz::CheckFailed& failed) {
        std::fprintf(stderr, "check failed: %s\n", failed.what());
        std::abort();
    }
    return 0;
}
