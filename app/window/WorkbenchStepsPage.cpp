#include "WorkbenchStepsPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "KeyFromNumbers.h"
#include "Lang.h"
#include "TextBlocks.h"
#include "WorkbenchKeyPage.h"
#include "WorkbenchTables.h"

namespace {

QString Dec(const TLongInteger& V) { return QString::fromStdString(V.ToString10()); }

QLabel* Wrapped(QWidget* Parent) {
    auto* Label = new QLabel(Parent);
    Label->setWordWrap(true);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return Label;
}

// The titles of the steps, in the order of TStepSentence.
constexpr const char* StepTitles[] = {"$WbSheetEncrypt", "$WbSheetDecrypt", "$WbSheetCrt",
                                      "$WbSheetSign", "$WbSheetVerify"};

}  // namespace

TWorkbenchStepsPage::TWorkbenchStepsPage(TWorkbenchKeyPage* KeyPage, QWidget* Parent)
    : QWidget(Parent), FKeyPage(KeyPage) {
    setObjectName(QStringLiteral("WbStepsPage"));
    auto* Outer = new QVBoxLayout(this);
    auto* InputRow = new QHBoxLayout;
    FInputLabel = new QLabel(this);
    InputForm = new QComboBox(this);
    InputForm->setObjectName(QStringLiteral("WbStepsForm"));
    InputForm->addItems({QString(), QString(), QString(), QString()});
    Input = new QLineEdit(this);
    Input->setObjectName(QStringLiteral("WbStepsInput"));
    Input->setClearButtonEnabled(true);
    InputRow->addWidget(FInputLabel);
    InputRow->addWidget(InputForm);
    InputRow->addWidget(Input, 1);
    Outer->addLayout(InputRow);
    InputNote = Wrapped(this);
    InputNote->setObjectName(QStringLiteral("WbStepsNote"));
    Outer->addWidget(InputNote);

    // The steps one under the other, scrolled as a whole.
    auto* Scroll = new QScrollArea(this);
    Scroll->setWidgetResizable(true);
    auto* Body = new QWidget(Scroll);
    auto* Layout = new QVBoxLayout(Body);
    const char* const Names[] = {"WbEncrypt", "WbDecrypt", "WbPrimes", "WbSign", "WbVerify"};
    QTableWidget** Tables[] = {&EncryptTable, &DecryptTable, &PrimesTable, &SignTable,
                               &VerifyTable};
    for (int i = 0; i < 5; ++i) {
        TSection& S = FSections[i];
        S.Title = Wrapped(Body);
        S.Title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        S.Summary = Wrapped(Body);
        S.Summary->setObjectName(QLatin1String(Names[i]) + QStringLiteral("Summary"));
        S.Table = MakeValueTable(Body, Names[i], i == 2 ? 3 : 5);
        S.Table->setMinimumHeight(150);
        S.Sentence = Wrapped(Body);
        S.Sentence->setObjectName(QLatin1String(Names[i]) + QStringLiteral("Sentence"));
        *Tables[i] = S.Table;
        Layout->addWidget(S.Title);
        Layout->addWidget(S.Summary);
        Layout->addWidget(S.Table);
        Layout->addWidget(S.Sentence);
        if (i == 2) {
            Check = Wrapped(Body);
            Check->setObjectName(QStringLiteral("WbCheck"));
            Layout->addWidget(Check);
        }
    }
    Scroll->setWidget(Body);
    Outer->addWidget(Scroll, 1);

    connect(Input, &QLineEdit::textChanged, this, &TWorkbenchStepsPage::InputChanged);
    connect(InputForm, &QComboBox::currentIndexChanged, this, &TWorkbenchStepsPage::InputChanged);
    connect(KeyPage, &TWorkbenchKeyPage::KeyChanged, this, &TWorkbenchStepsPage::InputChanged);
    InputChanged();
}

// The number is read on the UI thread (a text of one line is quick); its
// powers, which for a 4096-bit key take a while, run on a worker.
void TWorkbenchStepsPage::InputChanged() {
    FRun.Cancel();
    FWorking.reset();
    FRefusal = {};
    const TWorkKey* Key = FKeyPage->Key();
    std::optional<TLongInteger> M;
    if (!Key) {
        FRefusal = [] { return LangText("$BenchNoKey"); };
    } else if (Input->text().trimmed().isEmpty()) {
        FRefusal = [] { return LangText("$BenchStepsEmpty"); };
    } else if (InputForm->currentIndex() <= 0) {
        M = ReadWorkNumber(Input->text());
        if (!M) FRefusal = [] { return LangText("$BenchNotANumber"); };
    } else {
        TTextRefusal Refusal;
        M = TextToNumber(Input->text(), static_cast<TTextCoding>(InputForm->currentIndex() - 1),
                         &Refusal);
        if (!M)
            FRefusal = [Refusal] { return LangText("$BenchNotAscii").arg(Refusal.Position + 1); };
    }
    if (M && !M->LessThan(Key->N)) {
        FRefusal = [M = Dec(*M), N = Dec(Key->N)] {
            return LangText("$BenchBlockTooLarge").arg(M, N);
        };
        M.reset();
    }
    if (M) {
        FRun.Start([Key = *Key, M = *M](const TWorkPoll&) { return BlockWorkingOf(Key, M); },
                   [this](TBlockWorking Working) {
                       FWorking = std::move(Working);
                       ShowWorking();
                   },
                   [this](const QString& Text) {
                       FRefusal = [Text] { return Text; };
                       ShowWorking();
                   });
    }
    ShowWorking();
}

