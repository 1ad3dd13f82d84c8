// The libFuzzer entry of one reader; LRF_FUZZ_TARGET names it (see FuzzTargets.cpp).
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const lrf::fuzz::FuzzTarget& target = lrf::fuzz::fuzzTarget(QStringLiteral(LRF_FUZZ_TARGET));
    target.read(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
