#include "TextCipher.h"

namespace {

TLongInteger Power(const TLongInteger& Base, const TLongInteger& Exponent, const TLongInteger& N) {
    TLongInteger Value(Base);
    Value.PowAndMod(Exponent, N);
    return Value;
}

// The text one block stands for on its own, empty when it is none.
QString BlockText(const TLongInteger& M, TTextCoding Coding) {
    return NumberToText(M, Coding).value_or(QString());
}

}  // namespace

TTextCipher EncryptText(const QString& Text, TTextCoding Coding, const TWorkKey& Key,
                        const TWorkPoll& Poll) {
    TTextCipher Result;
    const auto Blocks = TextToBlocks(Text, Coding, Key.N, &Result.Refusal);
    if (!Blocks) return Result;
    for (const TLongInteger& M : *Blocks) {
        if (Poll) Poll();
        Result.Blocks.push_back({BlockText(M, Coding), M, Power(M, Key.E, Key.N)});
    }
    Result.Text = Text;
    return Result;
}

TTextCipher DecryptText(const QString& CipherLines, TTextCoding Coding, const TWorkKey& Key,
                        const TWorkPoll& Poll) {
    TTextCipher Result;
    std::vector<TLongInteger> Ciphers;
    const QStringList Lines = CipherLines.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (Lines[i].trimmed().isEmpty()) continue;
        const auto C = ReadWorkNumber(Lines[i].trimmed());
        if (!C || !C->LessThan(Key.N)) {
            Result.BadLine = i + 1;
            return Result;
        }
        Ciphers.push_back(*C);
    }
    std::vector<TLongInteger> Blocks;
    for (const TLongInteger& C : Ciphers) {
        if (Poll) Poll();
        Blocks.push_back(Power(C, Key.DLambda, Key.N));
        Result.Blocks.push_back({BlockText(Blocks.back(), Coding), Blocks.back(), C});
    }
    Result.Text = BlocksToText(Blocks, Coding, Key.N, &Result.Refusal);
    return Result;
}
