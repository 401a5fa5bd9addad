// Padded encryption of one block: OAEP and PKCS#1 v1.5 against the openssl
// command both ways, the limits, and altered ciphers, built from an
// independent model of each encoding, all refused with one and the same
// answer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include "LongBigEndian.h"
#include "OaepCipher.h"
#include "Pkcs1Cipher.h"
#include "SchemeChoice.h"
#include "SchemeKeys.h"

namespace {

std::string HexText(const TBytes& Bytes) {
    static const char Digits[] = "0123456789abcdef";
    std::string Text;
    for (uint8_t Byte : Bytes) {
        Text.push_back(Digits[Byte >> 4]);
        Text.push_back(Digits[Byte & 15]);
    }
    return Text;
}

TBytes Filled(size_t Length) {
    TBytes Bytes(Length);
    for (size_t I = 0; I < Length; ++I) Bytes[I] = static_cast<uint8_t>(I * 13 + 5);
    return Bytes;
}

// The pkeyutl options of a padding choice.
std::string PeerOptions(const TPaddingChoice& Choice) {
    if (Choice.Padding == TPadding::Pkcs1) return " -pkeyopt rsa_padding_mode:pkcs1";
    const std::string Md(HashName(Choice.Hash));
    std::string Options = " -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:" + Md +
                          " -pkeyopt rsa_mgf1_md:" + Md;
    if (!Choice.Label.empty()) Options += " -pkeyopt rsa_oaep_label:" + HexText(Choice.Label);
    return Options;
}

struct TPeerCase {
    const char* What;
    TPaddingChoice Choice;
};

const TPeerCase PeerCases[] = {
    {"OAEP SHA-1", {TPadding::Oaep, THashKind::Sha1, {}}},
    {"OAEP SHA-256", {TPadding::Oaep, THashKind::Sha256, {}}},
    {"OAEP SHA-256 with a label", {TPadding::Oaep, THashKind::Sha256, BytesOf("label")}},
    {"PKCS#1 v1.5", {TPadding::Pkcs1, THashKind::Sha1, {}}},
};

TEST(PaddedCiphers, BothWaysWithOpenSsl) {
    REQUIRE_PEER_KEYS();
    // The key of 1,025 bits: N's top byte holds one bit, the tightest fit.
    {
        const TPeerKeyFiles& Files = PeerKeys()[1];
        const TPeerFolder& Folder = *Files.Folder;
        const TSchemeKey Key = Files.Key.Scheme();
        for (const TPeerCase& Case : PeerCases) {
            const size_t Limit = *PaddedMessageLimit(Key, Case.Choice);
            for (size_t Length : {size_t{0}, Limit}) {
                SCOPED_TRACE(std::to_string(Files.Bits) + " " + Case.What + " " +
                             std::to_string(Length));
                const TBytes Message = Filled(Length);
                const TSchemeOutput Ours = EncryptPadded(Key, Case.Choice, Message);
                ASSERT_TRUE(Ours.Ok());
                ASSERT_EQ(Ours.Bytes.size(), Key.ByteLength());
                Folder.Write("ours", Ours.Bytes);
                ASSERT_TRUE(Folder.OpenSsl("pkeyutl -decrypt -inkey key.pem -in ours -out plain" +
                                           PeerOptions(Case.Choice)));
                EXPECT_EQ(Folder.Read("plain"), Message);
                if (Length != Limit) continue;
                Folder.Write("msg", Message);
                ASSERT_TRUE(
                    Folder.OpenSsl("pkeyutl -encrypt -pubin -inkey pub.pem -in msg -out theirs" +
                                   PeerOptions(Case.Choice)));
                const TSchemeOutput Back = DecryptPadded(Key, Case.Choice, Folder.Read("theirs"));
                ASSERT_TRUE(Back.Ok());
                EXPECT_EQ(Back.Bytes, Message);
            }
            // One byte over the limit: refused here with the limit, and by
            // openssl too, so both count the same room.
            SCOPED_TRACE(std::to_string(Files.Bits) + " " + Case.What + " over the limit");
            const TSchemeOutput Over = EncryptPadded(Key, Case.Choice, Filled(Limit + 1));
            EXPECT_EQ(Over.Fault, TSchemeFault::MessageTooLong);
            EXPECT_EQ(Over.Limit, Limit);
            Folder.Write("long", Filled(Limit + 1));
            EXPECT_FALSE(Folder.OpenSsl("pkeyutl -encrypt -pubin -inkey pub.pem -in long" +
                                        PeerOptions(Case.Choice)));
        }
    }
}

TEST(PaddedCiphers, LimitsFollowTheKeyAndTheHash) {
    const TSchemeKey Key = FixedKey().Scheme();  // k = 128
    EXPECT_EQ(OaepLimit(Key, THashKind::Sha1), 128u - 42);
    EXPECT_EQ(OaepLimit(Key, THashKind::Sha256), 128u - 66);
    EXPECT_EQ(Pkcs1CipherLimit(Key), 128u - 11);
    // 64-bit N: no OAEP with SHA-1 (k < 42), no PKCS#1 (k < 11).
    TLongInteger SmallN;
    SmallN.FromString16("C000000000000001");
    const TSchemeKey Small(SmallN, TLongInteger(int32_t{3}), TLongInteger(int32_t{7}));
    const TSchemeOutput Oaep = EncryptOaep(Small, THashKind::Sha1, {}, TBytes{});
    EXPECT_EQ(Oaep.Fault, TSchemeFault::KeyTooShort);
    EXPECT_EQ(Oaep.Limit, 42u);
    const TSchemeOutput Pkcs1 = EncryptPkcs1(Small, TBytes{});
    EXPECT_EQ(Pkcs1.Fault, TSchemeFault::KeyTooShort);
    EXPECT_EQ(Pkcs1.Limit, 11u);
    EXPECT_EQ(DecryptOaep(Small, THashKind::Sha1, {}, TBytes(8)).Fault,
              TSchemeFault::DecryptionFailed);
}

// RFC 8017 7.1.1, written out here with libcrypto's MGF1: EM = Y ||
// maskedSeed || maskedDB with DB = lHash || PS || Separator || M.
struct TOaepModel {
    uint8_t Y = 0x00;
    TBytes LHash;
    size_t ZerosBefore = 0;  // PS
    TBytes Middle;           // bytes between PS and M: normally 01
    TBytes M;
    TBytes Seed;
};

TBytes Mgf1Of(THashKind Kind, const TBytes& Seed, size_t Length) {
    TBytes Mask(Length);
    PKCS1_MGF1(Mask.data(), static_cast<long>(Length), Seed.data(), static_cast<long>(Seed.size()),
               EVP_get_digestbyname(std::string(HashName(Kind)).c_str()));
    return Mask;
}

TBytes EncodeOaep(THashKind Kind, const TOaepModel& Model) {
    TBytes Db = Model.LHash;
    Db.insert(Db.end(), Model.ZerosBefore, 0x00);
    Db.insert(Db.end(), Model.Middle.begin(), Model.Middle.end());
    Db.insert(Db.end(), Model.M.begin(), Model.M.end());
    const TBytes DbMask = Mgf1Of(Kind, Model.Seed, Db.size());
    for (size_t I = 0; I < Db.size(); ++I) Db[I] ^= DbMask[I];
    TBytes Seed = Model.Seed;
    const TBytes SeedMask = Mgf1Of(Kind, Db, Seed.size());
    for (size_t I = 0; I < Seed.size(); ++I) Seed[I] ^= SeedMask[I];
    TBytes Em;
    Em.reserve(1 + Seed.size() + Db.size());
    Em.push_back(Model.Y);
    Em.insert(Em.end(), Seed.begin(), Seed.end());
    Em.insert(Em.end(), Db.begin(), Db.end());
    return Em;
}

// Every way an OAEP block can be wrong gives the same answer: no bytes, the
// fault DecryptionFailed, no limit.
void ExpectTheOneFailure(const TSchemeOutput& Out) {
    EXPECT_EQ(Out.Fault, TSchemeFault::DecryptionFailed);
    EXPECT_TRUE(Out.Bytes.empty());
    EXPECT_EQ(Out.Limit, 0u);
}

TEST(OaepCiphers, AlteredBlocksAllFailAlike) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const size_t K = Key.ByteLength();
    const THashKind Kind = THashKind::Sha256;
    const size_t H = HashLength(Kind);
    const TBytes Label = BytesOf("label");
    const TBytes M = BytesOf("attack at dawn");
    TOaepModel Valid{0x00, HashOf(Kind, Label), K - M.size() - 2 * H - 2, {0x01},
                     M,    TBytes(H, 0x33)};
    const auto With = [&](auto Change) {
        TOaepModel Model = Valid;
        Change(Model);
        return Model;
    };
    struct TCase {
        const char* What;
        TOaepModel Model;
    };
    const TCase Cases[] = {
        {"first byte 01", With([](TOaepModel& E) { E.Y = 0x01; })},
        {"the hash of another label",
         With([&](TOaepModel& E) { E.LHash = HashOf(Kind, BytesOf("other")); })},
        {"the hash of no label", With([&](TOaepModel& E) { E.LHash = HashOf(Kind, TBytes{}); })},
        {"separator 02", With([](TOaepModel& E) { E.Middle = {0x02}; })},
        {"separator 00 (no 01 at all)", With([](TOaepModel& E) {
             E.Middle = {0x00};
             E.M.assign(E.M.size(), 0x00);
         })},
        {"a non-zero byte in PS", With([](TOaepModel& E) {
             E.ZerosBefore -= 2;
             E.Middle = {0x07, 0x00, 0x01};
         })},
        {"no PS and no separator, M in its place", With([&](TOaepModel& E) {
             E.ZerosBefore = 0;
             E.Middle.clear();
             E.M = Filled(K - 2 * H - 1);
             E.M[0] = 0x02;
         })},
    };
    // The control: the model's valid block decrypts to M.
    const TBytes ValidEm = EncodeOaep(Kind, Valid);
    ASSERT_EQ(ValidEm.size(), K);
    const TSchemeOutput Control = DecryptOaep(Key, Kind, Label, *PublicBlock(Key, ValidEm));
    ASSERT_TRUE(Control.Ok());
    EXPECT_EQ(Control.Bytes, M);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const TBytes Em = EncodeOaep(Kind, Case.Model);
        ASSERT_EQ(Em.size(), K);
        ExpectTheOneFailure(DecryptOaep(Key, Kind, Label, *PublicBlock(Key, Em)));
    }
    // Every byte of the valid block changed in turn.
    for (size_t I = 0; I < K; ++I) {
        SCOPED_TRACE(I);
        TBytes Em = ValidEm;
        Em[I] ^= 0x10;
        ExpectTheOneFailure(DecryptOaep(Key, Kind, Label, *PublicBlock(Key, Em)));
    }
    // The cipher itself: a trailing byte, one short, N, all FF.
    const TBytes Cipher = *PublicBlock(Key, ValidEm);
    TBytes Trailing = Cipher;
    Trailing.push_back(0);
    for (const TBytes& Bad : {Trailing, TBytes(Cipher.begin() + 1, Cipher.end()),
                              *FixedBigEndian(Peer.N, K), TBytes(K, 0xff), TBytes{}})
        ExpectTheOneFailure(DecryptOaep(Key, Kind, Label, Bad));
    // The right label, the wrong hash.
    ExpectTheOneFailure(DecryptOaep(Key, THashKind::Sha1, Label, Cipher));
}

