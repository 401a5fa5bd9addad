#include "Lesson.h"

#include "LongBigEndian.h"
#include "OaepCipher.h"
#include "Pkcs1Signature.h"
#include "PssSignature.h"

namespace {

// The refusal when the key cannot run both powers, or M is not below N.
std::optional<TSchemeOutput> KeyRefusal(const TSchemeKey& Key, const TLongInteger& M) {
    TSchemeOutput Out;
    if (!Key.HasPublic() || !Key.HasPrivate())
        Out.Fault = TSchemeFault::NoKey;
    else if (!M.Symb() || !M.LessThan(Key.N()))
        Out.Fault = TSchemeFault::NotBelowN;
    else
        return std::nullopt;
    return Out;
}

TLongInteger ModProduct(const TLongInteger& A, const TLongInteger& B, const TLongInteger& N) {
    TLongInteger Product(A);
    Product.Multiply(B).Modulus(N);
    return Product;
}

std::vector<uint8_t> Block(const TSchemeKey& Key, const TLongInteger& Value) {
    return *FixedBigEndian(Value, Key.ByteLength());
}

}  // namespace

TDeterminismOutcome ShowDeterminism(const TSchemeKey& Key, std::span<const uint8_t> Message,
                                    THashKind OaepHash, const TRandomBytes& Random) {
    TDeterminismOutcome Outcome;
    TDeterminismLesson Lesson;
    Lesson.Message = NumberOfBigEndian(Message);
    if (auto Refusal = KeyRefusal(Key, Lesson.Message)) {
        Outcome.Refusal = *Refusal;
        return Outcome;
    }
    Lesson.TextbookFirst = Key.PublicPower(Lesson.Message);
    Lesson.TextbookSecond = Key.PublicPower(Lesson.Message);
    Lesson.TextbookSame = Lesson.TextbookFirst.Equal(Lesson.TextbookSecond);
    TSchemeOutput First = EncryptOaep(Key, OaepHash, {}, Message, Random);
    if (First.Ok()) {
        Lesson.OaepFirst = std::move(First.Bytes);
        Lesson.OaepSecond = EncryptOaep(Key, OaepHash, {}, Message, Random).Bytes;
        Lesson.OaepSame = Lesson.OaepFirst == Lesson.OaepSecond;
    } else {
        Lesson.PaddedRefusal = First;
    }
    Outcome.Lesson = std::move(Lesson);
    return Outcome;
}

TMalleabilityOutcome ShowMalleability(const TSchemeKey& Key, std::span<const uint8_t> Message,
                                      THashKind OaepHash, const TRandomBytes& Random) {
    TMalleabilityOutcome Outcome;
    TMalleabilityLesson Lesson;
    Lesson.Message = NumberOfBigEndian(Message);
    if (auto Refusal = KeyRefusal(Key, Lesson.Message)) {
        Outcome.Refusal = *Refusal;
        return Outcome;
    }
    // 2^E mod N: the factor anyone with the public key can make.
    const TLongInteger Factor = Key.PublicPower(TLongInteger(int32_t{2}));
    Lesson.Cipher = Key.PublicPower(Lesson.Message);
    Lesson.Altered = ModProduct(Lesson.Cipher, Factor, Key.N());
    Lesson.Decrypted = Key.PrivatePower(Lesson.Altered);
    Lesson.Doubled = ModProduct(Lesson.Message, TLongInteger(int32_t{2}), Key.N());
    Lesson.TextbookDoubled = Lesson.Decrypted.Equal(Lesson.Doubled);
    TSchemeOutput Oaep = EncryptOaep(Key, OaepHash, {}, Message, Random);
    if (Oaep.Ok()) {
        Lesson.OaepCipher = std::move(Oaep.Bytes);
        Lesson.OaepAltered =
            Block(Key, ModProduct(NumberOfBigEndian(Lesson.OaepCipher), Factor, Key.N()));
        Lesson.OaepRefused = !DecryptOaep(Key, OaepHash, {}, Lesson.OaepAltered).Ok();
    } else {
        Lesson.PaddedRefusal = Oaep;
    }
    Outcome.Lesson = std::move(Lesson);
    return Outcome;
}

TForgeryOutcome ShowForgery(const TSchemeKey& Key, const TLongInteger& Message1,
                            const TLongInteger& Message2, THashKind Hash,
                            const TRandomBytes& Random) {
    TForgeryOutcome Outcome;
    TForgeryLesson Lesson;
    for (const TLongInteger* M : {&Message1, &Message2})
        if (auto Refusal = KeyRefusal(Key, *M)) {
            Outcome.Refusal = *Refusal;
            return Outcome;
        }
    Lesson.Message1 = Message1;
    Lesson.Message2 = Message2;
    Lesson.Signature1 = Key.PrivatePower(Message1);
    Lesson.Signature2 = Key.PrivatePower(Message2);
    Lesson.Product = ModProduct(Message1, Message2, Key.N());
    Lesson.Forged = ModProduct(Lesson.Signature1, Lesson.Signature2, Key.N());
    Lesson.TextbookAccepted = Key.PublicPower(Lesson.Forged).Equal(Lesson.Product);

    // The same forgery on the padded schemes: sign the bytes of M1 and M2,
    // multiply the signatures, offer the product for the bytes of M.
    const auto Bytes = [&](const TLongInteger& Value) { return MinimalBigEndian(Value); };
    const auto Digest = [&](const TLongInteger& Value) { return HashOf(Hash, Bytes(Value)); };
    const auto Multiply = [&](const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
        return Block(Key, ModProduct(NumberOfBigEndian(A), NumberOfBigEndian(B), Key.N()));
    };
    TSchemeOutput P1 = SignPkcs1(Key, Hash, Digest(Message1));
    TSchemeOutput P2 = SignPkcs1(Key, Hash, Digest(Message2));
    TSchemeOutput S1 = SignPss(Key, Hash, Digest(Message1), std::nullopt, Random);
    TSchemeOutput S2 = SignPss(Key, Hash, Digest(Message2), std::nullopt, Random);
    for (const TSchemeOutput* Out : {&P1, &P2, &S1, &S2})
        if (!Out->Ok() && Lesson.PaddedRefusal.Ok()) Lesson.PaddedRefusal = *Out;
    if (Lesson.PaddedRefusal.Ok()) {
        Lesson.Pkcs1Verdict =
            VerifyPkcs1(Key, Hash, Digest(Lesson.Product), Multiply(P1.Bytes, P2.Bytes));
        Lesson.PssVerdict =
            VerifyPss(Key, Hash, Digest(Lesson.Product), Multiply(S1.Bytes, S2.Bytes));
    }
    Outcome.Lesson = std::move(Lesson);
    return Outcome;
}
