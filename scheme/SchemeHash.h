// The digests the schemes use (SHA-1, SHA-256, SHA-384, SHA-512 from
// libcrypto's EVP), their DigestInfo prefixes and the mask generation
// function MGF1 (RFC 8017 B.2.1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class THashKind { Sha1, Sha256, Sha384, Sha512 };

inline constexpr THashKind AllHashKinds[] = {THashKind::Sha1, THashKind::Sha256, THashKind::Sha384,
                                             THashKind::Sha512};

// The digest's length in bytes (20, 32, 48, 64).
size_t HashLength(THashKind Kind);

// The lower-case name ("sha1", "sha256", ...), as openssl spells it, and
// back; no value for any other name.
std::string_view HashName(THashKind Kind);
std::optional<THashKind> HashKindNamed(std::string_view Name);

// The DER encoding of a DigestInfo without its digest: the SEQUENCE of the
// AlgorithmIdentifier (the hash's OID with NULL parameters) and the OCTET
// STRING header (RFC 8017 9.2, note 1). A fixed byte string per hash.
std::span<const uint8_t> DigestInfoPrefix(THashKind Kind);

// A digest over data given in pieces. Throws std::runtime_error only when
// libcrypto fails (out of memory).
class THasher {
public:
    explicit THasher(THashKind Kind);
    ~THasher();
    THasher(const THasher&) = delete;
    THasher& operator=(const THasher&) = delete;

    void Update(std::span<const uint8_t> Data);
    // The digest of everything given; the hasher is spent afterwards.
    std::vector<uint8_t> Final();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// The digest of Data in one call.
std::vector<uint8_t> HashOf(THashKind Kind, std::span<const uint8_t> Data);

// MGF1 with Kind: the first Length bytes of Hash(Seed || C) for the 32-bit
// big-endian counters C = 0, 1, ...
std::vector<uint8_t> Mgf1(THashKind Kind, std::span<const uint8_t> Seed, size_t Length);
