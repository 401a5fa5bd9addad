#include "KeyImport.h"

#include <sys/stat.h>

#include <QFile>
#include <cctype>

namespace {

const TKeyFileKind Kinds[] = {TKeyFileKind::Public, TKeyFileKind::Private, TKeyFileKind::Both};

// A value line holds hexadecimal digits and spaces, at least one digit.
TLongInteger ValueOfLine(const std::string& Text, int LineNumber) {
    const QString Line = QString::fromStdString(Text);
    bool Digits = false;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar Ch = Line[i];
        if (Ch == QLatin1Char(' ')) continue;
        if (Ch.unicode() > 0x7F || !std::isxdigit(Ch.unicode()))
            throw EKeyFileRefused(TKeyRefusal::NotHexadecimal, QString(Ch), LineNumber,
                                  static_cast<int>(i) + 1);
        Digits = true;
    }
    if (!Digits) throw EKeyFileRefused(TKeyRefusal::NotHexadecimal, QString(), LineNumber, 1);
    TLongInteger Value;
    Value.FromString16(Text);
    return Value;
}

TLoadedKey ReadOwnFormat(const QStringList& Lines, TKeyFileKind Kind) {
    const TKeyFileContent Content = ReadKeyFileLines(Lines, Kind);
    TLoadedKey Key;
    Key.N = ValueOfLine(Content.Values[0], 2);
    if (Kind == TKeyFileKind::Private) {
        Key.D = ValueOfLine(Content.Values[1], 3);
    } else {
        Key.E = ValueOfLine(Content.Values[1], 3);
        if (Kind == TKeyFileKind::Both) Key.D = ValueOfLine(Content.Values[2], 4);
    }
    return Key;
}

TLoadedKey TakeFromStandard(TKeyNumbers Numbers, bool PrimesDropped, TKeyFileKind Kind) {
    TLoadedKey Key;
    Key.N = Numbers.N;
    if (Kind != TKeyFileKind::Private) {
        if (!Numbers.E) throw EKeyFileRefused(TKeyRefusal::NoPublicExponent);
        Key.E = Numbers.E;
    }
    if (Kind != TKeyFileKind::Public) {
        if (!Numbers.D) throw EKeyFileRefused(TKeyRefusal::NoPrivateExponent);
        Key.D = Numbers.D;
        if (Numbers.P && Numbers.Q) {
            Key.P = Numbers.P;
            Key.Q = Numbers.Q;
        }
        Key.PrimesDropped = PrimesDropped;
    }
    return Key;
}

}  // namespace

QByteArray ReadKeyFileBytes(const QString& Path) {
    struct stat St {};
    // A missing file and a folder get the open error of ReadWholeFile. The
    // type is checked before opening: opening a FIFO would wait for a writer.
    if (::stat(QFile::encodeName(Path).constData(), &St) == 0 && !S_ISDIR(St.st_mode)) {
        if (!S_ISREG(St.st_mode)) throw EKeyFileRefused(TKeyRefusal::NotRegularFile);
        if (St.st_size > MaxKeyFileSize) throw EKeyFileRefused(TKeyRefusal::TooLarge);
    }
    QByteArray Bytes = ReadWholeFile(Path);
    if (Bytes.size() > MaxKeyFileSize) throw EKeyFileRefused(TKeyRefusal::TooLarge);
    return Bytes;
}

std::optional<TLoadedKey> LoadKey(const QString& Path, TKeyFileKind Kind,
                                  const TPassphrasePrompt& Ask) {
    const QByteArray Bytes = ReadKeyFileBytes(Path);
    const QStringList Lines = SplitKeyFileLines(Bytes);
    std::optional<TLoadedKey> Key;
    // An empty file fails in ReadKeyFileLines with the error for line 0.
    if (Lines.isEmpty() || Lines[0] == KeyFileHeader(Kind)) {
        Key = ReadOwnFormat(Lines, Kind);
    } else {
        for (TKeyFileKind Other : Kinds)
            if (Lines[0] == KeyFileHeader(Other))
                throw EKeyFileRefused(TKeyRefusal::OtherKind, Lines[0]);
        TStandardKey Standard = DecodeStandardKey(Bytes, Ask);
        switch (Standard.Status) {
            case TStandardDecoding::NotStandard:
                throw EKeyFileRefused(TKeyRefusal::NotAKey);
            case TStandardDecoding::Cancelled:
                return std::nullopt;
            case TStandardDecoding::WrongPassphrase:
                throw EKeyFileRefused(TKeyRefusal::WrongPassphrase);
            case TStandardDecoding::Damaged:
                throw EKeyFileRefused(TKeyRefusal::Damaged);
            case TStandardDecoding::NotRsa:
                throw EKeyFileRefused(TKeyRefusal::NotRsa);
            case TStandardDecoding::OtherSshType:
                throw EKeyFileRefused(TKeyRefusal::OtherSshType, Standard.Detail);
            case TStandardDecoding::OtherCipher:
                throw EKeyFileRefused(TKeyRefusal::OtherCipher, Standard.Detail);
            case TStandardDecoding::CostTooHigh:
                throw EKeyFileRefused(TKeyRefusal::CostTooHigh, Standard.Detail);
            case TStandardDecoding::ModulusTooLarge:
                throw EKeyFileRefused(TKeyRefusal::ModulusTooLarge);
            case TStandardDecoding::ExponentTooLarge:
                throw EKeyFileRefused(TKeyRefusal::ExponentTooLarge);
            case TStandardDecoding::Decoded:
                Key = TakeFromStandard(std::move(Standard.Numbers), Standard.PrimesDropped, Kind);
                break;
        }
    }
    if (Key->N.LessThan(TLongInteger(int32_t{2})))
        throw EKeyFileRefused(TKeyRefusal::ModulusBelowTwo);
    return Key;
}
