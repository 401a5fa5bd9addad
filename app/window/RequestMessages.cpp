#include "RequestMessages.h"

#include <QFileInfo>
#include <QStringList>

#include "FileTask.h"
#include "Lang.h"

QString MissingFileText(const QString& Source, const QString& Destination) {
    QStringList Lines;
    const QFileInfo SourceInfo(Source);
    if (Source.isEmpty())
        Lines << LangText("$NoSource");
    else if (SourceInfo.isDir())
        Lines << LangText("$SourceIsFolder").arg(Source);
    else if (!SourceInfo.exists())
        Lines << LangText("$SourceNotFound").arg(Source);
    if (Destination.isEmpty()) Lines << LangText("$NoDestination");
    return Lines.join(QLatin1Char('\n'));
}

QString TooBigDetail(const TLongInteger& Value, const TLongInteger& N, const TLongInteger& Key,
                     bool Encrypt) {
    if (N.IsZero()) return LangText("$TooBigNoKey");
    if (Key.IsZero())
        return LangText("$TooBigZeroKey").arg(Encrypt ? QStringLiteral("E") : QStringLiteral("D"));
    return LangText("$TooBigValue").arg(Value.Digit()).arg(N.Digit());
}

QString FileErrorDetail(const TLongInteger& Result, const TLongInteger& N, int64_t Block,
                        bool Encrypt) {
    const int32_t Bits = N.Digit();
    if (Encrypt && PlainBlockSize(Bits) <= 0) return LangText("$FileNoBlock").arg(Bits);
    const int32_t Allowed = Encrypt ? CipherBlockSize(Bits) : PlainBlockSize(Bits);
    const int64_t Needed = (int64_t{Result.Digit()} + 7) / 8;
    QString Detail = LangText("$BlockMisfit").arg(Block + 1).arg(Needed).arg(Allowed);
    if (!Encrypt) Detail += LangText("$BlockMisfitCause");
    return Detail;
}
