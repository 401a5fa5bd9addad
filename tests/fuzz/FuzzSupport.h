// What the fuzz targets share: the fixed key they encrypt and decrypt with,
// the bound on an input's size, and the check that stops a run with a
// message when a property fails.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Long.h"

// Inputs above this are skipped: the arithmetic is textbook and grows with
// the square of a number's length, so a larger input could take seconds.
constexpr size_t MaxFuzzInput = 8192;

// A 512-bit RSA key made by "openssl genrsa 512": small, so that every
// block costs microseconds, and large enough for whole plain blocks.
inline const TLongInteger& FuzzN() {
    static const TLongInteger N = TLongInteger().FromString16(
        "BCC075EF759825E62C0DD28A65A6FB28EA4F57F7233E0C6E418E854F7564D41C"
        "35C48D8525F51D22CA4D76A985CC7F7189989681657EEB7D80E727316A02AA7B");
    return N;
}
inline const TLongInteger& FuzzE() {
    static const TLongInteger E = TLongInteger().FromString16("10001");
    return E;
}
inline const TLongInteger& FuzzD() {
    static const TLongInteger D = TLongInteger().FromString16(
        "922CF2A8AA07548276E7957FBCCD9E80C744FF38D3C03FDC3B44E694ECB35357"
        "D86D0E608565C470FA907780422DB10700066F02D6B236E2BD16C6354F711A21");
    return D;
}

// The passphrase of the encrypted seeds.
inline QByteArray FuzzPassphrase() { return QByteArrayLiteral("vantorel-fuzz"); }

// A broken property is a finding: abort, so that libFuzzer keeps the input.
inline void FuzzCheck(bool Holds, const char* What) {
    if (Holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    std::abort();
}