// RFC 8017 7.2.1: EM = 00 02 PS 00 M.
TBytes EncodePkcs1(uint8_t First, uint8_t Type, const TBytes& Ps, const TBytes& Rest) {
    TBytes Em;
    Em.reserve(2 + Ps.size() + Rest.size());
    Em.push_back(First);
    Em.push_back(Type);
    Em.insert(Em.end(), Ps.begin(), Ps.end());
    Em.insert(Em.end(), Rest.begin(), Rest.end());
    return Em;
}

TEST(Pkcs1Ciphers, AlteredBlocksAllFailAlike) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const size_t K = Key.ByteLength();
    const auto Ps = [](size_t Length) { return TBytes(Length, 0x5c); };
    const auto ZeroThen = [](const TBytes& M) {
        TBytes Rest;
        Rest.reserve(1 + M.size());
        Rest.push_back(0x00);
        Rest.insert(Rest.end(), M.begin(), M.end());
        return Rest;
    };
    struct TCase {
        const char* What;
        TBytes Em;
        std::optional<TBytes> Message;  // none: the one failure
    };
    const TBytes M8 = Filled(K - 3 - 8);
    const TBytes M7 = Filled(K - 3 - 7);
    const TCase Cases[] = {
        {"PS of 8 bytes", EncodePkcs1(0x00, 0x02, Ps(8), ZeroThen(M8)), M8},
        {"an empty message", EncodePkcs1(0x00, 0x02, Ps(K - 3), {0x00}), TBytes{}},
        {"a message of zeros", EncodePkcs1(0x00, 0x02, Ps(8), ZeroThen(TBytes(K - 11, 0))),
         TBytes(K - 11, 0)},
        {"PS of 7 bytes", EncodePkcs1(0x00, 0x02, Ps(7), ZeroThen(M7)), std::nullopt},
        {"first byte 01", EncodePkcs1(0x01, 0x02, Ps(8), ZeroThen(M8)), std::nullopt},
        {"block type 01", EncodePkcs1(0x00, 0x01, Ps(8), ZeroThen(M8)), std::nullopt},
        {"block type 00", EncodePkcs1(0x00, 0x00, Ps(8), ZeroThen(M8)), std::nullopt},
        {"no zero after PS", EncodePkcs1(0x00, 0x02, Ps(K - 2), {}), std::nullopt},
        {"PS starts with zero", EncodePkcs1(0x00, 0x02, {0x00}, Ps(K - 3)), std::nullopt},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        ASSERT_EQ(Case.Em.size(), K);
        const TSchemeOutput Out = DecryptPkcs1(Key, *PublicBlock(Key, Case.Em));
        if (Case.Message) {
            ASSERT_TRUE(Out.Ok());
            EXPECT_EQ(Out.Bytes, *Case.Message);
        } else {
            ExpectTheOneFailure(Out);
        }
    }
    const TBytes Cipher = *PublicBlock(Key, Cases[0].Em);
    TBytes Trailing = Cipher;
    Trailing.push_back(0);
    for (const TBytes& Bad : {Trailing, TBytes(Cipher.begin() + 1, Cipher.end()),
                              *FixedBigEndian(Peer.N, K), TBytes(K, 0xff)})
        ExpectTheOneFailure(DecryptPkcs1(Key, Bad));
}

