// The memo's input checked before a text request starts: in hexadecimal and
// decimal form it must be a number of that form, not something that the
// lenient number reading would turn into zero or a negative value.
#pragma once

#include <QString>
#include <optional>

// Where the memo text stops being a number: the first character that is no
// digit of the form, no space and no CR LF pair (Line and Column from 1,
// counted in characters; a lone CR or LF is such a character, as the number
// reader sees it), or NoDigit when the text has no digit at all.
struct TMemoRefusal {
    bool NoDigit = false;
    int Line = 0;
    int Column = 0;
    QChar Char;
};

// Checks MemoText (lines joined by CR LF) for the input form Form (the
// index of a form box: 0 hexadecimal, 1 decimal, 2 text). The text form and
// an empty memo are always accepted.
std::optional<TMemoRefusal> CheckMemoInput(const QString& MemoText, int Form);
