// The six key-file buttons: save or load a public key, a private key or
// both, in the program's text formats (KeyFiles.h) or a standard encoding
// (KeyImport.h, KeyExport.h).
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <future>

#include "Dialogs.h"
#include "KeyExport.h"
#include "KeyImport.h"
#include "KeyMessages.h"
#include "Lang.h"
#include "KeySave.h"
#include "RSAForm.h"
#include "Worker.h"

// Saves the kind's values: N, then E and/or D, as the kind orders them; a
// name ending in .pem, .der, .jwk or .json gets that standard encoding.
void TRSATest::SaveKeys(TKeyFileKind Kind) {
    // Without a key the file would hold zeros only: ask first.
    if (ValueN->IsZero() && !Dialogs().Question(this, LangText("$SaveNoKey"))) return;
    const auto Path = ExecuteSaveDialog(KeyFileDialogFilter(true));
    if (!Path) return;
    TKeySetValues Values{*ValueN, *ValueE, *ValueD, std::nullopt, std::nullopt};
    if (!EditP1->text().isEmpty() && !EditP2->text().isEmpty()) {
        Values.P1 = *ValueP1;
        Values.P2 = *ValueP2;
    }
    try {
        SaveKeySet(*Path, Kind, Values);
    } catch (const EKeySaveRefused& Refused) {
        Dialogs().Error(this, KeySaveRefusalText(*Path, Refused));
    }
}

// Asks for a key file, then loads it as LoadKeysFrom does.
void TRSATest::LoadKeys(TKeyFileKind Kind) {
    const auto Path = ExecuteOpenDialog(KeyFileDialogFilter(false));
    if (!Path) return;
    LoadKeysFrom(Kind, *Path);
}

// Loads the kind's values only when the file holds a whole key of a
// supported kind, then refreshes the displays of the loaded values in the
// kind's order; primes that a standard private key carries become P1 and P2.
void TRSATest::LoadKeysFrom(TKeyFileKind Kind, const QString& Path) {
    // The prompt is asked on the UI thread; the worker waits for the answer
    // (a window gone meanwhile breaks the promise, which ends the load).
    const TPassphrasePrompt Ask = [this, Path]() -> std::optional<QByteArray> {
        auto Answer = std::make_shared<std::promise<std::optional<QByteArray>>>();
        std::future<std::optional<QByteArray>> Future = Answer->get_future();
        // Only the prompt holds the promise: dropped unrun, it breaks it.
        auto Prompt = [this, Path, Answer = std::move(Answer)] {
            try {
                std::optional<QByteArray> Result;
                if (const auto Text = Dialogs().Passphrase(this, PassphrasePromptText(Path)))
                    Result = Text->toUtf8();
                Answer->set_value(std::move(Result));
            } catch (...) {
                Answer->set_exception(std::current_exception());
            }
        };
        if (QThread::currentThread() == thread())
            Prompt();
        else
            QMetaObject::invokeMethod(this, std::move(Prompt), Qt::QueuedConnection);
        return Future.get();
    };
    std::optional<TLoadedKey> Key;
    try {
        // The decoding of an encrypted key (its key derivation) may take
        // seconds: it runs on a worker while the window shows it is busy.
        EnterBusy();
        struct TLeave {
            TRSATest* Window;
            ~TLeave() { Window->LeaveBusy(); }
        } Leave{this};
        Key = RunOffUiThread<std::optional<TLoadedKey>>(
            [Path, Kind, Ask] { return LoadKey(Path, Kind, Ask); });
    } catch (const EKeyFileRefused& Refused) {
        Dialogs().Error(this, KeyRefusalText(Path, Kind, Refused));
        return;
    }
    if (!Key) return;
    ShowLoadedKey(Kind, *Key);
    // The reader drops primes that do not belong to N; say so.
    if (Key->PrimesDropped) Dialogs().Information(this, KeyLoadNoteText(*Key));
}

void TRSATest::UseKeySet(const TKeyNumbers& Key) { ShowLoadedKey(TKeyFileKind::Both, Key); }

void TRSATest::ShowLoadedKey(TKeyFileKind Kind, const TKeyNumbers& Key) {
    // A value the load leaves in place stays with the N it was shown with.
    const bool SameN = ValueN->Equal(Key.N) && ValueN->Symb() == Key.N.Symb();
    SetKeyOrigin(Kind != TKeyFileKind::Private || (SameN && FEWithN),
                 Kind != TKeyFileKind::Public || (SameN && FDWithN));
    ValueN->CopyVal(Key.N);
    switch (Kind) {
        case TKeyFileKind::Public:
            ValueE->CopyVal(*Key.E);
            ShowValue(EditE, *ValueE);
            ShowValue(EditN, *ValueN);
            ShowBitLength(Label8, *ValueE);
            ShowBitLength(Label4, *ValueN);
            break;
        case TKeyFileKind::Private:
            ValueD->CopyVal(*Key.D);
            ShowValue(EditD, *ValueD);
            ShowValue(EditN, *ValueN);
            ShowBitLength(Label9, *ValueD);
            ShowBitLength(Label4, *ValueN);
            break;
        case TKeyFileKind::Both:
            ValueE->CopyVal(*Key.E);
            ValueD->CopyVal(*Key.D);
            ShowKeySet();
            break;
    }
    if (Key.P && Key.Q) {
        ValueP1->CopyVal(*Key.P);
        ValueP2->CopyVal(*Key.Q);
        ShowValue(EditP1, *ValueP1);
        ShowValue(EditP2, *ValueP2);
        // The size boxes show the primes' bit lengths where their range allows.
        NumberBox1->setValue(ValueP1->Digit());
        NumberBox2->setValue(ValueP2->Digit());
    }
}

void TRSATest::Button1Click() { LoadKeys(TKeyFileKind::Public); }
void TRSATest::Button2Click() { SaveKeys(TKeyFileKind::Public); }
void TRSATest::Button3Click() { LoadKeys(TKeyFileKind::Private); }
void TRSATest::Button7Click() { SaveKeys(TKeyFileKind::Private); }
void TRSATest::Button8Click() { LoadKeys(TKeyFileKind::Both); }
void TRSATest::Button9Click() { SaveKeys(TKeyFileKind::Both); }
