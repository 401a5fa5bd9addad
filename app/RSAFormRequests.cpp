// The requests that run on worker threads (key generation, encryption and
// decryption) and the path pickers of the file tab. The work itself is in
// TextTask, FileTask and KeyGeneration; this file captures the window's
// inputs on the UI thread, starts the workers and shows their results.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <memory>
#include <optional>

#include "Application.h"
#include "BusyIndicator.h"
#include "Dialogs.h"
#include "EllipsisEdit.h"
#include "FileTask.h"
#include "KeyGeneration.h"
#include "Prime.h"
#include "RSAForm.h"
#include "ScaledLayout.h"
#include "TextTask.h"
#include "Worker.h"

namespace {

// The result text of the last text request as its exact code units, and the
// memo text it was shown as. A memo cannot show every code unit (U+0000,
// unpaired surrogates, a lone CR) as it came; while the memo still shows what
// it was given, the next request reads these code units instead, so that a
// text-form result decrypts to the text it came from.
struct TShownResult {
    QPointer<QPlainTextEdit> Memo;
    QString CodeUnits;
    QString Shown;
};
TShownResult ShownResult;

// The result of the encryption or decryption task that has just ended,
// handed from its worker to EncodingThreadOnTerminate.
std::optional<QString> EncodingResult;

// Key generation: the bookkeeping of the running generation and the size of
// the second prime, kept for drawing it again (UI thread only).
TKeyGenerationRound GenerationRound;
int32_t GenerationBits2 = 0;

// The memo's text as the user sees it, lines joined by CR LF. The document
// separates paragraphs by U+2029 and keeps U+2028 for a line break inside
// one; both are line breaks of the memo.
QString MemoLines(const QPlainTextEdit* Memo) {
    QString Text = Memo->document()->toRawText();
    Text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    Text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return Text;
}

QString MemoTextForRequest(const QPlainTextEdit* Memo) {
    const QString Text = MemoLines(Memo);
    if (ShownResult.Memo == Memo && Text == ShownResult.Shown) return ShownResult.CodeUnits;
    return Text;
}

// Shows a result in the memo, CR LF as a line break, and keeps its code
// units for the next request.
void ShowMemoResult(QPlainTextEdit* Memo, const QString& Result) {
    QString Display = Result;
    Display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo->setPlainText(Display);
    ShownResult = {Memo, Result, MemoLines(Memo)};
}

// The encryption (Button5Click) or decryption (Button6Click) request: busy
// state, captured inputs of the selected tab's task, one worker whose
// completion handler is EncodingThreadOnTerminate.
void StartEncodingRequest(TRSATest* Form, bool Encrypt) {
    Form->EnterBusy();
    EncodingMessage.clear();
    EncodingResult.reset();
    auto Result = std::make_shared<std::optional<QString>>();
    TWorker::TTask Task;
    if (Form->TabControl1->currentIndex() == 0) {
        const TTextRequest Request{MemoTextForRequest(Form->Memo1),
                                   (Encrypt ? Form->ComboBox1 : Form->ComboBox3)->currentIndex(),
                                   (Encrypt ? Form->ComboBox2 : Form->ComboBox4)->currentIndex(),
                                   Form->ErrorTooLong->text(), Form->ErrorTextError->text()};
        Task = [Request, Result, Encrypt] {
            *Result =
                TextTask(Request, *ValueM, Encrypt ? *ValueE : *ValueD, *ValueN, EncodingMessage);
        };
    } else {
        const TFileRequest Request{Form->Edit1->text(), Form->Edit2->text(),
                                   Form->ErrorFileError->text()};
        Task = [Request, Encrypt] {
            if (Encrypt)
                EncryptFileTask(Request, *ValueM, *ValueE, *ValueN, EncodingMessage);
            else
                DecryptFileTask(Request, *ValueM, *ValueD, *ValueN, EncodingMessage);
        };
    }
    TWorker* Worker = TWorker::Create(std::move(Task));
    ThreadP1 = Worker;
    Worker->SetOnTerminate(Form, [Form, Result](TWorker*) {
        EncodingResult = std::move(*Result);
        Guarded([Form] { Form->EncodingThreadOnTerminate(); });
    });
    Worker->Start();
}

}  // namespace

