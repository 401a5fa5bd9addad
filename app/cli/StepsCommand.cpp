// steps: one number raised to a key's exponent by square and multiply, every
// row shown (the first and last ones for an exponent above 64 bits).
#include <QJsonArray>
#include <QJsonObject>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliKeys.h"
#include "KeyDetails.h"
#include "PowerSteps.h"

namespace {

QString Dec(const TLongInteger& Value) { return QString::fromStdString(Value.ToString10()); }

QJsonObject JsonOf(const TCrtSteps& Crt) {
    QJsonObject Json;
    Json.insert(QStringLiteral("cp"), Dec(Crt.Cp));
    Json.insert(QStringLiteral("mp"), Dec(Crt.Mp));
    Json.insert(QStringLiteral("cq"), Dec(Crt.Cq));
    Json.insert(QStringLiteral("mq"), Dec(Crt.Mq));
    Json.insert(QStringLiteral("h"), Dec(Crt.H));
    Json.insert(QStringLiteral("m"), Dec(Crt.M));
    return Json;
}

QString TextOf(const TPowerSteps& Steps, bool Decrypt, const std::optional<TCrtSteps>& Crt) {
    QString Text = QStringLiteral("%1^%2 mod %3\n")
                       .arg(Dec(Steps.Base), Decrypt ? QStringLiteral("D") : QStringLiteral("E"),
                            Dec(Steps.Modulus));
    Text += CliText("$WbSheetCounts")
                .arg(Steps.Exponent.IsZero() ? 0 : Steps.Exponent.Digit())
                .arg(Steps.Squares)
                .arg(Steps.Multiplies) +
            QLatin1Char('\n');
    Text += QStringLiteral("%1\t%2\t%3\t%4\n")
                .arg(CliText("$WbColBit"), CliText("$WbColSquare"), CliText("$WbColMultiply"),
                     CliText("$WbColValue"));
    for (size_t i = 0; i < Steps.Rows.size(); ++i) {
        if (Steps.RowsLeftOut != 0 && i == PowerEdgeRows)
            Text += CliText("$WbSheetRowsLeftOut").arg(Steps.RowsLeftOut) + QLatin1Char('\n');
        const TPowerRow& Row = Steps.Rows[i];
        Text += QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(int(Row.Bit))
                    .arg(Dec(Row.Square), Row.Multiply ? Dec(*Row.Multiply) : QStringLiteral("-"),
                         Dec(Row.Value));
    }
    Text += QStringLiteral("= %1\n").arg(Dec(Steps.Result));
    if (Crt)
        Text += QStringLiteral("c_p = %1, m_p = %2; c_q = %3, m_q = %4; h = %5; m = %6\n")
                    .arg(Dec(Crt->Cp), Dec(Crt->Mp), Dec(Crt->Cq), Dec(Crt->Mq), Dec(Crt->H),
                         Dec(Crt->M));
    return Text;
}

}  // namespace

int RunSteps(const QStringList& Arguments) {
    TCliParser Parser(
        QStringLiteral("steps"),
        QStringLiteral("Raises the number --number to the key's public exponent E (or, with "
                       "--decrypt, its private exponent D) modulo N by square and multiply and "
                       "prints every row: the exponent bit, the square, the multiplication by "
                       "the number when the bit is 1, and the value modulo N; for an exponent "
                       "of more than 64 bits the counts with the first and last rows. With "
                       "--decrypt and the primes known (held by the file or recovered from N, "
                       "E and D), the same by the primes: c_p, m_p, c_q, m_q, h and m."));
    Parser.Add(QCommandLineOption(QStringLiteral("key"), QStringLiteral("The key file."),
                                  QStringLiteral("KEYFILE")));
    Parser.Add(QCommandLineOption(QStringLiteral("number"),
                                  QStringLiteral("The number, below N (decimal, or hexadecimal "
                                                 "after 0x)."),
                                  QStringLiteral("M")));
    Parser.Add(QCommandLineOption(QStringLiteral("decrypt"),
                                  QStringLiteral("Use the private exponent D.")));
    AddPassphraseFileOption(Parser);
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString KeyPath = Parser.Required(QStringLiteral("key"));
    const TLongInteger Number =
        ReadNumberArgument(Parser.Required(QStringLiteral("number")), QStringLiteral("--number"));
    const bool Decrypt = Parser.IsSet(QStringLiteral("decrypt"));
    const TCliKey Key = LoadCliKey(KeyPath, Decrypt ? TKeyNeed::Private : TKeyNeed::Public,
                                   Parser.Value(QStringLiteral("passphrase-file")));
    const TKeyNumbers& Numbers = Key.Numbers;
    if (!Number.LessThan(Numbers.N) || Numbers.N.LessThan(TLongInteger(int32_t{2})))
        throw ECliFailure(QStringLiteral("%1: %2").arg(KeyPath, CliText("$ErrorTooLong")));
    const TLongInteger& Exponent = Decrypt ? *Numbers.D : *Numbers.E;
    const TPowerSteps Steps = PowerStepsOf(Number, Exponent, Numbers.N);
    std::optional<TCrtSteps> Crt;
    if (Decrypt) {
        const auto Primes = PrimesOf(Numbers.N, Numbers.E, Numbers.D, Numbers.P, Numbers.Q);
        if (Primes && IsPrimePairOf(Primes->first, Primes->second, Numbers.N))
            if (const auto Values = CrtValues(*Numbers.D, Primes->first, Primes->second))
                Crt = CrtStepsOf(Number, Primes->first, Primes->second, *Values);
    }

    if (Parser.Json()) {
        QJsonArray Rows;
        for (const TPowerRow& Row : Steps.Rows) {
            QJsonObject Json;
            Json.insert(QStringLiteral("bit"), int(Row.Bit));
            Json.insert(QStringLiteral("square"), Dec(Row.Square));
            Json.insert(QStringLiteral("multiply"),
                        Row.Multiply ? QJsonValue(Dec(*Row.Multiply)) : QJsonValue());
            Json.insert(QStringLiteral("value"), Dec(Row.Value));
            Rows.append(Json);
        }
        QJsonObject Json;
        Json.insert(QStringLiteral("rows"), Rows);
        Json.insert(QStringLiteral("result"), Dec(Steps.Result));
        Json.insert(QStringLiteral("squares"), Steps.Squares);
        Json.insert(QStringLiteral("multiplies"), Steps.Multiplies);
        Json.insert(QStringLiteral("rows_left_out"), qint64(Steps.RowsLeftOut));
        if (Crt) Json.insert(QStringLiteral("crt"), JsonOf(*Crt));
        PrintJson(Json);
    } else {
        PrintText(TextOf(Steps, Decrypt, Crt));
    }
    return ExitSucceeded;
}
