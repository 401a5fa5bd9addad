// What an encryption or decryption task hands its completion handler.
#pragma once

#include <QString>
#include <optional>

struct TEncodingOutcome {
    // The text for the memo (text tasks that produced one).
    std::optional<QString> Result;
    // The translated message to show, or empty.
    QString Message;
};
