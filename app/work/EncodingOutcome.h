// What an encryption or decryption task hands its completion handler.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct TEncodingOutcome {
    // The text for the memo (text tasks that produced one).
    std::optional<QString> Result;
    // The translated message to show, or empty.
    QString Message;
    // A file task that wrote its destination: its size and the task's time.
    struct TFileDone {
        int64_t Bytes = 0;
        int64_t Milliseconds = 0;
    };
    std::optional<TFileDone> FileDone;
    // The task stopped at the user's request; nothing was written.
    bool Cancelled = false;
    // A file task's first block whose result did not fit, from 0 (ValueM
    // holds that result).
    std::optional<int64_t> MisfitBlock;
};
