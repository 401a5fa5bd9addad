#include "WorkbenchKeyPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Lang.h"
#include "WorkbenchTables.h"

namespace {

// The fields in the order of TKeyField.
constexpr const char* FieldNames[] = {"P", "Q", "N", "E", "D"};

// Which fields each mode (the items of the mode box, in the order of
// TKeyEntryKind) asks for.
constexpr bool ModeFields[3][5] = {{true, true, false, true, false},   // P, Q, E
                                   {false, false, true, true, true},   // N, E, D
                                   {true, false, true, true, false}};  // N, E, P

QString Dec(const TLongInteger& V) { return QString::fromStdString(V.ToString10()); }

}  // namespace

TWorkbenchKeyPage::TWorkbenchKeyPage(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("WbKeyPage"));
    auto* Layout = new QVBoxLayout(this);

    auto* ModeRow = new QHBoxLayout;
    FModeLabel = new QLabel(this);
    ModeBox = new QComboBox(this);
    ModeBox->setObjectName(QStringLiteral("WbMode"));
    // Formulas, the same in every language.
    ModeBox->addItems(
        {QStringLiteral("P, Q, E"), QStringLiteral("N, E, D"), QStringLiteral("N, E, P")});
    ModeRow->addWidget(FModeLabel);
    ModeRow->addWidget(ModeBox);
    ModeRow->addStretch(1);
    Layout->addLayout(ModeRow);

    auto* Grid = new QGridLayout;
    QLineEdit** Edits[] = {&EditP, &EditQ, &EditN, &EditE, &EditD};
    for (int F = 0; F < 5; ++F) {
        FRows[F] = new QWidget(this);
        auto* RowLayout = new QGridLayout(FRows[F]);
        RowLayout->setContentsMargins(0, 0, 0, 0);
        FNames[F] = new QLabel(QString::fromLatin1(FieldNames[F]), FRows[F]);
        FNames[F]->setMinimumWidth(24);
        auto* Edit = new QLineEdit(FRows[F]);
        Edit->setObjectName(QStringLiteral("WbEdit") + QLatin1String(FieldNames[F]));
        Edit->setClearButtonEnabled(true);
        *Edits[F] = Edit;
        Refusals[F] = new QLabel(FRows[F]);
        Refusals[F]->setObjectName(QStringLiteral("WbRefusal") + QLatin1String(FieldNames[F]));
        Refusals[F]->setWordWrap(true);
        Refusals[F]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Refusals[F]->setStyleSheet(QStringLiteral("color: #b00020;"));
        Refusals[F]->hide();
        RowLayout->addWidget(FNames[F], 0, 0);
        RowLayout->addWidget(Edit, 0, 1);
        RowLayout->addWidget(Refusals[F], 1, 1);
        RowLayout->setColumnStretch(1, 1);
        if (F == static_cast<int>(TKeyField::E)) {
            auto* Presets = new QHBoxLayout;
            FPresetLabel = new QLabel(FRows[F]);
            Presets->addWidget(FPresetLabel);
            for (int32_t Preset : WorkPresetExponents) {
                auto* Button = new QToolButton(FRows[F]);
                Button->setObjectName(QStringLiteral("WbPresetE%1").arg(Preset));
                Button->setText(QString::number(Preset));
                connect(Button, &QToolButton::clicked, this,
                        [this, Preset] { EditE->setText(QString::number(Preset)); });
                Presets->addWidget(Button);
            }
            RowLayout->addLayout(Presets, 0, 2);
        }
        Grid->addWidget(FRows[F], F, 0);
        connect(Edit, &QLineEdit::textChanged, this, &TWorkbenchKeyPage::EntriesChanged);
    }
    Layout->addLayout(Grid);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("WbKeyStatus"));
    Status->setWordWrap(true);
    Layout->addWidget(Status);

    FValuesTitle = new QLabel(this);
    Layout->addWidget(FValuesTitle);
    Values = MakeValueTable(this, "WbKeyValues", 3);
    Layout->addWidget(Values, 3);

    auto* EuclidRow = new QHBoxLayout;
    FEuclidTitle = new QLabel(this);
    FEuclidTitle->setWordWrap(true);
    EuclidBox = new QComboBox(this);
    EuclidBox->setObjectName(QStringLiteral("WbEuclidModulus"));
    EuclidBox->addItems({QStringLiteral("λ(N)"), QStringLiteral("φ(N)")});
    EuclidRow->addWidget(FEuclidTitle, 1);
    EuclidRow->addWidget(EuclidBox);
    Layout->addLayout(EuclidRow);
    Euclid = MakeValueTable(this, "WbEuclid", 5);
    Layout->addWidget(Euclid, 2);
    FEuclidNote = new QLabel(this);
    FEuclidNote->setWordWrap(true);
    Layout->addWidget(FEuclidNote);

    auto* UseRow = new QHBoxLayout;
    UseRow->addStretch(1);
    FUseLabel = new QLabel(this);
    UseModulo = new QComboBox(this);
    UseModulo->setObjectName(QStringLiteral("WbUseModulo"));
    UseModulo->addItems({QStringLiteral("D mod λ(N)"), QStringLiteral("D mod φ(N)")});
    UseButton = new QPushButton(this);
    UseButton->setObjectName(QStringLiteral("WbUseKeySet"));
    UseButton->setEnabled(false);
    UseRow->addWidget(FUseLabel);
    UseRow->addWidget(UseModulo);
    UseRow->addWidget(UseButton);
    Layout->addLayout(UseRow);

    connect(ModeBox, &QComboBox::currentIndexChanged, this, &TWorkbenchKeyPage::ModeChanged);
    connect(EuclidBox, &QComboBox::currentIndexChanged, this, &TWorkbenchKeyPage::FillEuclid);
    connect(UseButton, &QPushButton::clicked, this, [this] {
        if (FKey) emit UseKeySet(KeyNumbersOf(*FKey, UsePhi()));
    });
    ModeChanged();
}

