#include "CliSave.h"

#include "CliCommon.h"
#include "KeyTexts.h"

void SaveCliKey(const QString& Path, TKeyFileKind Kind, const TKeySetValues& Values) {
    try {
        SaveKeySet(Path, Kind, Values);
    } catch (const EKeySaveRefused& Refused) {
        throw ECliFailure(KeySaveRefusalTextOf(CliText, Path, Refused));
    }
}

QString KeyFormatName(const QString& Path) {
    switch (KeyFileFormatOf(Path)) {
        case TKeyFileFormat::Pem:
            return QStringLiteral("pem");
        case TKeyFileFormat::Der:
            return QStringLiteral("der");
        case TKeyFileFormat::Jwk:
            return QStringLiteral("jwk");
        case TKeyFileFormat::Text:
            break;
    }
    return QStringLiteral("text");
}
