// The read-only tables of the workbench: every cell selectable, Ctrl+C
// copies the selection (cells by tabs, rows by line breaks), long values
// shown whole in their tooltip.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "Long.h"
#include "SelectedCells.h"

class QTableWidget;
class QWidget;

// A table of Columns columns named Name, without row numbers.
QTableWidget* MakeValueTable(QWidget* Parent, const char* Name, int Columns);
// Rows of a name and a value as texts: the name, the value in decimal and
// in hexadecimal. Safe on any thread (no widget), for long values a worker
// makes before the window shows them.
std::vector<QStringList> ValueRowTexts(
    const std::vector<std::pair<QString, const TLongInteger*>>& Rows);
// Rows of a name and a value, the value in decimal and hexadecimal.
void FillValueRows(QTableWidget* Table,
                   const std::vector<std::pair<QString, const TLongInteger*>>& Rows);
// Rows of ready texts, one cell per entry.
void FillTextRows(QTableWidget* Table, const std::vector<QStringList>& Rows);
