#include "KeySave.h"

#include "WholeFile.h"

void SaveKeySet(const QString& Path, TKeyFileKind Kind, const TKeySetValues& Values) {
    const TKeyFileFormat Format = KeyFileFormatOf(Path);
    if (Format == TKeyFileFormat::Text) {
        std::vector<std::string> Lines{Values.N.ToString16()};
        if (Kind != TKeyFileKind::Private) Lines.push_back(Values.E.ToString16());
        if (Kind != TKeyFileKind::Public) Lines.push_back(Values.D.ToString16());
        WriteKeyFile(Path, Kind, Lines);
        return;
    }
    const TStandardFormat Standard = Format == TKeyFileFormat::Pem   ? TStandardFormat::Pem
                                     : Format == TKeyFileFormat::Der ? TStandardFormat::Der
                                                                     : TStandardFormat::Jwk;
    const QByteArray Bytes = StandardKeyFileBytes(Standard, Kind, Values);
    WriteWholeFile(Path, Bytes, Kind == TKeyFileKind::Public ? NewFileMode() : mode_t{0600});
}
