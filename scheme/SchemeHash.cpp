#include "SchemeHash.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace {

const EVP_MD* DigestOf(THashKind Kind) {
    switch (Kind) {
        case THashKind::Sha1:
            return EVP_sha1();
        case THashKind::Sha256:
            return EVP_sha256();
        case THashKind::Sha384:
            return EVP_sha384();
        case THashKind::Sha512:
            return EVP_sha512();
    }
    return EVP_sha256();
}

// DigestInfo prefixes of RFC 8017 9.2, note 1.
constexpr uint8_t Sha1Prefix[] = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e,
                                  0x03, 0x02, 0x1a, 0x05, 0x00, 0x04, 0x14};
constexpr uint8_t Sha256Prefix[] = {0x30, 0x31, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                    0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};
constexpr uint8_t Sha384Prefix[] = {0x30, 0x41, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                    0x65, 0x03, 0x04, 0x02, 0x02, 0x05, 0x00, 0x04, 0x30};
constexpr uint8_t Sha512Prefix[] = {0x30, 0x51, 0x30, 0x0d, 0x06, 0x09, 0x60, 0x86, 0x48, 0x01,
                                    0x65, 0x03, 0x04, 0x02, 0x03, 0x05, 0x00, 0x04, 0x40};

}  // namespace

size_t HashLength(THashKind Kind) {
    switch (Kind) {
        case THashKind::Sha1:
            return 20;
        case THashKind::Sha256:
            return 32;
        case THashKind::Sha384:
            return 48;
        case THashKind::Sha512:
            return 64;
    }
    return 32;
}

std::string_view HashName(THashKind Kind) {
    switch (Kind) {
        case THashKind::Sha1:
            return "sha1";
        case THashKind::Sha256:
            return "sha256";
        case THashKind::Sha384:
            return "sha384";
        case THashKind::Sha512:
            return "sha512";
    }
    return "sha256";
}

std::optional<THashKind> HashKindNamed(std::string_view Name) {
    for (THashKind Kind : AllHashKinds)
        if (HashName(Kind) == Name) return Kind;
    return std::nullopt;
}

std::span<const uint8_t> DigestInfoPrefix(THashKind Kind) {
    switch (Kind) {
        case THashKind::Sha1:
            return Sha1Prefix;
        case THashKind::Sha256:
            return Sha256Prefix;
        case THashKind::Sha384:
            return Sha384Prefix;
        case THashKind::Sha512:
            return Sha512Prefix;
    }
    return Sha256Prefix;
}

struct THasher::TState {
    EVP_MD_CTX* Context = nullptr;
    ~TState() { EVP_MD_CTX_free(Context); }
};

THasher::THasher(THashKind Kind) : FState(std::make_unique<TState>()) {
    FState->Context = EVP_MD_CTX_new();
    if (FState->Context == nullptr ||
        EVP_DigestInit_ex(FState->Context, DigestOf(Kind), nullptr) != 1)
        throw std::runtime_error("libcrypto: cannot start a digest");
}

THasher::~THasher() = default;

void THasher::Update(std::span<const uint8_t> Data) {
    if (!Data.empty() && EVP_DigestUpdate(FState->Context, Data.data(), Data.size()) != 1)
        throw std::runtime_error("libcrypto: digest update failed");
}

std::vector<uint8_t> THasher::Final() {
    std::vector<uint8_t> Digest(EVP_MAX_MD_SIZE);
    unsigned int Length = 0;
    if (EVP_DigestFinal_ex(FState->Context, Digest.data(), &Length) != 1)
        throw std::runtime_error("libcrypto: digest final failed");
    Digest.resize(Length);
    return Digest;
}

std::vector<uint8_t> HashOf(THashKind Kind, std::span<const uint8_t> Data) {
    THasher Hasher(Kind);
    Hasher.Update(Data);
    return Hasher.Final();
}

std::vector<uint8_t> Mgf1(THashKind Kind, std::span<const uint8_t> Seed, size_t Length) {
    std::vector<uint8_t> Mask;
    Mask.reserve(Length + HashLength(Kind));
    for (uint32_t Counter = 0; Mask.size() < Length; ++Counter) {
        const uint8_t C[4] = {static_cast<uint8_t>(Counter >> 24),
                              static_cast<uint8_t>(Counter >> 16),
                              static_cast<uint8_t>(Counter >> 8), static_cast<uint8_t>(Counter)};
        THasher Hasher(Kind);
        Hasher.Update(Seed);
        Hasher.Update(C);
        const std::vector<uint8_t> Block = Hasher.Final();
        Mask.insert(Mask.end(), Block.begin(), Block.end());
    }
    Mask.resize(Length);
    return Mask;
}
