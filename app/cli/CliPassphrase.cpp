#include "CliPassphrase.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CliCommon.h"
#include "WholeFile.h"

namespace {

// Reads one line from standard input with the terminal's echo off, restoring
// the terminal's settings afterwards.
std::optional<QByteArray> ReadWithoutEcho(const QString& Prompt) {
    std::fputs(Prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios Saved{};
    const bool Terminal = tcgetattr(STDIN_FILENO, &Saved) == 0;
    if (Terminal) {
        termios Quiet = Saved;
        Quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &Quiet);
    }
    std::string Line;
    int Ch = 0;
    bool Ended = false;
    while ((Ch = std::fgetc(stdin)) != EOF) {
        if (Ch == '\n') {
            Ended = true;
            break;
        }
        Line.push_back(static_cast<char>(Ch));
    }
    if (Terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &Saved);
    std::fputs("\n", stderr);
    // End of input before a line: the user gave up, as a cancelled dialog.
    if (!Ended && Line.empty()) return std::nullopt;
    return QByteArray::fromStdString(Line);
}

}  // namespace

TPassphrasePrompt CliPassphrasePrompt(const QString& KeyPath, const QString& PassphraseFile) {
    if (!PassphraseFile.isEmpty()) {
        QByteArray Passphrase = ReadWholeFile(PassphraseFile);
        const qsizetype End = Passphrase.indexOf('\n');
        if (End >= 0) Passphrase.truncate(End);
        if (Passphrase.endsWith('\r')) Passphrase.chop(1);
        return [Passphrase]() -> std::optional<QByteArray> { return Passphrase; };
    }
    if (!isatty(STDIN_FILENO)) return []() -> std::optional<QByteArray> { return std::nullopt; };
    const QString Prompt = CliText("$Passphrase").arg(KeyPath) + QLatin1Char(' ');
    return [Prompt]() { return ReadWithoutEcho(Prompt); };
}
