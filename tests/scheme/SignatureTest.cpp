// Signatures: the tool's PKCS#1 v1.5, PSS and textbook signatures against
// the openssl command in both directions, known answers of the fixed key,
// and altered blocks and signatures, each refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "LongBigEndian.h"
#include "Pkcs1Signature.h"
#include "PssSignature.h"
#include "SchemeChoice.h"
#include "SchemeKeys.h"
#include "TextbookSignature.h"

namespace {

const THashKind SigningHashes[] = {THashKind::Sha256, THashKind::Sha384, THashKind::Sha512};

TBytes Hex(const std::string& Text) {
    TBytes Bytes;
    for (size_t I = 0; I + 1 < Text.size(); I += 2)
        Bytes.push_back(static_cast<uint8_t>(std::stoi(Text.substr(I, 2), nullptr, 16)));
    return Bytes;
}

std::string Name(THashKind Kind) { return std::string(HashName(Kind)); }

// A message with every byte value and some text.
TBytes SampleMessage() {
    TBytes Message = BytesOf("Vantorel signs this file.\n");
    for (int I = 0; I < 256; ++I) Message.push_back(static_cast<uint8_t>(I));
    return Message;
}

// openssl dgst -sha256 -sign of "abc" with the fixed key.
TEST(Pkcs1Signatures, KnownAnswersOfTheFixedKey) {
    const std::pair<THashKind, const char*> Cases[] = {
        {THashKind::Sha256,
         "5a4d9edae20519aef40dac4e62e82f540faaca2b89d671b6c4abc1dc599df8638a087b3a9d2a8bdacdc2385b2"
         "c"
         "1944a15ff6017d49e9a55cc7a4de46aa98d3fe8db63abe9fc355b9bceea1bd75f3cd0efac2340e3eefcd5f615"
         "e"
         "96f6fcbc36a11b85cadb3857d73e58996aa0ead199398683d38910abff6018ebca8e34b8f029"},
        {THashKind::Sha384,
         "96bc15fcc924d41c5de32d7ff28d2c6d53fe7d98bb6a255db7ed047dbf2c428ef777c407fba0e3856d7653703"
         "f"
         "2a054c7f275eb63bd55e5120cfb958cf8126722a08f5f9e70b0c1e1049436cb300a24f54f3812273c9a01c9b8"
         "b"
         "34f326c9e87edb5d460b71b832bbf919cd6dd968dbc0d05d22a8290335e80d87adfef4d445df"},
        {THashKind::Sha512,
         "a0f95b180e3b96c2de63d4534cd65943511ed102e533ebfdd771e7ab723b18b35b1b0c341c3d1b2cabfaf98b9"
         "6"
         "3235ff7996964798fea65285939afcab9ba98b667ceefa4c8cac5c19ce681acd1339f53a90a19f64baa7aed08"
         "3"
         "a96725e3f3d63df2f2a84b4963c341efe65bbf24134b342fffcc2d37a2e5a0bcb4214fa6f01c"},
    };
    const TPeerKey Key = FixedKey();
    for (const auto& [Kind, Signature] : Cases) {
        SCOPED_TRACE(Name(Kind));
        const TSignatureChoice Choice{TSignatureScheme::Pkcs1, Kind, std::nullopt};
        // By the primes and by D alone: one and the same signature.
        for (const TSchemeKey& SchemeKey : {Key.Scheme(), Key.PlainScheme()}) {
            const TSchemeOutput Out = SignMessage(SchemeKey, Choice, BytesOf("abc"));
            ASSERT_TRUE(Out.Ok());
            EXPECT_EQ(Out.Bytes, Hex(Signature));
        }
        EXPECT_EQ(VerifyMessage(Key.Scheme(), Choice, BytesOf("abc"), Hex(Signature)),
                  TVerifyVerdict::Valid);
        EXPECT_EQ(VerifyMessage(Key.Scheme(), Choice, BytesOf("abd"), Hex(Signature)),
                  TVerifyVerdict::WrongDigest);
    }
}

TEST(Pkcs1Signatures, BothWaysWithOpenSsl) {
    REQUIRE_PEER_KEYS();
    const TBytes Message = SampleMessage();
    for (const TPeerKeyFiles& Files : PeerKeys()) {
        const TPeerFolder& Folder = *Files.Folder;
        Folder.Write("msg", Message);
        for (THashKind Kind : SigningHashes) {
            SCOPED_TRACE(std::to_string(Files.Bits) + " " + Name(Kind));
            const TSignatureChoice Choice{TSignatureScheme::Pkcs1, Kind, std::nullopt};
            const TSchemeOutput Ours = SignMessage(Files.Key.Scheme(), Choice, Message);
            ASSERT_TRUE(Ours.Ok());
            Folder.Write("sig", Ours.Bytes);
            EXPECT_TRUE(
                Folder.OpenSsl("dgst -" + Name(Kind) + " -verify pub.pem -signature sig msg"));
            ASSERT_TRUE(Folder.OpenSsl("dgst -" + Name(Kind) + " -sign key.pem -out theirs msg"));
            // The encoding is deterministic: the same bytes on both sides.
            EXPECT_EQ(Folder.Read("theirs"), Ours.Bytes);
            EXPECT_EQ(VerifyMessage(Files.Key.Scheme(), Choice, Message, Folder.Read("theirs")),
                      TVerifyVerdict::Valid);
        }
    }
}

// SHA-1 checks an old signature but makes no new one.
TEST(Pkcs1Signatures, Sha1VerifiesOnly) {
    REQUIRE_PEER_KEYS();
    const TPeerKeyFiles& Files = PeerKeys().front();
    Files.Folder->Write("msg", BytesOf("old"));
    ASSERT_TRUE(Files.Folder->OpenSsl("dgst -sha1 -sign key.pem -out theirs msg"));
    const TSignatureChoice Sha1{TSignatureScheme::Pkcs1, THashKind::Sha1, std::nullopt};
    EXPECT_EQ(VerifyMessage(Files.Key.Scheme(), Sha1, BytesOf("old"), Files.Folder->Read("theirs")),
              TVerifyVerdict::Valid);
    const TSignatureChoice Sha256{TSignatureScheme::Pkcs1, THashKind::Sha256, std::nullopt};
    EXPECT_EQ(
        VerifyMessage(Files.Key.Scheme(), Sha256, BytesOf("old"), Files.Folder->Read("theirs")),
        TVerifyVerdict::WrongHash);
    for (TSignatureScheme Scheme : {TSignatureScheme::Pkcs1, TSignatureScheme::Pss})
        EXPECT_EQ(
            SignMessage(Files.Key.Scheme(), {Scheme, THashKind::Sha1, std::nullopt}, BytesOf("new"))
                .Fault,
            TSchemeFault::VerifyOnlyHash);
}

// The block 00 01 FF..FF 00 || T, altered one way per row and signed with the
// raw private power, as a forger with a signing oracle for raw blocks could.
TEST(Pkcs1Signatures, AlteredBlocksAreRefusedWithTheirReason) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const size_t K = Key.ByteLength();
    const TBytes Digest = HashOf(THashKind::Sha256, BytesOf("abc"));
    const TBytes Valid = *Pkcs1SignatureBlock(THashKind::Sha256, Digest, K);
    const auto Prefix = DigestInfoPrefix(THashKind::Sha256);
    // T spelled out: the prefix and the digest.
    TBytes T(Prefix.begin(), Prefix.end());
    T.insert(T.end(), Digest.begin(), Digest.end());
    // A block 00 01 FF..FF 00 || Tail of length K.
    const auto BlockWith = [&](const TBytes& Tail) {
        TBytes Em(K - Tail.size(), 0xff);
        Em[0] = 0x00;
        Em[1] = 0x01;
        Em.back() = 0x00;
        Em.insert(Em.end(), Tail.begin(), Tail.end());
        return Em;
    };
    // The SHA-256 OID's DER as it stands in the prefix (06 09 ...).
    const TBytes Oid(Prefix.begin() + 4, Prefix.begin() + 15);
    TBytes NoNull = {0x30, 0x2f, 0x30, 0x0b};
    NoNull.insert(NoNull.end(), Oid.begin(), Oid.end());
    NoNull.insert(NoNull.end(), {0x04, 0x20});
    NoNull.insert(NoNull.end(), Digest.begin(), Digest.end());
    TBytes ExtraField = T;
    ExtraField[1] += 2;
    ExtraField.insert(ExtraField.end(), {0x05, 0x00});
    TBytes OtherParameters = T;
    OtherParameters[15] = 0x04;  // an empty OCTET STRING in NULL's place
    TBytes TrailingByte = T;
    TrailingByte.push_back(0x00);
    TBytes Sha384 =
        *Pkcs1SignatureBlock(THashKind::Sha384, HashOf(THashKind::Sha384, BytesOf("abc")), K);
    TBytes ShortPadding = Valid;  // PS of 7 bytes: the rest of the room as zeros after 00
    {
        TBytes Tail(K - 2 - 7 - 1 - T.size(), 0x00);
        Tail.insert(Tail.end(), T.begin(), T.end());
        ShortPadding.assign({0x00, 0x01});
        ShortPadding.insert(ShortPadding.end(), 7, 0xff);
        ShortPadding.push_back(0x00);
        ShortPadding.insert(ShortPadding.end(), Tail.begin(), Tail.end());
    }
    TBytes OtherDigest = T;
    OtherDigest.back() ^= 0x01;
    struct TCase {
        const char* What;
        TBytes Em;
        TVerifyVerdict Verdict;
    };
    const TCase Cases[] = {
        {"the valid block", Valid, TVerifyVerdict::Valid},
        {"first byte 01",
         [&] {
             TBytes E = Valid;
             E[0] = 0x01;
             return E;
         }(),
         TVerifyVerdict::BadPadding},
        {"block type 02",
         [&] {
             TBytes E = Valid;
             E[1] = 0x02;
             return E;
         }(),
         TVerifyVerdict::BadPadding},
        {"block type 00",
         [&] {
             TBytes E = Valid;
             E[1] = 0x00;
             return E;
         }(),
         TVerifyVerdict::BadPadding},
        {"separator 01",
         [&] {
             TBytes E = Valid;
             E[K - T.size() - 1] = 0x01;
             return E;
         }(),
         TVerifyVerdict::BadPadding},
        {"NULL parameters missing", BlockWith(NoNull), TVerifyVerdict::BadPadding},
        {"an extra field in the DigestInfo", BlockWith(ExtraField), TVerifyVerdict::BadPadding},
        {"other parameters than NULL", BlockWith(OtherParameters), TVerifyVerdict::BadPadding},
        {"a byte after the digest", BlockWith(TrailingByte), TVerifyVerdict::BadPadding},
        {"padding of 7 bytes", ShortPadding, TVerifyVerdict::BadPadding},
        {"the digest of SHA-384", Sha384, TVerifyVerdict::WrongHash},
        {"another digest", BlockWith(OtherDigest), TVerifyVerdict::WrongDigest},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        ASSERT_EQ(Case.Em.size(), K);
        const auto Signature = PrivateBlock(Key, Case.Em);
        ASSERT_TRUE(Signature.has_value());
        EXPECT_EQ(VerifyPkcs1(Key, THashKind::Sha256, Digest, *Signature), Case.Verdict);
    }
    // Every byte of the padding changed, one at a time: never valid, and
    // never taken for anything but bad padding.
    for (size_t I = 0; I < K - T.size(); ++I) {
        TBytes Em = Valid;
        Em[I] ^= 0x40;
        const auto Signature = PrivateBlock(Key, Em);
        ASSERT_TRUE(Signature.has_value()) << I;
        EXPECT_EQ(VerifyPkcs1(Key, THashKind::Sha256, Digest, *Signature),
                  TVerifyVerdict::BadPadding)
            << I;
    }
}

