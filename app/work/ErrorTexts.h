// What a failure says to a person: a lead sentence in the front end's
// language, then the failure's own text (which may carry the system's
// reason in English).
#pragma once

#include <QString>
#include <exception>

#include "KeyTexts.h"

struct TErrorText {
    QString Lead;  // "$LeadCannotRead" and the like, translated by Text
    QString Text;  // what() of the exception, "Unknown exception" for others
};

// The lead that fits Error's kind (a file that cannot be read or written, a
// key file short of lines, the arithmetic, anything else) and its text.
TErrorText ErrorTextOf(std::exception_ptr Error, const TTextLookup& Text);
