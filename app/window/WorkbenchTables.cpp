#include "WorkbenchTables.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>

namespace {

QTableWidgetItem* Cell(const QString& Text) {
    auto* Item = new QTableWidgetItem(Text);
    Item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    Item->setToolTip(Text.size() > 40 ? Text : QString());
    return Item;
}

}  // namespace

QTableWidget* MakeValueTable(QWidget* Parent, const char* Name, int Columns) {
    auto* Table = new QTableWidget(0, Columns, Parent);
    Table->setObjectName(QLatin1String(Name));
    Table->verticalHeader()->hide();
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setWordWrap(false);
    Table->horizontalHeader()->setStretchLastSection(true);
    // Widths from the first rows: measuring thousands of Euclid rows would
    // hold the window up.
    Table->horizontalHeader()->setResizeContentsPrecision(64);
    QObject::connect(new QShortcut(QKeySequence::Copy, Table), &QShortcut::activated, Table,
                     [Table] { QApplication::clipboard()->setText(SelectedCellsText(Table)); });
    return Table;
}

std::vector<QStringList> ValueRowTexts(
    const std::vector<std::pair<QString, const TLongInteger*>>& Rows) {
    std::vector<QStringList> Texts;
    for (const auto& [Name, Value] : Rows)
        Texts.push_back({Name, QString::fromStdString(Value->ToString10()),
                         QString::fromStdString(Value->ToString16())});
    return Texts;
}

void FillValueRows(QTableWidget* Table,
                   const std::vector<std::pair<QString, const TLongInteger*>>& Rows) {
    FillTextRows(Table, ValueRowTexts(Rows));
}

void FillTextRows(QTableWidget* Table, const std::vector<QStringList>& Rows) {
    Table->setRowCount(static_cast<int>(Rows.size()));
    for (int Row = 0; Row < Table->rowCount(); ++Row) {
        const QStringList& Texts = Rows[static_cast<size_t>(Row)];
        for (int Column = 0; Column < Table->columnCount(); ++Column)
            Table->setItem(Row, Column, Cell(Column < Texts.size() ? Texts[Column] : QString()));
    }
    Table->resizeColumnsToContents();
    // A 4096-bit value would make its column thousands of pixels wide; the
    // tooltip and the copy give it whole.
    for (int Column = 0; Column < Table->columnCount(); ++Column)
        Table->setColumnWidth(Column, std::min(Table->columnWidth(Column), 360));
}