// Our padding string never holds a zero, whatever the random source gives.
TEST(Pkcs1Ciphers, PaddingHasNoZeroEvenFromARandomSourceOfZeros) {
    const TSchemeKey Key = FixedKey().Scheme();
    int Calls = 0;
    // Zeros first, then 0x11 bytes: every zero is drawn again.
    const TRandomBytes Source = [&](std::span<uint8_t> Out) {
        for (uint8_t& Byte : Out) Byte = Calls < 1 ? 0x00 : 0x11;
        ++Calls;
    };
    const TSchemeOutput Out = EncryptPkcs1(Key, BytesOf("m"), Source);
    ASSERT_TRUE(Out.Ok());
    const TBytes Em = *PrivateBlock(Key, Out.Bytes);
    EXPECT_EQ(Em, EncodePkcs1(0x00, 0x02, TBytes(Key.ByteLength() - 4, 0x11), {0x00, 'm'}));
}

// Without padding: the bare power of a block, as openssl's
// rsa_padding_mode:none on the block of N's length.
TEST(PaddedCiphers, NoPaddingIsTheBarePower) {
    REQUIRE_PEER_KEYS();
    const TPeerKeyFiles& Files = PeerKeys().front();
    const TSchemeKey Key = Files.Key.Scheme();
    const TPaddingChoice None{TPadding::None, THashKind::Sha1, {}};
    const TBytes Message = Filled(Key.ByteLength() - 1);
    const TSchemeOutput Ours = EncryptPadded(Key, None, Message);
    ASSERT_TRUE(Ours.Ok());
    TBytes Block = Message;
    Block.insert(Block.begin(), 0x00);
    Files.Folder->Write("block", Block);
    ASSERT_TRUE(Files.Folder->OpenSsl(
        "pkeyutl -encrypt -pubin -inkey pub.pem -in block -pkeyopt rsa_padding_mode:none "
        "-out theirs"));
    EXPECT_EQ(Ours.Bytes, Files.Folder->Read("theirs"));
    EXPECT_EQ(DecryptPadded(Key, None, Ours.Bytes).Bytes, Message);
    EXPECT_EQ(EncryptPadded(Key, None, Filled(Key.ByteLength())).Fault,
              TSchemeFault::MessageTooLong);
}

}  // namespace
