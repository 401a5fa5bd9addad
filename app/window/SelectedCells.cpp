#include "SelectedCells.h"

#include <QStringList>
#include <QTableWidget>
#include <algorithm>

QString SelectedCellsText(const QTableWidget* Table) {
    QList<QTableWidgetItem*> Items = Table->selectedItems();
    std::sort(Items.begin(), Items.end(), [](QTableWidgetItem* A, QTableWidgetItem* B) {
        return A->row() != B->row() ? A->row() < B->row() : A->column() < B->column();
    });
    QStringList Lines, Cells;
    int LastRow = -1;
    for (QTableWidgetItem* Item : Items) {
        if (Item->row() != LastRow && LastRow >= 0) {
            Lines << Cells.join(QLatin1Char('\t'));
            Cells.clear();
        }
        LastRow = Item->row();
        Cells << Item->text();
    }
    if (!Cells.isEmpty()) Lines << Cells.join(QLatin1Char('\t'));
    return Lines.join(QLatin1Char('\n'));
}
