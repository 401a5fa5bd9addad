// A text encrypted block by block with a workbench key set, and cipher
// values decrypted and joined back into text: each block kept with its
// number and cipher value, so the two can be shown side by side.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "KeyFromNumbers.h"
#include "TextBlocks.h"

// One block: the text it stands for (empty when its units are no whole text
// of their own, such as half of a UTF-8 character), its number M below N and
// its cipher value C = M^E mod N.
struct TTextBlock {
    QString Text;
    TLongInteger M, C;
};

// The blocks in order and the whole text; Refusal says why there is none
// (Position: the character, or the block, from 0). BadLine, from 1, names a
// cipher line that is no number or not below N.
struct TTextCipher {
    std::vector<TTextBlock> Blocks;
    std::optional<QString> Text;
    TTextRefusal Refusal;
    qsizetype BadLine = 0;
};

// Text split into blocks below N (TextToBlocks) and each block raised to E
// modulo N. Poll runs before each block's power and may throw to stop.
TTextCipher EncryptText(const QString& Text, TTextCoding Coding, const TWorkKey& Key,
                        const TWorkPoll& Poll = {});

// Cipher values, one a line (decimal, or hexadecimal after 0x; empty lines
// skipped), each raised to D (modulo lambda(N)) modulo N and the blocks
// joined back (BlocksToText). A line that is no number, or not below N, is
// refused by its number. Poll runs before each block's power.
TTextCipher DecryptText(const QString& CipherLines, TTextCoding Coding, const TWorkKey& Key,
                        const TWorkPoll& Poll = {});
