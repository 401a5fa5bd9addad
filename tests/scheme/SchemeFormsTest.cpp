// The byte forms and building blocks under the schemes: big-endian numbers
// of a fixed length, the digests and DigestInfo prefixes, MGF1, and the
// branch-free masks of the decryptions.
// libcrypto's own MGF1 (PKCS1_MGF1) is the oracle, deprecated but kept in 3.x.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rsa.h>

#include "ConstantTime.h"
#include "LongBigEndian.h"
#include "SchemeHash.h"
#include "SchemePeer.h"

namespace {

TBytes Hex(const std::string& Text) {
    TBytes Bytes;
    for (size_t I = 0; I + 1 < Text.size(); I += 2)
        Bytes.push_back(static_cast<uint8_t>(std::stoi(Text.substr(I, 2), nullptr, 16)));
    return Bytes;
}

TEST(BigEndianForms, FixedLengthAndBack) {
    struct TCase {
        const char* Value;  // hexadecimal
        size_t Length;
        std::optional<std::string> Bytes;  // hexadecimal, or none when it does not fit
    };
    const TCase Cases[] = {
        {"0", 0, std::string("")},
        {"0", 3, std::string("000000")},
        {"1", 1, std::string("01")},
        {"FF", 1, std::string("ff")},
        {"100", 1, std::nullopt},
        {"100", 2, std::string("0100")},
        {"ABCDEF", 5, std::string("0000abcdef")},
        {"10000000000000000", 8, std::nullopt},
        {"10000000000000000", 9, std::string("010000000000000000")},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value);
        TLongInteger Value;
        Value.FromString16(Case.Value);
        const auto Fixed = FixedBigEndian(Value, Case.Length);
        ASSERT_EQ(Fixed.has_value(), Case.Bytes.has_value());
        if (!Fixed) continue;
        EXPECT_EQ(*Fixed, Hex(*Case.Bytes));
        EXPECT_TRUE(NumberOfBigEndian(*Fixed).Equal(Value));
    }
    EXPECT_EQ(MinimalBigEndian(TLongInteger(int32_t{0})), TBytes{0});
    EXPECT_EQ(MinimalBigEndian(TLongInteger(int32_t{0x1234})), (TBytes{0x12, 0x34}));
    // Leading zero bytes and no bytes at all read as the number they spell.
    EXPECT_TRUE(NumberOfBigEndian(TBytes{0, 0, 1, 2}).Equal(TLongInteger(int32_t{0x102})));
    EXPECT_TRUE(NumberOfBigEndian(TBytes{}).IsZero());
}