bool TWorkbenchKeyPage::UsePhi() const { return UseModulo->currentIndex() == 1; }

void TWorkbenchKeyPage::ModeChanged() {
    const int Mode = std::max(0, ModeBox->currentIndex());
    for (int F = 0; F < 5; ++F) FRows[F]->setVisible(ModeFields[Mode][F]);
    EntriesChanged();
}

// Each change starts the check again on a worker: a 4096-bit prime test or
// the recovery of the primes from N, E and D takes longer than a keystroke.
void TWorkbenchKeyPage::EntriesChanged() {
    TKeyEntry Entry;
    Entry.Kind = static_cast<TKeyEntryKind>(std::max(0, ModeBox->currentIndex()));
    Entry.P = EditP->text();
    Entry.Q = EditQ->text();
    Entry.N = EditN->text();
    Entry.E = EditE->text();
    Entry.D = EditD->text();
    FFailure.clear();
    Status->setText(LangText("$BenchChecking"));
    UseButton->setEnabled(false);
    FRun.Start([Entry](const TWorkPoll& Poll) { return ShownKeyOf(DeriveKey(Entry, Poll)); },
               [this](TShownKey Shown) { ShowDerivation(std::move(Shown)); },
               [this](const QString& Text) {
                   FFailure = Text;
                   ShowDerivation({});
               });
}

void TWorkbenchKeyPage::ShowDerivation(TShownKey Shown) {
    FKey = std::move(Shown.Derivation.Key);
    FRefusals = std::move(Shown.Derivation.Refusals);
    FEuclidLambda = std::move(Shown.EuclidLambda);
    FEuclidPhi = std::move(Shown.EuclidPhi);
    ShowRefusals();
    FillTextRows(Values, Shown.Values);
    FillEuclid();
    UseButton->setEnabled(FKey.has_value());
    emit KeyChanged();
}