// Key generation: three workers for the two primes and the exponent start;
// the completion handler that finds all three values ready derives the keys.
void TRSATest::Button4Click() {
    // The number boxes hold whole numbers within their ranges.
    const int32_t B1 = NumberBox1->value();
    const int32_t B2 = NumberBox2->value();
    const int32_t B3 = NumberBox3->value();
    Back->setEnabled(false);
    P1Ready.store(false);
    P2Ready.store(false);
    E0Ready.store(false);
    AniIndicator->setEnabled(true);
    AniIndicator->show();
    GenerationRound.Begin();
    GenerationBits2 = B2;
    ThreadP1 = TWorker::Create([B1] { PrimeTask(B1, SmallPrimeTable, ValueP1, P1Ready); });
    ThreadP2 = TWorker::Create([B2] { PrimeTask(B2, SmallPrimeTable, ValueP2, P2Ready); });
    ThreadE0 = TWorker::Create([B3] { ExponentStartTask(B3, *ValueE0, E0Ready); });
    for (TWorker* Worker : {ThreadP1, ThreadP2, ThreadE0})
        Worker->SetOnTerminate(this, [this](TWorker* Sender) {
            GenerationRound.WorkerFinished(Sender->Failed(), Sender->ErrorText());
            Guarded([this] { ThreadOnTerminate(); });
        });
    ThreadP1->Start();
    ThreadP2->Start();
    ThreadE0->Start();
}

void TRSATest::Button5Click() { StartEncodingRequest(this, true); }

void TRSATest::Button6Click() { StartEncodingRequest(this, false); }

// Ends an encryption or decryption request: the result into the memo, the
// busy state left, the task's message shown.
void TRSATest::EncodingThreadOnTerminate(QObject*) {
    if (EncodingResult) ShowMemoResult(Memo1, *EncodingResult);
    EncodingResult.reset();
    LeaveBusy();
    if (!EncodingMessage.isEmpty()) Dialogs().Information(this, EncodingMessage);
}

// After each key generation worker. Only the handler that finds all three
// values ready derives the keys, shows all six values and leaves the busy
// state; when a worker ended by an error, the last handler of the round
// leaves the busy state and shows that error instead, deriving nothing.
void TRSATest::ThreadOnTerminate(QObject*) {
    if (AllReady(P1Ready, P2Ready, E0Ready)) {
        // The window is usable again even if the derivation raises (the
        // application's error handling shows the error then).
        struct TEndGeneration {
            TRSATest* Form;
            ~TEndGeneration() {
                Form->LeaveBusy();
                P1Ready.store(false);
                P2Ready.store(false);
                E0Ready.store(false);
            }
        };
        const TEndGeneration End{this};
        MakeSecondPrimeDiffer(GenerationBits2, SmallPrimeTable, *ValueP1, ValueP2);
        ShowValue(EditP1, *ValueP1);
        ShowValue(EditP2, *ValueP2);
        ShowValue(EditE0, *ValueE0);
        CalculateKeys(*ValueP1, *ValueP2, *ValueE0, *ValueE, *ValueD, *ValueN);
        ShowKeySet();
        return;
    }
    if (GenerationRound.Ended() && GenerationRound.Failed()) {
        LeaveBusy();
        P1Ready.store(false);
        P2Ready.store(false);
        E0Ready.store(false);
        Dialogs().Error(this, ErrorBoxText(GenerationRound.ErrorText()));
    }
}

// Picks the source file; cancelling changes nothing.
void TRSATest::EllipsesEditButton1Click() {
    if (const auto Path = ExecuteOpenDialog(QStringLiteral("（*.*）|*.*"))) Edit1->setText(*Path);
}

// Picks the destination file (a name without extension gets ".txt");
// cancelling changes nothing.
void TRSATest::EllipsesEditButton2Click() {
    if (const auto Path = ExecuteSaveDialog(QStringLiteral("（*.*）|*.*"))) Edit2->setText(*Path);
}
