#include "CliKeys.h"

#include "CliCommon.h"
#include "CliPassphrase.h"
#include "KeyFileKind.h"
#include "KeyTexts.h"

namespace {

// The kind to load: the file's own, or, for a file of a kind that lacks what
// the command needs, the kind that has it (and is then refused).
TKeyFileKind KindFor(const std::optional<TKeyFileKind>& Own, TKeyNeed Need) {
    if (Own == TKeyFileKind::Both) return TKeyFileKind::Both;
    switch (Need) {
        case TKeyNeed::Public:
            return TKeyFileKind::Public;
        case TKeyNeed::Private:
            return TKeyFileKind::Private;
        case TKeyNeed::Any:
            break;
    }
    return Own.value_or(TKeyFileKind::Both);
}

}  // namespace

TCliKey LoadCliKey(const QString& Path, TKeyNeed Need, const QString& PassphraseFile) {
    TCliKey Key;
    Key.Kind = KindFor(DetectKeyFileKind(Path), Need);
    std::optional<TLoadedKey> Loaded;
    try {
        Loaded = LoadKey(Path, Key.Kind, CliPassphrasePrompt(Path, PassphraseFile));
    } catch (const EKeyFileRefused& Refused) {
        throw ECliFailure(KeyRefusalTextOf(CliText, Path, Key.Kind, Refused));
    } catch (const EStringListError& Error) {
        throw ECliFailure(CliText("$KeyFileRefused").arg(Path, QString::fromUtf8(Error.what())));
    } catch (const EFOpenError&) {
        throw ECliFailure(CliErrorText(std::current_exception()));
    }
    if (!Loaded)
        throw ECliFailure(CliText("$KeyFileRefused").arg(Path, CliText("$CliNoPassphrase")));
    Key.Numbers = std::move(*Loaded);
    return Key;
}

void AddPassphraseFileOption(TCliParser& Parser) {
    Parser.Add(QCommandLineOption(QStringLiteral("passphrase-file"),
                                  QStringLiteral("Read an encrypted key's passphrase from FILE."),
                                  QStringLiteral("FILE")));
}