// The signature itself: its length, its size against N, and a key that
// cannot verify. The same for every scheme.
TEST(Signatures, SignaturesOfTheWrongSizeAreRefusedBeforeAnyPower) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const size_t K = Key.ByteLength();
    const TBytes Message = BytesOf("abc");
    const TBytes Good =
        SignMessage(Key, {TSignatureScheme::Pkcs1, THashKind::Sha256, std::nullopt}, Message).Bytes;
    TBytes Trailing = Good;
    Trailing.push_back(0x00);
    TBytes Leading = Good;
    Leading.insert(Leading.begin(), 0x00);
    struct TCase {
        const char* What;
        TBytes Signature;
        TVerifyVerdict Verdict;
    };
    const TCase Cases[] = {
        {"a trailing byte", Trailing, TVerifyVerdict::WrongLength},
        {"a leading zero byte", Leading, TVerifyVerdict::WrongLength},
        {"one byte short", TBytes(Good.begin(), Good.end() - 1), TVerifyVerdict::WrongLength},
        {"empty", TBytes{}, TVerifyVerdict::WrongLength},
        {"N itself", *FixedBigEndian(Peer.N, K), TVerifyVerdict::NotBelowN},
        {"N + 1", *FixedBigEndian(TLongInteger(Peer.N).Add(TLongInteger(int32_t{1})), K),
         TVerifyVerdict::NotBelowN},
        {"all FF", TBytes(K, 0xff), TVerifyVerdict::NotBelowN},
        {"zero", TBytes(K, 0x00), TVerifyVerdict::BadPadding},
    };
    for (const TCase& Case : Cases)
        for (TSignatureScheme Scheme : {TSignatureScheme::Pkcs1, TSignatureScheme::Pss}) {
            SCOPED_TRACE(std::string(Case.What) + " " + std::string(SignatureSchemeName(Scheme)));
            EXPECT_EQ(VerifyMessage(Key, {Scheme, THashKind::Sha256, std::nullopt}, Message,
                                    Case.Signature),
                      Case.Verdict);
        }
    const TSchemeKey PrivateOnly(Peer.N, std::nullopt, Peer.D);
    EXPECT_EQ(VerifyMessage(PrivateOnly, {}, Message, Good), TVerifyVerdict::NoKey);
    const TSchemeKey PublicOnly(Peer.N, Peer.E, std::nullopt);
    EXPECT_EQ(SignMessage(PublicOnly, {}, Message).Fault, TSchemeFault::NoKey);
}

