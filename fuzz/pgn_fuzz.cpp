// libFuzzer target: the input is a PGN file.

#include "fuzz_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run(data, size, FormatPGN);
}
