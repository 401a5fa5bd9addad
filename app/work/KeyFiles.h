// Key files: small UTF-8 text files holding a public key (N, E), a private key
// (N, D) or both keys (N, E, D) as hexadecimal lines below a header line.
// Plain code without widgets: the window picks the path and shows the values.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <vector>

#include "WholeFile.h"

enum class TKeyFileKind { Public, Private, Both };

// A line that the file lacks: "List index out of bounds (<index>)", the
// header counting as line 0.
class EStringListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header line of a kind: "Vantorel RSA Public Key", "Vantorel RSA
// Private Key" or "Vantorel RSA Keys".
QString KeyFileHeader(TKeyFileKind Kind);
// How many value lines a kind holds after its header (2, 2 or 3).
int KeyFileValueCount(TKeyFileKind Kind);

// The bytes of a key file: the UTF-8 byte-order mark, then the header and
// each of Values (hexadecimal text, in the kind's order), every line ending
// with CR LF.
QByteArray KeyFileBytes(TKeyFileKind Kind, const std::vector<std::string>& Values);

// Decodes Bytes as UTF-8 (skipping a leading byte-order mark) and splits the
// text into lines at CR LF, lone CR and lone LF; a line break at the very end
// adds no empty line.
QStringList SplitKeyFileLines(const QByteArray& Bytes);

// Writes the key file of Kind with Values to Path with WriteWholeFile, so a
// failed write leaves an existing file untouched. Private-key and both-keys files are readable and
// writable by their owner only (mode 0600). Throws EFCreateError.
void WriteKeyFile(const QString& Path, TKeyFileKind Kind, const std::vector<std::string>& Values);

// The result of reading a key file: Matches is false when line 1 is not the
// kind's header (the file is then ignored); otherwise Values holds the value
// lines as they stand in the file, in the kind's order.
struct TKeyFileContent {
    bool Matches = false;
    std::vector<std::string> Values;
};

// Reads the lines of a key file (SplitKeyFileLines) as a file of Kind.
// Every line the kind needs is checked before anything is given back, so a
// caller changes no value unless all of them are there. Throws
// EStringListError for the first missing line (0 for an empty file; a file
// with another header is no error, whatever its length).
TKeyFileContent ReadKeyFileLines(const QStringList& Lines, TKeyFileKind Kind);