void TWorkbenchStepsPage::ShowWorking() {
    if (FRefusal)
        InputNote->setText(FRefusal());
    else if (FRun.Running())
        InputNote->setText(LangText("$BenchChecking"));
    else if (FWorking)
        InputNote->setText(QStringLiteral("m = %1").arg(Dec(FWorking->M)));
    const TBlockWorking* W = FWorking ? &*FWorking : nullptr;
    ShowPower(FSections[0], W ? &W->Encrypt : nullptr);
    ShowPower(FSections[1], W ? &W->DecryptPlain : nullptr);
    ShowPower(FSections[3], W ? &W->Sign : nullptr);
    ShowPower(FSections[4], W ? &W->Verify : nullptr);
    std::vector<std::pair<QString, const TLongInteger*>> Rows;
    if (W) {
        const TCrtSteps& S = W->DecryptPrimes;
        Rows = {{QStringLiteral("c"), &S.C},
                {QStringLiteral("c_p = c mod P"), &S.Cp},
                {QStringLiteral("c_q = c mod Q"), &S.Cq},
                {QStringLiteral("m_p = c_p^dP mod P"), &S.Mp},
                {QStringLiteral("m_q = c_q^dQ mod Q"), &S.Mq},
                {QStringLiteral("m_p − m_q"), &S.Difference},
                {QStringLiteral("h = qInv·(m_p − m_q) mod P"), &S.H},
                {QStringLiteral("m = m_q + h·Q"), &S.M}};
    }
    FillValueRows(PrimesTable, Rows);
    QStringList Checks;
    if (W) {
        Checks << LangText(W->BothGiveM ? "$BenchBothGiveM" : "$BenchDecryptMismatch")
                      .arg(Dec(W->DecryptPlain.Result), Dec(W->DecryptPrimes.M));
        Checks << LangText(W->SignatureHolds ? "$BenchSignatureHolds" : "$BenchSignatureFails")
                      .arg(Dec(W->Verify.Result));
    }
    Check->setText(Checks.join(QLatin1Char('\n')));
    for (int i = 0; i < 5; ++i)
        FSections[i].Sentence->setText(W ? LangText(StepSentenceKey(static_cast<TStepSentence>(i)))
                                         : QString());
    FSections[2].Summary->setText(W ? LangText("$BenchPrimesSummary") : QString());
    emit WorkingChanged();
}

void TWorkbenchStepsPage::ShowPower(const TSection& Section, const TPowerSteps* Steps) {
    std::vector<QStringList> Rows;
    QString Summary;
    if (Steps) {
        const QString Bits =
            QString::number(Steps->Exponent.IsZero() ? 0 : Steps->Exponent.Digit());
        Summary = LangText("$BenchPowerSummary")
                      .arg(Bits, QString::number(Steps->Squares),
                           QString::number(Steps->Multiplies), Dec(Steps->Result));
        if (Steps->RowsLeftOut)
            Summary += QLatin1Char(' ') +
                       LangText("$BenchRowsLeftOut").arg(QString::number(Steps->RowsLeftOut));
        for (size_t i = 0; i < Steps->Rows.size(); ++i) {
            const TPowerRow& Row = Steps->Rows[i];
            // The left-out rows lie between the first and the last edge rows.
            if (Steps->RowsLeftOut && i == PowerEdgeRows) Rows.push_back({QStringLiteral("…")});
            Rows.push_back({QString::number(Row.BitIndex),
                            Row.Bit ? QStringLiteral("1") : QStringLiteral("0"), Dec(Row.Square),
                            Row.Multiply ? Dec(*Row.Multiply) : QString(), Dec(Row.Value)});
        }
    }
    Section.Summary->setText(Summary);
    FillTextRows(Section.Table, Rows);
}

void TWorkbenchStepsPage::Retranslate() {
    FInputLabel->setText(LangText("$BenchBlockInput"));
    const char* const Forms[] = {"$BenchFormNumber", "$String", "$BenchFormUtf8",
                                 "$BenchFormAscii"};
    for (int i = 0; i < 4; ++i) InputForm->setItemText(i, LangText(Forms[i]));
    for (int i = 0; i < 5; ++i) {
        FSections[i].Title->setText(LangText(StepTitles[i]));
        if (i != 2)
            FSections[i].Table->setHorizontalHeaderLabels(
                {LangText("$BenchColBitIndex"), LangText("$WbColBit"), LangText("$WbColSquare"),
                 LangText("$WbColMultiply"), LangText("$WbColValue")});
    }
    PrimesTable->setHorizontalHeaderLabels(
        {LangText("$ValueName"), LangText("$Number10"), LangText("$Number16")});
    ShowWorking();
}
