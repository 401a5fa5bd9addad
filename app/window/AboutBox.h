// The About box: the program's name and version, its licence, the libraries
// it uses, and a plain warning about textbook RSA, in the installed language.
#pragma once

#include <QDialog>

#include "Lang.h"

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // Fills the box from List; Version is the program's file version text.
    TAboutBox(const TLangList* List, const QString& Version, QWidget* Parent = nullptr);

    // The body text, rich text in paragraphs.
    QString Body() const;

private:
    QLabel* FBody;
};

// The licence the program is distributed under, as an SPDX identifier.
QString ProgramLicence();