// Salt lengths: none, the hash's length (the default) and the largest the
// key allows; SHA-512 with its own length does not fit 1,024 bits.
std::vector<size_t> SaltLengths(const TSchemeKey& Key, THashKind Kind) {
    std::vector<size_t> Lengths = {0};
    const size_t Max = *PssMaxSaltLength(Key, Kind);
    if (HashLength(Kind) <= Max) Lengths.push_back(HashLength(Kind));
    Lengths.push_back(Max);
    return Lengths;
}

TEST(PssSignatures, OursVerifyInOpenSsl) {
    REQUIRE_PEER_KEYS();
    const TBytes Message = SampleMessage();
    for (const TPeerKeyFiles& Files : PeerKeys()) {
        const TPeerFolder& Folder = *Files.Folder;
        Folder.Write("msg", Message);
        const TSchemeKey Key = Files.Key.Scheme();
        for (THashKind Kind : SigningHashes)
            for (size_t Salt : SaltLengths(Key, Kind)) {
                SCOPED_TRACE(std::to_string(Files.Bits) + " " + Name(Kind) + " salt " +
                             std::to_string(Salt));
                const TSchemeOutput Ours =
                    SignMessage(Key, {TSignatureScheme::Pss, Kind, Salt}, Message);
                ASSERT_TRUE(Ours.Ok());
                Folder.Write("sig", Ours.Bytes);
                const std::string Verify = "dgst -" + Name(Kind) +
                                           " -verify pub.pem -signature sig -sigopt "
                                           "rsa_padding_mode:pss -sigopt rsa_pss_saltlen:";
                EXPECT_TRUE(Folder.OpenSsl(Verify + std::to_string(Salt) + " msg"));
                // With any salt length, and with the other verifier of openssl
                // over the digest: for SHA-256 with its default salt.
                if (Kind == THashKind::Sha256 && Salt == HashLength(Kind)) {
                    EXPECT_TRUE(Folder.OpenSsl(Verify + "auto msg"));
                    Folder.Write("digest", HashOf(Kind, Message));
                    EXPECT_TRUE(Folder.OpenSsl(
                        "pkeyutl -verify -pubin -inkey pub.pem -in digest -sigfile sig -pkeyopt "
                        "rsa_padding_mode:pss -pkeyopt digest:" +
                        Name(Kind) + " -pkeyopt rsa_pss_saltlen:" + std::to_string(Salt)));
                }
                // Verified here with the length given, with any, and with a wrong one.
                EXPECT_EQ(
                    VerifyMessage(Key, {TSignatureScheme::Pss, Kind, Salt}, Message, Ours.Bytes),
                    TVerifyVerdict::Valid);
                EXPECT_EQ(VerifyMessage(Key, {TSignatureScheme::Pss, Kind, std::nullopt}, Message,
                                        Ours.Bytes),
                          TVerifyVerdict::Valid);
                EXPECT_EQ(VerifyMessage(Key, {TSignatureScheme::Pss, Kind, Salt + 1}, Message,
                                        Ours.Bytes),
                          TVerifyVerdict::BadPadding);
            }
    }
}

