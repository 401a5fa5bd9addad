#include "TextBlocks.h"

#include <QStringDecoder>

#include "BigEndian.h"
#include "TextTask.h"

namespace {

constexpr int AsciiDigits = 3;  // decimal digits per character code

bool Refuse(TTextRefusal* Refusal, TTextRefusalKind Kind, qsizetype Position = 0) {
    if (Refusal) *Refusal = TTextRefusal{Kind, Position};
    return false;
}

// Position of the first character above 127, or -1.
qsizetype FirstNonAscii(const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i].unicode() > 127) return i;
    return -1;
}

std::string AsciiCodeDigits(const QString& Text) {
    std::string Digits;
    for (QChar Ch : Text) {
        const int Code = Ch.unicode();
        Digits += char('0' + Code / 100);
        Digits += char('0' + Code / 10 % 10);
        Digits += char('0' + Code % 10);
    }
    return Digits;
}

// The characters of Digits (a multiple of three long), or no value for a
// code above 127.
std::optional<QString> AsciiFromDigits(const std::string& Digits) {
    QString Text;
    for (size_t i = 0; i + AsciiDigits <= Digits.size(); i += AsciiDigits) {
        const int Code = std::stoi(Digits.substr(i, AsciiDigits));
        if (Code > 127) return std::nullopt;
        Text.append(QChar(char16_t(Code)));
    }
    return Text;
}

std::optional<QString> StrictUtf8(const QByteArray& Bytes) {
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decoder.decode(Bytes);
    if (Decoder.hasError()) return std::nullopt;
    return Text;
}

std::vector<uint8_t> ToVector(const QByteArray& Bytes) {
    return std::vector<uint8_t>(Bytes.begin(), Bytes.end());
}

// The bytes of Block for the byte codings: little-endian for String,
// big-endian for Utf8; no bytes for zero.
QByteArray BlockBytes(const TLongInteger& Block, TTextCoding Coding) {
    if (Block.IsZero()) return {};
    if (Coding == TTextCoding::Utf8) return BigEndianBytes(Block);
    const std::vector<uint8_t> Bytes = Block.ToBytes();
    return QByteArray(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size()));
}

}  // namespace

std::optional<TLongInteger> TextToNumber(const QString& Text, TTextCoding Coding,
                                         TTextRefusal* Refusal) {
    if (Refusal) *Refusal = {};
    TLongInteger Number;
    switch (Coding) {
        case TTextCoding::String:
            Number.FromBytes(Utf16LeBytes(Text));
            break;
        case TTextCoding::Utf8:
            Number = FromBigEndianBytes(Text.toUtf8());
            break;
        case TTextCoding::AsciiCodes: {
            const qsizetype Bad = FirstNonAscii(Text);
            if (Bad >= 0) {
                Refuse(Refusal, TTextRefusalKind::NotAscii, Bad);
                return std::nullopt;
            }
            if (!Text.isEmpty()) Number.FromString10(AsciiCodeDigits(Text));
            break;
        }
    }
    return Number;
}

std::optional<QString> NumberToText(const TLongInteger& Number, TTextCoding Coding,
                                    TTextRefusal* Refusal) {
    return BlocksToText({Number}, Coding, TLongInteger(), Refusal);
}

qsizetype BlockCapacity(const TLongInteger& N, TTextCoding Coding) {
    if (!N.Symb() || N.IsZero()) return 0;
    const qsizetype Bits = N.Digit();
    switch (Coding) {
        case TTextCoding::String:
        case TTextCoding::Utf8:
            return (Bits - 1) / 8;
        case TTextCoding::AsciiCodes:
            break;
    }
    // The largest block of K characters is "127" K times: K is the most that
    // keeps it below N.
    qsizetype Count = qsizetype(N.ToString10().size()) / AsciiDigits;
    for (; Count > 0; --Count) {
        std::string Largest;
        for (qsizetype i = 0; i < Count; ++i) Largest += "127";
        TLongInteger Value;
        if (Value.FromString10(Largest).LessThan(N)) break;
    }
    return Count;
}

