// The three ways the modular arithmetic can run, forced for a test: the
// AVX-512 IFMA kernel, the MULX/ADX rows with IFMA switched off, and the
// portable loops alone. A test of the IFMA mode skips on a processor
// without it; the other two run everywhere (without ADX the second is the
// portable path again).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "words/ProcessorKernels.h"

enum class TKernelMode { Ifma, Adx, Portable };

inline const TKernelMode AllKernelModes[] = {TKernelMode::Ifma, TKernelMode::Adx,
                                             TKernelMode::Portable};

// Switches the process to Mode; false when the processor lacks it.
inline bool UseKernelMode(TKernelMode Mode) {
    EnableProcessorKernels(Mode != TKernelMode::Portable);
    EnableIfmaKernels(Mode == TKernelMode::Ifma);
    return Mode != TKernelMode::Ifma || HasIfma();
}

inline void RestoreKernelModes() {
    EnableProcessorKernels(true);
    EnableIfmaKernels(true);
}

inline std::string KernelModeName(const ::testing::TestParamInfo<TKernelMode>& Info) {
    switch (Info.param) {
        case TKernelMode::Ifma:
            return "Ifma";
        case TKernelMode::Adx:
            return "Adx";
        default:
            return "Portable";
    }
}

// Base of the tests that run once in every mode.
class KernelModesTest : public ::testing::TestWithParam<TKernelMode> {
protected:
    void SetUp() override {
        if (!UseKernelMode(GetParam())) GTEST_SKIP() << "no AVX-512 IFMA on this processor";
    }
    void TearDown() override { RestoreKernelModes(); }
};