TEST(PssSignatures, OpenSslsVerifyHere) {
    REQUIRE_PEER_KEYS();
    const TBytes Message = SampleMessage();
    for (const TPeerKeyFiles& Files : PeerKeys()) {
        const TPeerFolder& Folder = *Files.Folder;
        Folder.Write("msg", Message);
        const TSchemeKey Key = Files.Key.Scheme();
        for (THashKind Kind : AllHashKinds)
            for (const char* Salt : {"digest", "max", "0"}) {
                SCOPED_TRACE(std::to_string(Files.Bits) + " " + Name(Kind) + " " + Salt);
                if (Kind == THashKind::Sha512 && std::string(Salt) == "digest") continue;
                // Every salt on the key of 1,025 bits; the usual one on the other.
                if (Files.Bits == 1024 && std::string(Salt) != "digest") continue;
                ASSERT_TRUE(Folder.OpenSsl("dgst -" + Name(Kind) +
                                           " -sign key.pem -out theirs -sigopt "
                                           "rsa_padding_mode:pss -sigopt rsa_pss_saltlen:" +
                                           Salt + " msg"));
                const TBytes Theirs = Folder.Read("theirs");
                const size_t Length = std::string(Salt) == "digest" ? HashLength(Kind)
                                      : std::string(Salt) == "max"  ? *PssMaxSaltLength(Key, Kind)
                                                                    : 0;
                EXPECT_EQ(VerifyMessage(Key, {TSignatureScheme::Pss, Kind, std::nullopt}, Message,
                                        Theirs),
                          TVerifyVerdict::Valid);
                EXPECT_EQ(
                    VerifyMessage(Key, {TSignatureScheme::Pss, Kind, Length}, Message, Theirs),
                    TVerifyVerdict::Valid);
                TBytes Other = Message;
                Other.back() ^= 1;
                EXPECT_EQ(
                    VerifyMessage(Key, {TSignatureScheme::Pss, Kind, std::nullopt}, Other, Theirs),
                    TVerifyVerdict::WrongDigest);
            }
    }
}

