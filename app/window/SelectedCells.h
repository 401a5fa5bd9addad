// The copy of a table's selection, shared by every table that offers Ctrl+C.
#pragma once

#include <QString>

class QTableWidget;

// The selected cells as text: cells by tabs, rows by line breaks, in row
// then column order whatever order they were selected in.
QString SelectedCellsText(const QTableWidget* Table);
