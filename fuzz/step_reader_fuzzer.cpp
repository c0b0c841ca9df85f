// libFuzzer target for STEP reading through the translator: any input must
// end as a load or a refusal, never a crash, a hang or a leak. Seeds:
// fuzz/seeds/exchange/ (STEP and IGES files kvx_trans wrote).

#include "exchange_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_exchange_file(data, size, FileKind::step, ".stp");
}
