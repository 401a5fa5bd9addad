// Text as numbers in the forms a learner meets, and a long text split into
// blocks below N and joined back.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "KeyTexts.h"
#include "Long.h"

enum class TTextCoding {
    // The program's own text form (the memo's): UTF-16LE code units, the
    // first byte the least significant (Utf16LeBytes, TLongInteger::FromBytes).
    String,
    // UTF-8 bytes, the first the most significant: Python's
    // int.from_bytes(text.encode(), "big").
    Utf8,
    // ASCII codes, the first the most significant, each written with three
    // decimal digits: "Hi" = 072 105 = 72105 (as calculator pages show it).
    // Only characters 0 to 127.
    AsciiCodes,
};

// Why a text or numbers could not be converted.
enum class TTextRefusalKind {
    None,
    NotAscii,         // AsciiCodes: a character above 127 (Position, from 0)
    ModulusTooSmall,  // N too small for one character or byte per block
    NotAText,         // a number that the coding cannot have produced (Position: the block)
};
struct TTextRefusal {
    TTextRefusalKind Kind = TTextRefusalKind::None;
    qsizetype Position = 0;
};

// The whole text as one number, and back. No value with a refusal for a
// non-ASCII text in AsciiCodes, or for a number that is no text of the form.
std::optional<TLongInteger> TextToNumber(const QString& Text, TTextCoding Coding,
                                         TTextRefusal* Refusal = nullptr);
std::optional<QString> NumberToText(const TLongInteger& Number, TTextCoding Coding,
                                    TTextRefusal* Refusal = nullptr);

// How many bytes (String, Utf8) or characters (AsciiCodes) one block below N
// holds; 0 when N is too small for one. A String block may end inside a code
// unit: the blocks are joined as bytes.
qsizetype BlockCapacity(const TLongInteger& N, TTextCoding Coding);

// The text split into blocks of BlockCapacity units each (the last may be
// shorter), each block read as TextToNumber reads a whole text: every block
// is below N. An empty text gives no blocks.
std::optional<std::vector<TLongInteger>> TextToBlocks(const QString& Text, TTextCoding Coding,
                                                      const TLongInteger& N,
                                                      TTextRefusal* Refusal = nullptr);
// The blocks joined back: every block but the last stands for exactly
// BlockCapacity units (zeros on top restored).
std::optional<QString> BlocksToText(const std::vector<TLongInteger>& Blocks, TTextCoding Coding,
                                    const TLongInteger& N, TTextRefusal* Refusal = nullptr);

// The names of the codings for a choice box, in their enum order: language
// keys without arguments.
const char* TextCodingNameKey(TTextCoding Coding);

// A refusal in one line of the front end's language; Text is the text that
// was refused (to show a non-ASCII character), positions counted from 1.
QString TextRefusalLine(const TTextLookup& Lookup, const TTextRefusal& Refusal,
                        const QString& Text = QString());
