#include "DetailsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "KeyMessages.h"
#include "Lang.h"
#include "SelectedCells.h"

namespace {

QTableWidgetItem* Cell(const QString& Text) {
    auto* Item = new QTableWidgetItem(Text);
    Item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    Item->setToolTip(Text.size() > 40 ? Text : QString());
    return Item;
}

QString Hex(const TLongInteger& V) { return QString::fromStdString(V.ToString16()); }
QString Dec(const TLongInteger& V) { return QString::fromStdString(V.ToString10()); }

QLabel* WrappedLabel(const QString& Text, QWidget* Parent) {
    auto* Label = new QLabel(Text, Parent);
    Label->setWordWrap(true);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return Label;
}

QTableWidget* MakeTable(QWidget* Parent, const char* Name, const QStringList& Headers) {
    auto* Table = new QTableWidget(0, static_cast<int>(Headers.size()), Parent);
    Table->setObjectName(QLatin1String(Name));
    Table->setHorizontalHeaderLabels(Headers);
    Table->verticalHeader()->hide();
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setWordWrap(false);
    Table->horizontalHeader()->setStretchLastSection(true);
    return Table;
}

}  // namespace

TDetailsDialog::TDetailsDialog(const TKeyDetails& Details, const TKeyCheck& Check, QWidget* Parent)
    : QDialog(Parent), FDetails(Details) {
    setObjectName(QStringLiteral("DetailsDialog"));
    setWindowTitle(LangText("$DetailsTitle"));
    auto* Layout = new QVBoxLayout(this);

    // What the check found, primes left from an earlier N, and what was
    // left out to keep the work bounded (the same reason only once).
    QStringList Notes{KeyCheckText(Check)};
    if (FDetails.PrimesEarlier) Notes << PrimesEarlierText();
    Notes << DetailsLimitText(FDetails).split(QLatin1Char('\n'));
    Notes.removeAll(QString());
    Notes.removeDuplicates();
    if (!Notes.isEmpty()) {
        auto* Label = WrappedLabel(Notes.join(QLatin1Char('\n')), this);
        Label->setObjectName(QStringLiteral("DetailsNotes"));
        Layout->addWidget(Label);
    }

    FValues = MakeTable(this, "DetailsValues",
                        {LangText("$ValueName"), LangText("$Number16"), LangText("$Number10")});
    std::vector<std::pair<QString, const TLongInteger*>> Rows;
    auto Add = [&](const char* Name, const std::optional<TLongInteger>& V) {
        if (V) Rows.emplace_back(QString::fromUtf8(Name), &*V);
    };
    Add("P1", FDetails.P1);
    Add("P2", FDetails.P2);
    // Above the bound not even N's decimal text is worked out.
    if (!FDetails.ModulusTooLarge) Rows.emplace_back(QStringLiteral("N"), &FDetails.N);
    Add("φ(N)", FDetails.Phi);
    Add("λ(N)", FDetails.Lambda);
    Add("E", FDetails.E);
    Add("D", FDetails.D);
    if (FDetails.Crt) {
        Rows.emplace_back(QStringLiteral("D mod (P1 − 1)"), &FDetails.Crt->DP);
        Rows.emplace_back(QStringLiteral("D mod (P2 − 1)"), &FDetails.Crt->DQ);
        Rows.emplace_back(QStringLiteral("P2⁻¹ mod P1"), &FDetails.Crt->QInv);
    }
    Add("E⁻¹ mod λ(N)", FDetails.DLambda);
    Add("E⁻¹ mod φ(N)", FDetails.DPhi);
    FValues->setRowCount(static_cast<int>(Rows.size()));
    for (int i = 0; i < FValues->rowCount(); ++i) {
        FValues->setItem(i, 0, Cell(Rows[i].first));
        FValues->setItem(i, 1, Cell(Hex(*Rows[i].second)));
        FValues->setItem(i, 2, Cell(Dec(*Rows[i].second)));
    }
    FValues->setColumnWidth(0, 130);
    FValues->setColumnWidth(1, 380);
    Layout->addWidget(FValues, 3);

    if (!FDetails.P1 && !FDetails.ModulusTooLarge)
        Layout->addWidget(WrappedLabel(LangText("$PrimesUnknown"), this));
    else if (FDetails.PrimesRecovered)
        Layout->addWidget(WrappedLabel(LangText("$PrimesRecovered"), this));

    if (!FDetails.Euclid.empty()) {
        auto* Header = new QHBoxLayout;
        Header->addWidget(WrappedLabel(LangText("$EuclidTitle"), this), 1);
        FEuclidBase = new QComboBox(this);
        FEuclidBase->setObjectName(QStringLiteral("DetailsEuclidBase"));
        FEuclidBase->addItems({LangText("$Number10"), LangText("$Number16")});
        Header->addWidget(FEuclidBase);
        Layout->addLayout(Header);
        FEuclid = MakeTable(this, "DetailsEuclid",
                            {QStringLiteral("i"), QStringLiteral("r"), QStringLiteral("q"),
                             QStringLiteral("s"), QStringLiteral("t")});
        FillEuclid();
        const int Widths[] = {40, 260, 140, 260};
        for (int i = 0; i < 4; ++i) FEuclid->setColumnWidth(i, Widths[i]);
        connect(FEuclidBase, &QComboBox::currentIndexChanged, this, [this] { FillEuclid(); });
        Layout->addWidget(FEuclid, 2);
        Layout->addWidget(WrappedLabel(LangText("$DetailsNote"), this));
    }

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    auto* Copy = new QPushButton(LangText("$Copy"), this);
    Copy->setObjectName(QStringLiteral("DetailsCopy"));
    auto* Close = new QPushButton(LangText("$Close"), this);
    Close->setObjectName(QStringLiteral("DetailsClose"));
    Buttons->addWidget(Copy);
    Buttons->addWidget(Close);
    Layout->addLayout(Buttons);
    connect(Copy, &QPushButton::clicked, this, &TDetailsDialog::CopySelection);
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    for (QTableWidget* Table : {FValues, FEuclid})
        if (Table)
            connect(new QShortcut(QKeySequence::Copy, Table), &QShortcut::activated, this,
                    &TDetailsDialog::CopySelection);
    FValues->setCurrentCell(0, 1);
    resize(960, 640);
}

void TDetailsDialog::FillEuclid() {
    const bool Decimal = FEuclidBase->currentIndex() == 0;
    FEuclid->setRowCount(static_cast<int>(FDetails.Euclid.size()));
    for (int i = 0; i < FEuclid->rowCount(); ++i) {
        const TEuclidRow& Row = FDetails.Euclid[static_cast<size_t>(i)];
        FEuclid->setItem(i, 0, Cell(QString::number(i)));
        int Column = 1;
        for (const TLongInteger* V : {&Row.R, &Row.Q, &Row.S, &Row.T})
            FEuclid->setItem(i, Column++, Cell(Decimal ? Dec(*V) : Hex(*V)));
    }
}

void TDetailsDialog::CopySelection() {
    const QTableWidget* Table = FEuclid && FEuclid->hasFocus() ? FEuclid : FValues;
    const QString Text = SelectedCellsText(Table);
    if (!Text.isEmpty()) QApplication::clipboard()->setText(Text);
}