// Digests of "abc" (FIPS 180-2 examples) and the names.
TEST(SchemeHashes, KnownDigestsAndNames) {
    const std::pair<THashKind, const char*> Cases[] = {
        {THashKind::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {THashKind::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {THashKind::Sha384,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baec"
         "a134c825a7"},
        {THashKind::Sha512,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c"
         "23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& [Kind, Digest] : Cases) {
        SCOPED_TRACE(std::string(HashName(Kind)));
        EXPECT_EQ(HashOf(Kind, BytesOf("abc")), Hex(Digest));
        EXPECT_EQ(HashOf(Kind, BytesOf("abc")).size(), HashLength(Kind));
        EXPECT_EQ(HashKindNamed(HashName(Kind)), Kind);
        // Pieces give the digest of the whole.
        THasher Hasher(Kind);
        Hasher.Update(BytesOf("a"));
        Hasher.Update(BytesOf(""));
        Hasher.Update(BytesOf("bc"));
        EXPECT_EQ(Hasher.Final(), Hex(Digest));
    }
    for (const char* Name : {"SHA256", "sha-256", "md5", ""})
        EXPECT_FALSE(HashKindNamed(Name).has_value()) << Name;
}

// Each prefix read as DER: SEQUENCE { SEQUENCE { OID, NULL }, OCTET STRING
// header } whose lengths add up with a digest of the hash's length, and
// whose OID is the hash's own as libcrypto encodes it.
TEST(SchemeHashes, DigestInfoPrefixesAreTheDerOfEachHash) {
    for (THashKind Kind : AllHashKinds) {
        SCOPED_TRACE(std::string(HashName(Kind)));
        const std::span<const uint8_t> P = DigestInfoPrefix(Kind);
        const size_t H = HashLength(Kind);
        ASSERT_GE(P.size(), 8u);
        EXPECT_EQ(P[0], 0x30);
        EXPECT_EQ(P[1], P.size() - 2 + H);
        EXPECT_EQ(P[2], 0x30);
        EXPECT_EQ(P[3], P.size() - 4 - 2);  // the AlgorithmIdentifier
        EXPECT_EQ(P[4], 0x06);
        const size_t OidLength = P[5];
        ASSERT_EQ(6 + OidLength + 4, P.size());
        EXPECT_EQ(P[6 + OidLength], 0x05);  // NULL parameters
        EXPECT_EQ(P[7 + OidLength], 0x00);
        EXPECT_EQ(P[8 + OidLength], 0x04);  // OCTET STRING of the digest
        EXPECT_EQ(P[9 + OidLength], H);
        // The OID's DER as libcrypto knows it.
        const EVP_MD* Md = EVP_get_digestbyname(std::string(HashName(Kind)).c_str());
        ASSERT_NE(Md, nullptr);
        ASN1_OBJECT* Object = OBJ_nid2obj(EVP_MD_get_type(Md));
        const int DerLength = i2d_ASN1_OBJECT(Object, nullptr);
        TBytes Der(static_cast<size_t>(DerLength));
        uint8_t* Cursor = Der.data();
        i2d_ASN1_OBJECT(Object, &Cursor);
        EXPECT_EQ(TBytes(P.begin() + 4, P.begin() + 6 + static_cast<ptrdiff_t>(OidLength)), Der);
    }
}

// MGF1 against libcrypto's own, across lengths below, at and above one and
// several digest blocks.
TEST(SchemeHashes, Mgf1MatchesLibcrypto) {
    const TBytes Seed = BytesOf("a seed of some bytes");
    for (THashKind Kind : AllHashKinds)
        for (size_t Length : {size_t{0}, size_t{1}, HashLength(Kind) - 1, HashLength(Kind),
                              HashLength(Kind) + 1, size_t{300}}) {
            SCOPED_TRACE(std::string(HashName(Kind)) + " " + std::to_string(Length));
            TBytes Expected(Length);
            const EVP_MD* Md = EVP_get_digestbyname(std::string(HashName(Kind)).c_str());
            ASSERT_EQ(PKCS1_MGF1(Expected.data(), static_cast<long>(Length), Seed.data(),
                                 static_cast<long>(Seed.size()), Md),
                      0);
            EXPECT_EQ(Mgf1(Kind, Seed, Length), Expected);
        }
}

TEST(ConstantTimeMasks, Table) {
    const size_t All = ~size_t{0};
    struct TCase {
        size_t A, B;
        size_t Equal, Less;
    };
    const TCase Cases[] = {
        {0, 0, All, 0},     {1, 0, 0, 0},         {0, 1, 0, All},
        {9, 10, 0, All},    {10, 10, All, 0},     {11, 10, 0, 0},
        {0xff, 0x01, 0, 0}, {1000, 2000, 0, All}, {size_t{1} << 40, 1, 0, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.A) + " " + std::to_string(Case.B));
        EXPECT_EQ(EqualMask(Case.A, Case.B), Case.Equal);
        EXPECT_EQ(LessMask(Case.A, Case.B), Case.Less);
        EXPECT_EQ(Select(Case.Less, Case.A, Case.B), Case.A < Case.B ? Case.A : Case.B);
    }
    EXPECT_EQ(ZeroMask(0), All);
    EXPECT_EQ(ZeroMask(size_t{1} << 63), 0u);
    EXPECT_EQ(DifferMask(TBytes{1, 2, 3}, TBytes{1, 2, 3}), 0u);
    EXPECT_EQ(DifferMask(TBytes{1, 2, 3}, TBytes{1, 2, 2}), All);
    EXPECT_EQ(DifferMask(TBytes{0x80, 2, 3}, TBytes{0, 2, 3}), All);
}

}  // namespace
