// The libFuzzer entry of one harness; QEMI_FUZZ_ENTRY names the harness's function.
#include "harnesses/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return qemi::fuzz::QEMI_FUZZ_ENTRY(data, size);
}
