// The lesson's three demonstrations give what they claim, with the values
// checked against GMP.
#include <gtest/gtest.h>

#include "GmpOracle.h"
#include "Lesson.h"
#include "LongBigEndian.h"
#include "OaepCipher.h"
#include "SchemeKeys.h"

namespace {

mpz_class PowMod(const mpz_class& Base, const TLongInteger& Exponent, const TLongInteger& N) {
    mpz_class Result;
    mpz_powm(Result.get_mpz_t(), Base.get_mpz_t(), ToMpz(Exponent).get_mpz_t(),
             ToMpz(N).get_mpz_t());
    return Result;
}

TEST(Lesson, TextbookRepeatsItselfAndOaepDoesNot) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const TBytes Message = BytesOf("yes");
    const TDeterminismOutcome Outcome = ShowDeterminism(Key, Message);
    ASSERT_TRUE(Outcome.Lesson.has_value());
    const TDeterminismLesson& L = *Outcome.Lesson;
    EXPECT_TRUE(L.TextbookSame);
    EXPECT_FALSE(L.OaepSame);
    EXPECT_EQ(ToMpz(L.TextbookFirst), PowMod(ToMpz(L.Message), Peer.E, Peer.N));
    EXPECT_EQ(ToMpz(L.Message), mpz_class(0x796573));
    EXPECT_NE(L.OaepFirst, L.OaepSecond);
    // Both OAEP ciphers are of the message.
    for (const TBytes& Cipher : {L.OaepFirst, L.OaepSecond})
        EXPECT_EQ(DecryptOaep(Key, THashKind::Sha256, {}, Cipher).Bytes, Message);
}

TEST(Lesson, DoublingTheCipherDoublesTextbookAndBreaksOaep) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const TMalleabilityOutcome Outcome = ShowMalleability(Key, BytesOf("pay 100"));
    ASSERT_TRUE(Outcome.Lesson.has_value());
    const TMalleabilityLesson& L = *Outcome.Lesson;
    const mpz_class N = ToMpz(Peer.N), M = ToMpz(L.Message);
    EXPECT_EQ(ToMpz(L.Cipher), PowMod(M, Peer.E, Peer.N));
    EXPECT_EQ(ToMpz(L.Altered), (ToMpz(L.Cipher) * PowMod(2, Peer.E, Peer.N)) % N);
    EXPECT_EQ(ToMpz(L.Decrypted), (2 * M) % N);
    EXPECT_EQ(ToMpz(L.Doubled), (2 * M) % N);
    EXPECT_TRUE(L.TextbookDoubled);
    EXPECT_TRUE(L.OaepRefused);
    EXPECT_EQ(ToMpz(NumberOfBigEndian(L.OaepAltered)),
              (ToMpz(NumberOfBigEndian(L.OaepCipher)) * PowMod(2, Peer.E, Peer.N)) % N);
    EXPECT_EQ(DecryptOaep(Key, THashKind::Sha256, {}, L.OaepCipher).Bytes, BytesOf("pay 100"));
}

TEST(Lesson, ProductOfTextbookSignaturesSignsTheProductOnlyThere) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const TForgeryOutcome Outcome =
        ShowForgery(Key, TLongInteger(int32_t{1234}), TLongInteger(int32_t{5678}));
    ASSERT_TRUE(Outcome.Lesson.has_value());
    const TForgeryLesson& L = *Outcome.Lesson;
    const mpz_class N = ToMpz(Peer.N);
    EXPECT_EQ(ToMpz(L.Signature1), PowMod(1234, Peer.D, Peer.N));
    EXPECT_EQ(ToMpz(L.Product), mpz_class(1234 * 5678));
    EXPECT_EQ(ToMpz(L.Forged), (ToMpz(L.Signature1) * ToMpz(L.Signature2)) % N);
    EXPECT_EQ(PowMod(ToMpz(L.Forged), Peer.E, Peer.N), mpz_class(1234 * 5678));
    EXPECT_TRUE(L.TextbookAccepted);
    EXPECT_EQ(L.Pkcs1Verdict, TVerifyVerdict::BadPadding);
    EXPECT_NE(L.PssVerdict, TVerifyVerdict::Valid);
}

TEST(Lesson, RefusalsSayWhy) {
    const TPeerKey Peer = FixedKey();
    const TSchemeKey Key = Peer.Scheme();
    const TBytes TooBig = *FixedBigEndian(Peer.N, Key.ByteLength());
    EXPECT_EQ(ShowDeterminism(Key, TooBig).Refusal.Fault, TSchemeFault::NotBelowN);
    EXPECT_EQ(ShowMalleability(Key, TooBig).Refusal.Fault, TSchemeFault::NotBelowN);
    EXPECT_EQ(ShowForgery(Key, Peer.N, TLongInteger(int32_t{2})).Refusal.Fault,
              TSchemeFault::NotBelowN);
    const TSchemeKey PublicOnly(Peer.N, Peer.E, std::nullopt);
    EXPECT_EQ(ShowDeterminism(PublicOnly, BytesOf("x")).Refusal.Fault, TSchemeFault::NoKey);
    EXPECT_FALSE(ShowDeterminism(PublicOnly, BytesOf("x")).Lesson.has_value());
    // OAEP with SHA-256 needs k >= 66: a 512-bit N has 64 bytes.
    TLongInteger N512;
    N512.FromString16("C" + std::string(127, '3'));
    const TSchemeKey Small(N512, TLongInteger(int32_t{3}), TLongInteger(int32_t{7}));
    const TDeterminismOutcome Short = ShowDeterminism(Small, BytesOf("x"));
    EXPECT_EQ(Short.Refusal.Fault, TSchemeFault::KeyTooShort);
    EXPECT_EQ(Short.Refusal.Limit, 66u);
    // With SHA-1 it fits.
    EXPECT_TRUE(ShowDeterminism(Small, BytesOf("x"), THashKind::Sha1).Lesson.has_value());
}

}  // namespace