TEST(PssSignatures, SaltsThatDoNotFitAreRefusedWithTheLargest) {
    const TSchemeKey Key = FixedKey().Scheme();
    // 128-byte N, SHA-512: emLen 128 leaves 128 - 64 - 2 = 62 bytes of salt.
    const TSchemeOutput Out =
        SignMessage(Key, {TSignatureScheme::Pss, THashKind::Sha512, std::nullopt}, BytesOf("x"));
    EXPECT_EQ(Out.Fault, TSchemeFault::SaltTooLong);
    EXPECT_EQ(Out.Limit, 62u);
    EXPECT_TRUE(
        SignMessage(Key, {TSignatureScheme::Pss, THashKind::Sha512, size_t{62}}, BytesOf("x"))
            .Ok());
    // A 256-bit N holds no SHA-512 block at all.
    TLongInteger SmallN;
    SmallN.FromString16("C" + std::string(63, '1'));
    const TSchemeKey Small(SmallN, TLongInteger(int32_t{3}), TLongInteger(int32_t{7}));
    EXPECT_EQ(
        SignMessage(Small, {TSignatureScheme::Pss, THashKind::Sha512, size_t{0}}, BytesOf("x"))
            .Fault,
        TSchemeFault::KeyTooShort);
}

// The PSS block altered one way per row, signed with the raw private power.
TEST(PssSignatures, AlteredBlocksAreRefused) {
    for (int Bits : {1024, 1025}) {
        SCOPED_TRACE(Bits);
        TSchemeKey Key = FixedKey().Scheme();
        if (Bits == 1025) {
            if (!HaveOpenSsl()) continue;
            ASSERT_EQ(PeerKeys().size(), 2u);
            Key = PeerKeys()[1].Key.Scheme();
        }
        const size_t K = Key.ByteLength();
        const size_t EmBits = static_cast<size_t>(Key.N().Digit()) - 1;
        const TBytes Digest = HashOf(THashKind::Sha256, BytesOf("abc"));
        const TBytes Salt(32, 0x5a);
        const TBytes Em = *PssSignatureBlock(THashKind::Sha256, Digest, Salt, EmBits);
        ASSERT_EQ(Em.size(), (EmBits + 7) / 8);
        const auto Sign = [&](TBytes Block) {
            Block.insert(Block.begin(), K - Block.size(), 0x00);
            return PrivateBlock(Key, Block);
        };
        const auto Verdict = [&](const TBytes& Block, std::optional<size_t> SaltLength) {
            const auto Signature = Sign(Block);
            return Signature ? VerifyPss(Key, THashKind::Sha256, Digest, *Signature, SaltLength)
                             : TVerifyVerdict::NotBelowN;
        };
        EXPECT_EQ(Verdict(Em, 32), TVerifyVerdict::Valid);
        EXPECT_EQ(Verdict(Em, std::nullopt), TVerifyVerdict::Valid);
        TBytes Trailer = Em;
        Trailer.back() = 0xbd;
        EXPECT_EQ(Verdict(Trailer, std::nullopt), TVerifyVerdict::BadPadding);
        // A bit above emBits set: in EM's first byte, or in the byte before EM
        // when emLen is k - 1.
        if (8 * Em.size() > EmBits) {
            TBytes TopBit = Em;
            // 0x80 to 0xBF: below N's top byte E7.
            TopBit[0] = static_cast<uint8_t>((TopBit[0] & 0x3f) | 0x80);
            EXPECT_EQ(Verdict(TopBit, std::nullopt), TVerifyVerdict::BadPadding);
        } else {
            TBytes Above = Em;
            Above.insert(Above.begin(), 0x01);
            EXPECT_NE(Verdict(Above, std::nullopt), TVerifyVerdict::Valid);
        }
        // Every byte changed in turn: never valid.
        for (size_t I = 0; I < Em.size(); ++I) {
            TBytes Altered = Em;
            Altered[I] ^= 0x01;
            EXPECT_NE(Verdict(Altered, std::nullopt), TVerifyVerdict::Valid) << I;
        }
        // A byte of the salt (under the mask) changed: the hash no longer fits.
        TBytes SaltChanged = Em;
        SaltChanged[Em.size() - 32 - 1 - 1] ^= 0x01;
        EXPECT_EQ(Verdict(SaltChanged, std::nullopt), TVerifyVerdict::WrongDigest);
        // A byte of the zeros before 01 changed (not to 01, which would mark
        // a longer salt): the padding is bad.
        TBytes ZerosChanged = Em;
        ZerosChanged[1] ^= 0x02;
        EXPECT_EQ(Verdict(ZerosChanged, std::nullopt), TVerifyVerdict::BadPadding);
    }
}

