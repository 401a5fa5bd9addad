// The requests that run on worker threads (key generation, encryption and
// decryption) and the path pickers of the file tab. The work itself is in
// work/; this file captures the window's inputs on the UI thread, starts the
// work and shows what it reports.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>

#include "Application.h"
#include "Dialogs.h"
#include "EncodingTasks.h"
#include "ProgressPanel.h"
#include "RSAForm.h"
#include "RequestMessages.h"
#include "TaskControl.h"
#include "Worker.h"

// Key generation: three workers for the two primes and the exponent start,
// then the derivation; ThreadOnTerminate shows the outcome.
void TRSATest::Button4Click() {
    // The number boxes hold whole numbers within their ranges.
    const TKeySizes Sizes{NumberBox1->value(), NumberBox2->value(), NumberBox3->value()};
    EnterBusy();
    FKeyGeneration = TKeyGeneration::Start(WorkingKeyGenerationState(), Sizes, this,
                                           [this](const TKeyGenerationOutcome& Outcome) {
                                               FKeyGeneration.reset();
                                               Guarded([&] { ThreadOnTerminate(Outcome); });
                                           });
}

void TRSATest::Button5Click() { StartEncodingRequest(true); }

void TRSATest::Button6Click() { StartEncodingRequest(false); }

// The encryption or decryption request: busy state, captured inputs of the
// selected tab's task, one worker (ThreadP1) whose outcome goes to
// EncodingThreadOnTerminate. A file task reports its progress to the panel
// and can be cancelled.
void TRSATest::StartEncodingRequest(bool Encrypt) {
    // A file request without a source file or a destination says what is
    // missing instead of doing nothing.
    if (TabControl1->currentIndex() == 1) {
        const QString Missing = MissingFileText(Edit1->text(), Edit2->text());
        if (!Missing.isEmpty()) {
            Dialogs().Show(this, {TMessage::TIcon::Error, Missing, {}, {}});
            return;
        }
    }
    if (!AcceptEncodingRequest(Encrypt)) return;
    FEncrypting = Encrypt;
    EnterBusy();
    EncodingMessage.clear();
    std::function<TEncodingOutcome()> Task;
    const TEncodingKeys Keys{*ValueP1, *ValueP2, *ValueE, *ValueD, *ValueN};
    // Both tasks can be cancelled: the text task while it prepares the
    // private power (primality tests, recovery of the primes).
    FTaskControl = std::make_shared<TTaskControl>();
    if (TabControl1->currentIndex() == 0) {
        const TTextRequest Request{FMemoResult.TextForRequest(Memo1),
                                   (Encrypt ? ComboBox1 : ComboBox3)->currentIndex(),
                                   (Encrypt ? ComboBox2 : ComboBox4)->currentIndex(),
                                   ErrorTooLong->text(), ErrorTextError->text()};
        Task = [Request, Encrypt, Keys, Control = FTaskControl] {
            return RunTextRequest(Request, Encrypt, *ValueM, Keys, Control.get());
        };
    } else {
        TFileRequest Request{Edit1->text(), Edit2->text(), ErrorFileError->text()};
        Request.NotRegularText = ProgressPanel->NotRegularText();
        ProgressPanel->Begin(FTaskControl);
        Task = [Request, Encrypt, Keys, Control = FTaskControl] {
            return RunFileRequest(Request, Encrypt, *ValueM, Keys, *Control);
        };
    }
    // A task that raised, or could not even start, says why in an error box.
    StartWorker<TEncodingOutcome>(
        ThreadP1, this, std::move(Task),
        [this](TWorker* Sender, std::optional<TEncodingOutcome> Outcome) {
            FTaskControl.reset();
            Guarded([&] {
                EncodingThreadOnTerminate(Outcome.value_or(TEncodingOutcome{}));
                if (Sender->Exception())
                    Dialogs().Show(this, ErrorMessageOf(Sender->Exception()));
                else if (Sender->Failed())
                    Dialogs().Error(this, ErrorBoxText(Sender->ErrorText()));
            });
        });
}

// Ends an encryption or decryption request: the result into the memo, the
// busy state left, the task's message shown.
void TRSATest::EncodingThreadOnTerminate(const TEncodingOutcome& Outcome) {
    EncodingMessage = Outcome.Message;
    if (Outcome.Result) FMemoResult.Show(Memo1, *Outcome.Result);
    LeaveBusy();
    if (Outcome.FileDone)
        ProgressPanel->ShowNotice(ProgressPanel->FileDoneFormat().arg(
            QLocale().formattedDataSize(Outcome.FileDone->Bytes),
            TProgressPanel::TimeText(Outcome.FileDone->Milliseconds)));
    if (EncodingMessage.isEmpty()) return;
    // The fixed message, and below it what happened, from the values the
    // task left: ValueM holds the refused value or the unfitted result.
    QString Detail;
    const TLongInteger& Key = FEncrypting ? *ValueE : *ValueD;
    if (EncodingMessage == ErrorTooLong->text())
        Detail = TooBigDetail(*ValueM, *ValueN, Key, FEncrypting);
    else if (EncodingMessage == ErrorFileError->text())
        Detail = FileErrorDetail(*ValueM, *ValueN, Outcome.MisfitBlock.value_or(0), FEncrypting);
    Dialogs().Show(this, {TMessage::TIcon::Error, EncodingMessage, {}, Detail});
}

// Ends a key generation: all six values and the three bit lengths shown, or
// the error that stopped it; the window usable again either way.
void TRSATest::ThreadOnTerminate(const TKeyGenerationOutcome& Outcome) {
    LeaveBusy();
    if (Outcome.Cancelled) return;
    if (!Outcome.Succeeded) {
        Dialogs().Error(this, ErrorBoxText(Outcome.ErrorText));
        return;
    }
    ShowValue(EditP1, *ValueP1);
    ShowValue(EditP2, *ValueP2);
    ShowValue(EditE0, *ValueE0);
    SetKeyOrigin(true, true);
    ShowKeySet();
}

// Picks the source file; cancelling changes nothing.
void TRSATest::EllipsesEditButton1Click() {
    if (const auto Path = ExecuteOpenDialog(AllFilesFilter)) Edit1->setText(*Path);
}

// Picks the destination file (a name without extension gets ".txt");
// cancelling changes nothing.
void TRSATest::EllipsesEditButton2Click() {
    if (const auto Path = ExecuteSaveDialog(AllFilesFilter)) Edit2->setText(*Path);
}