std::optional<std::vector<TLongInteger>> TextToBlocks(const QString& Text, TTextCoding Coding,
                                                      const TLongInteger& N,
                                                      TTextRefusal* Refusal) {
    if (Refusal) *Refusal = {};
    const qsizetype Capacity = BlockCapacity(N, Coding);
    std::vector<TLongInteger> Blocks;
    if (Text.isEmpty()) return Blocks;
    if (Capacity == 0) {
        Refuse(Refusal, TTextRefusalKind::ModulusTooSmall);
        return std::nullopt;
    }
    if (Coding == TTextCoding::AsciiCodes) {
        const qsizetype Bad = FirstNonAscii(Text);
        if (Bad >= 0) {
            Refuse(Refusal, TTextRefusalKind::NotAscii, Bad);
            return std::nullopt;
        }
        for (qsizetype i = 0; i < Text.size(); i += Capacity)
            Blocks.push_back(*TextToNumber(Text.mid(i, Capacity), Coding));
        return Blocks;
    }
    const QByteArray Bytes = Coding == TTextCoding::Utf8 ? Text.toUtf8() : [&] {
        const auto Units = Utf16LeBytes(Text);
        return QByteArray(reinterpret_cast<const char*>(Units.data()), qsizetype(Units.size()));
    }();
    for (qsizetype i = 0; i < Bytes.size(); i += Capacity) {
        const QByteArray Chunk = Bytes.mid(i, Capacity);
        TLongInteger Block;
        if (Coding == TTextCoding::Utf8)
            Block = FromBigEndianBytes(Chunk);
        else
            Block.FromBytes(ToVector(Chunk));
        Blocks.push_back(std::move(Block));
    }
    return Blocks;
}

std::optional<QString> BlocksToText(const std::vector<TLongInteger>& Blocks, TTextCoding Coding,
                                    const TLongInteger& N, TTextRefusal* Refusal) {
    if (Refusal) *Refusal = {};
    // One block alone (NumberToText) has no fixed width.
    const qsizetype Capacity = Blocks.size() > 1 ? BlockCapacity(N, Coding) : 0;
    if (Blocks.size() > 1 && Capacity == 0) {
        Refuse(Refusal, TTextRefusalKind::ModulusTooSmall);
        return std::nullopt;
    }
    for (size_t i = 0; i < Blocks.size(); ++i)
        if (!Blocks[i].Symb() && !Blocks[i].IsZero()) {
            Refuse(Refusal, TTextRefusalKind::NotAText, qsizetype(i));
            return std::nullopt;
        }
    if (Coding == TTextCoding::AsciiCodes) {
        std::string Digits;
        for (size_t i = 0; i < Blocks.size(); ++i) {
            std::string Part = Blocks[i].IsZero() ? std::string() : Blocks[i].ToString10();
            const bool Last = i + 1 == Blocks.size();
            const size_t Width = Last ? (Part.size() + AsciiDigits - 1) / AsciiDigits * AsciiDigits
                                      : size_t(Capacity) * AsciiDigits;
            if (Part.size() > Width) {
                Refuse(Refusal, TTextRefusalKind::NotAText, qsizetype(i));
                return std::nullopt;
            }
            Digits += std::string(Width - Part.size(), '0') + Part;
        }
        auto Text = AsciiFromDigits(Digits);
        if (!Text) Refuse(Refusal, TTextRefusalKind::NotAText, 0);
        return Text;
    }
    QByteArray Bytes;
    for (size_t i = 0; i < Blocks.size(); ++i) {
        QByteArray Part = BlockBytes(Blocks[i], Coding);
        const bool Last = i + 1 == Blocks.size();
        if (!Last) {
            if (Part.size() > Capacity) {
                Refuse(Refusal, TTextRefusalKind::NotAText, qsizetype(i));
                return std::nullopt;
            }
            // The zeros on top that the number dropped: in front for
            // big-endian bytes, behind for little-endian ones.
            const QByteArray Zeros(Capacity - Part.size(), '\0');
            Part = Coding == TTextCoding::Utf8 ? Zeros + Part : Part + Zeros;
        }
        Bytes += Part;
    }
    if (Coding == TTextCoding::String) return FromUtf16LeBytes(ToVector(Bytes));
    auto Text = StrictUtf8(Bytes);
    if (!Text) Refuse(Refusal, TTextRefusalKind::NotAText, 0);
    return Text;
}

const char* TextCodingNameKey(TTextCoding Coding) {
    switch (Coding) {
        case TTextCoding::String:
            return "$WbFormString";
        case TTextCoding::Utf8:
            return "$WbFormUtf8";
        case TTextCoding::AsciiCodes:
            break;
    }
    return "$WbFormAscii";
}

QString TextRefusalLine(const TTextLookup& Lookup, const TTextRefusal& Refusal,
                        const QString& Text) {
    switch (Refusal.Kind) {
        case TTextRefusalKind::None:
            break;
        case TTextRefusalKind::NotAscii:
            return Lookup("$WbTextNotAscii")
                .arg(Refusal.Position + 1)
                .arg(Text.mid(Refusal.Position, 1));
        case TTextRefusalKind::ModulusTooSmall:
            return Lookup("$WbTextModulusTooSmall");
        case TTextRefusalKind::NotAText:
            return Lookup("$WbTextNotAText").arg(Refusal.Position + 1);
    }
    return QString();
}
