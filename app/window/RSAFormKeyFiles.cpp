// The six key-file buttons: save or load a public key, a private key or
// both, through the file formats of KeyFiles.h.
#include <QLineEdit>

#include "KeyFiles.h"
#include "RSAForm.h"

// Saves the kind's values: N, then E and/or D, as the kind orders them.
void TRSATest::SaveKeys(TKeyFileKind Kind) {
    const auto Path = ExecuteSaveDialog(KeyFileDialogFilter());
    if (!Path) return;
    std::vector<std::string> Values{ValueN->ToString16()};
    if (Kind != TKeyFileKind::Private) Values.push_back(ValueE->ToString16());
    if (Kind != TKeyFileKind::Public) Values.push_back(ValueD->ToString16());
    WriteKeyFile(*Path, Kind, Values);
}

void TRSATest::LoadKeys(TKeyFileKind Kind) {
    const auto Path = ExecuteOpenDialog(KeyFileDialogFilter());
    if (!Path) return;
    LoadKeysFrom(Kind, *Path);
}

// Loads the kind's values only when the file holds every line they need, then
// refreshes the displays of the loaded values in the kind's order.
void TRSATest::LoadKeysFrom(TKeyFileKind Kind, const QString& Path) {
    const TKeyFileContent Content = ReadKeyFile(Path, Kind);
    if (!Content.Matches) return;

    // Parse into fresh values first, so that nothing changes unless all do.
    std::vector<TLongInteger> Read(Content.Values.size());
    for (size_t i = 0; i < Read.size(); ++i) Read[i].FromString16(Content.Values[i]);
    ValueN->CopyVal(Read[0]);
    switch (Kind) {
        case TKeyFileKind::Public:
            ValueE->CopyVal(Read[1]);
            ShowValue(EditE, *ValueE);
            ShowValue(EditN, *ValueN);
            ShowBitLength(Label8, *ValueE);
            ShowBitLength(Label4, *ValueN);
            break;
        case TKeyFileKind::Private:
            ValueD->CopyVal(Read[1]);
            ShowValue(EditD, *ValueD);
            ShowValue(EditN, *ValueN);
            ShowBitLength(Label9, *ValueD);
            ShowBitLength(Label4, *ValueN);
            break;
        case TKeyFileKind::Both:
            ValueE->CopyVal(Read[1]);
            ValueD->CopyVal(Read[2]);
            ShowKeySet();
            break;
    }
}

void TRSATest::Button1Click() { LoadKeys(TKeyFileKind::Public); }
void TRSATest::Button2Click() { SaveKeys(TKeyFileKind::Public); }
void TRSATest::Button3Click() { LoadKeys(TKeyFileKind::Private); }
void TRSATest::Button7Click() { SaveKeys(TKeyFileKind::Private); }
void TRSATest::Button8Click() { LoadKeys(TKeyFileKind::Both); }
void TRSATest::Button9Click() { SaveKeys(TKeyFileKind::Both); }
