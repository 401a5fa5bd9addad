// The workbench's text page: plaintext and ciphertext side by side, in one
// of three text forms (the program's own String form, UTF-8 read most
// significant byte first, ASCII codes), split into blocks below N, each
// block listed with its number and cipher value; every part copyable.
#pragma once

#include <QWidget>

#include "LatestRun.h"
#include "TextCipher.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TWorkbenchKeyPage;

class TWorkbenchTextPage : public QWidget {
    Q_OBJECT
public:
    TWorkbenchTextPage(TWorkbenchKeyPage* KeyPage, QWidget* Parent = nullptr);

    // Whether an encryption or decryption is still to come.
    bool Busy() const { return FRun.Running(); }
    void Retranslate();

    QComboBox* Coding = nullptr;
    QPlainTextEdit* Plain = nullptr;
    QPlainTextEdit* Cipher = nullptr;  // one cipher value a line, decimal
    QPushButton* EncryptButton = nullptr;
    QPushButton* DecryptButton = nullptr;
    QPushButton* CopyPlain = nullptr;
    QPushButton* CopyCipher = nullptr;
    QPushButton* CopyBlocks = nullptr;
    QLabel* Note = nullptr;  // the block size, or why there is no result
    QTableWidget* Blocks = nullptr;

private:
    void Start(bool Encrypt);
    void Show(const TTextCipher& Result, bool Encrypt);
    void ShowNote();

    TWorkbenchKeyPage* FKeyPage;
    QLabel* FCodingLabel = nullptr;
    QLabel* FPlainLabel = nullptr;
    QLabel* FCipherLabel = nullptr;
    // The note as a function of the installed language, so a switch
    // rewrites it.
    std::function<QString()> FNote;
    TLatestRun<TTextCipher> FRun{this};
};
