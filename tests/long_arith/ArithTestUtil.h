// Helpers shared by the arithmetic tests: GMP values compared and printed as
// hexadecimal text (the tests do not link GMP's C++ stream operators).
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>

#include "words/ProcessorKernels.h"

inline std::string Hex(const mpz_class& V) { return V.get_str(16); }

inline ::testing::AssertionResult SameValue(const mpz_class& Got, const mpz_class& Want) {
    if (Got == Want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Hex(Got) << ", want " << Hex(Want);
}

// Base of the kernel tests: each runs twice, with the processor-specific
// kernels where this processor has them, and with the portable loops only.
class ProcessorKernelsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { EnableProcessorKernels(GetParam()); }
    void TearDown() override { EnableProcessorKernels(true); }
};

inline std::string KernelsName(const ::testing::TestParamInfo<bool>& Info) {
    return Info.param ? "Fast" : "Portable";
}
