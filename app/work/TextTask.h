// The text task of an encryption or decryption request: the memo holds one
// value in one of three forms, which is raised to the key modulo the modulus
// and written back in the chosen output form.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "BlockPower.h"
#include "Long.h"

// Memo forms, by the selected index of a form box.
enum TTextForm : int { TextFormHex = 0, TextFormDecimal = 1, TextFormText = 2 };

// Everything the text task needs from the window, captured on the UI thread
// when the request starts. MemoText is the memo's text as UTF-16 code units
// with CR LF between lines.
struct TTextRequest {
    QString MemoText;
    int InputIndex = TextFormHex;
    int OutputIndex = TextFormHex;
    QString ErrorTooLongText;
    QString ErrorTextErrorText;
};

// Runs the text task of one direction: Key is ValueE for encryption and
// ValueD for decryption. Reads the memo text into ValueM in the input form,
// refuses a value not below ValueN or a zero key (ErrorTooLongText into
// Message), raises ValueM to Key modulo ValueN and returns it in the
// output form. No result for an empty memo, an unknown form, or a refusal.
// Arithmetic errors propagate.
std::optional<QString> TextTask(const TTextRequest& Request, TLongInteger& ValueM,
                                const TLongInteger& Key, const TLongInteger& ValueN,
                                QString& Message);
// The same with Power's key, modulus and power (by the primes, when known).
std::optional<QString> TextTask(const TTextRequest& Request, TLongInteger& ValueM,
                                const TBlockPower& Power, QString& Message);

// The memo text in number form for FromString16 / FromString10: every CR LF
// pair removed (a lone CR or LF stays), each code unit one character, code
// units above ASCII mapped to a character that is no digit.
std::string NumberTextOf(const QString& MemoText);

// The text form: UTF-16LE bytes of the code units (low byte first, no
// byte-order mark), and back, padding an odd byte count with one 00.
std::vector<uint8_t> Utf16LeBytes(const QString& Text);
QString FromUtf16LeBytes(std::vector<uint8_t> Bytes);
