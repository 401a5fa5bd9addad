// The lesson's three demonstrations give what they claim, with the values
// checked against GMP.
#include <gtest/gtest.h>

#include "GmpOracle.h"
#include "Lesson.h"
#include "LongBigEndian.h"
#include "OaepCipher.h"
#include "SchemeKeys.h"

namespace {

mpz_class NextPrime(const mpz_class& From) {
    mpz_class Prime;
    mpz_nextprime(Prime.get_mpz_t(), From.get_mpz_t());
    return Prime;
}

// The key of two primes with E = 65537 and D its inverse modulo lambda(N).
TSchemeKey KeyOfPrimes(const mpz_class& P, const mpz_class& Q) {
    const mpz_class N = P * Q, E = 65537;
    mpz_class Lambda, D;
    mpz_lcm(Lambda.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
    mpz_invert(D.get_mpz_t(), E.get_mpz_t(), Lambda.get_mpz_t());
    return TSchemeKey(FromMpz(N), FromMpz(E), FromMpz(D), FromMpz(P), FromMpz(Q));
}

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
    ASSERT_TRUE(L.PaddedRefusal.Ok());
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
    ASSERT_TRUE(L.PaddedRefusal.Ok());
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
    ASSERT_TRUE(L.PaddedRefusal.Ok());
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
    // A 512-bit N (64 bytes) is too short for OAEP with SHA-256 (66) and for
    // PSS with SHA-512 (67): the textbook halves stay, the padded halves
    // say why they are missing; with SHA-1 OAEP fits.
    TLongInteger P, Q;
    P.FromString16("E5D8A0C3F0B5E1C9A9E0C1B3D5F7A9E1C3B5D7F9A1C3E5D7B9F1A3C5E7D9FB0D");
    Q.FromString16("C3A1E5F7B9D1F3A5C7E9FB1D3F5A7C9EB1D3F5A7C9E1B3D5F7A9C1E3B5D7F9A1");
    const mpz_class Pm = NextPrime(ToMpz(P)), Qm = NextPrime(ToMpz(Q));
    const TSchemeKey Small = KeyOfPrimes(Pm, Qm);
    ASSERT_EQ(Small.ByteLength(), 64u);
    const TDeterminismOutcome Short = ShowDeterminism(Small, BytesOf("x"));
    ASSERT_TRUE(Short.Lesson.has_value());
    EXPECT_TRUE(Short.Lesson->TextbookSame);
    EXPECT_EQ(Short.Lesson->PaddedRefusal.Fault, TSchemeFault::KeyTooShort);
    EXPECT_EQ(Short.Lesson->PaddedRefusal.Limit, 66u);
    const auto Sha1 = ShowMalleability(Small, BytesOf("x"), THashKind::Sha1);
    ASSERT_TRUE(Sha1.Lesson.has_value());
    EXPECT_TRUE(Sha1.Lesson->PaddedRefusal.Ok());
    EXPECT_TRUE(Sha1.Lesson->TextbookDoubled && Sha1.Lesson->OaepRefused);
    const auto Forgery =
        ShowForgery(Small, TLongInteger(int32_t{3}), TLongInteger(int32_t{5}), THashKind::Sha512);
    ASSERT_TRUE(Forgery.Lesson.has_value());
    EXPECT_TRUE(Forgery.Lesson->TextbookAccepted);
    EXPECT_EQ(Forgery.Lesson->PaddedRefusal.Fault, TSchemeFault::KeyTooShort);
}

}  // namespace