void TWorkbenchKeyPage::ShowRefusals() {
    QStringList Lines[5];
    const TTextLookup Text = [](const char* Key) { return LangText(Key); };
    // An empty entry is said once, in the status line, rather than under
    // each field the user has not reached yet.
    bool Missing = false;
    for (const TNumbersRefusal& Refusal : FRefusals) {
        if (Refusal.Kind == TNumbersRefusalKind::Missing) {
            Missing = true;
            continue;
        }
        Lines[static_cast<int>(Refusal.Field)] << NumbersRefusalLine(Text, Refusal);
    }
    for (int F = 0; F < 5; ++F) {
        Refusals[F]->setText(Lines[F].join(QLatin1Char('\n')));
        Refusals[F]->setVisible(!Lines[F].isEmpty());
    }
    if (FRun.Running())
        Status->setText(LangText("$BenchChecking"));
    else if (!FFailure.isEmpty())
        Status->setText(FFailure);
    else if (FKey)
        Status->setText(
            LangText(FKey->PrimesRecovered ? "$BenchKeyMadeRecovered" : "$BenchKeyMade"));
    else if (Missing)
        Status->setText(LangText("$BenchKeyMissing"));
    else
        Status->setText(LangText("$BenchKeyRefused"));
}

TWorkbenchKeyPage::TShownKey TWorkbenchKeyPage::ShownKeyOf(TKeyDerivation Derivation) {
    TShownKey Shown;
    if (const auto& Key = Derivation.Key) {
        std::vector<std::pair<QString, const TLongInteger*>> Rows = {
            {QStringLiteral("N = P·Q"), &Key->N},
            {QStringLiteral("P"), &Key->P},
            {QStringLiteral("Q"), &Key->Q},
            {QStringLiteral("φ(N) = (P−1)(Q−1)"), &Key->Phi},
            {QStringLiteral("λ(N) = lcm(P−1, Q−1)"), &Key->Lambda},
            {QStringLiteral("E"), &Key->E},
            {QStringLiteral("D = E⁻¹ mod λ(N)"), &Key->DLambda},
            {QStringLiteral("D = E⁻¹ mod φ(N)"), &Key->DPhi},
            {QStringLiteral("dP = D mod (P−1)"), &Key->Crt.DP},
            {QStringLiteral("dQ = D mod (Q−1)"), &Key->Crt.DQ},
            {QStringLiteral("qInv = Q⁻¹ mod P"), &Key->Crt.QInv}};
        if (Key->DEntered) Rows.insert(Rows.begin() + 6, {QStringLiteral("D"), &*Key->DEntered});
        Shown.Values = ValueRowTexts(Rows);
        auto Texts = [](const std::vector<TEuclidRow>& Table) {
            std::vector<QStringList> Result;
            for (size_t i = 0; i < Table.size(); ++i)
                Result.push_back({QString::number(i), Dec(Table[i].R), Dec(Table[i].Q),
                                  Dec(Table[i].S), Dec(Table[i].T)});
            return Result;
        };
        Shown.EuclidLambda = Texts(Key->EuclidLambda);
        Shown.EuclidPhi = Texts(Key->EuclidPhi);
    }
    Shown.Derivation = std::move(Derivation);
    return Shown;
}

void TWorkbenchKeyPage::FillEuclid() {
    FillTextRows(Euclid, EuclidBox->currentIndex() == 1 ? FEuclidPhi : FEuclidLambda);
    ShowEuclidNote();
}

void TWorkbenchKeyPage::ShowEuclidNote() {
    FEuclidNote->setText(FKey && FKey->EuclidTooLong ? LangText("$BenchEuclidTooLong")
                                                     : LangText("$BenchEuclidNote"));
}

void TWorkbenchKeyPage::Retranslate() {
    FModeLabel->setText(LangText("$BenchModeLabel"));
    FPresetLabel->setText(LangText("$BenchPresets"));
    FValuesTitle->setText(LangText("$BenchKeyValues"));
    FUseLabel->setText(LangText("$BenchUseWith"));
    UseButton->setText(LangText("$UseKeySet"));
    Values->setHorizontalHeaderLabels(
        {LangText("$ValueName"), LangText("$Number10"), LangText("$Number16")});
    Euclid->setHorizontalHeaderLabels({QStringLiteral("i"), QStringLiteral("r"),
                                       QStringLiteral("q"), QStringLiteral("s"),
                                       QStringLiteral("t")});
    FEuclidTitle->setText(LangText("$BenchEuclidTitle"));
    for (QLineEdit* Edit : {EditP, EditQ, EditN, EditE, EditD})
        Edit->setPlaceholderText(LangText("$BenchNumberHint"));
    ShowRefusals();
    ShowEuclidNote();
}
