// The details view of a key set: P1, P2, N, phi(N), lambda(N), E, D, the CRT
// values and the inverses of E, each in hexadecimal and decimal, the key
// check, and the extended Euclid table that gives D; every cell selectable
// and copyable.
#pragma once

#include <QDialog>

#include "KeyCheck.h"
#include "KeyDetails.h"

class QComboBox;
class QTableWidget;

class TDetailsDialog : public QDialog {
    Q_OBJECT
public:
    TDetailsDialog(const TKeyDetails& Details, const TKeyCheck& Check, QWidget* Parent = nullptr);

    // Puts the selected cells of the values table (or, when it has the focus,
    // the Euclid table) on the clipboard: cells by tabs, rows by line breaks.
    void CopySelection();

private:
    void FillEuclid();

    TKeyDetails FDetails;
    QTableWidget* FValues = nullptr;
    QTableWidget* FEuclid = nullptr;
    QComboBox* FEuclidBase = nullptr;
};