// The textbook signature is the bare private power, which openssl runs as a
// decryption without padding; its raw verifyrecover gives back the number.
TEST(TextbookSignatures, BarePowerAsOpenSslsNoPadding) {
    REQUIRE_PEER_KEYS();
    for (const TPeerKeyFiles& Files : PeerKeys()) {
        SCOPED_TRACE(Files.Bits);
        const TPeerFolder& Folder = *Files.Folder;
        const TSchemeKey Key = Files.Key.Scheme();
        TBytes Block(Key.ByteLength(), 0x00);
        for (size_t I = 1; I < Block.size(); ++I) Block[I] = static_cast<uint8_t>(I * 7 + 1);
        Folder.Write("block", Block);
        ASSERT_TRUE(
            Folder.OpenSsl("pkeyutl -decrypt -inkey key.pem -in block -out theirs -pkeyopt "
                           "rsa_padding_mode:none"));
        const TSignatureChoice Choice{TSignatureScheme::Textbook, THashKind::Sha256, std::nullopt};
        const TSchemeOutput Ours = SignMessage(Key, Choice, Block);
        ASSERT_TRUE(Ours.Ok());
        EXPECT_EQ(Ours.Bytes, Folder.Read("theirs"));
        Folder.Write("sig", Ours.Bytes);
        ASSERT_TRUE(Folder.OpenSsl(
            "pkeyutl -verifyrecover -pubin -inkey pub.pem -in sig -out recovered -pkeyopt "
            "rsa_padding_mode:none"));
        EXPECT_EQ(Folder.Read("recovered"), Block);
        EXPECT_EQ(VerifyMessage(Key, Choice, Block, Ours.Bytes), TVerifyVerdict::Valid);
        // The number's leading zeros do not matter; another number does.
        EXPECT_EQ(VerifyMessage(Key, Choice, TBytes(Block.begin() + 1, Block.end()), Ours.Bytes),
                  TVerifyVerdict::Valid);
        TBytes Other = Block;
        Other.back() ^= 1;
        EXPECT_EQ(VerifyMessage(Key, Choice, Other, Ours.Bytes), TVerifyVerdict::WrongDigest);
        // A number not below N has no textbook signature.
        EXPECT_EQ(SignMessage(Key, Choice, *FixedBigEndian(Files.Key.N, Key.ByteLength())).Fault,
                  TSchemeFault::NotBelowN);
    }
}

}  // namespace
