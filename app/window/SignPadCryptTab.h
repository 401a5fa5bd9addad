// The padded-encryption tab of the signature window: one block encrypted
// with OAEP or PKCS#1 v1.5 under the shown key (the message typed as
// hexadecimal or as text), or a cipher in hexadecimal decrypted; the result
// in hexadecimal, ready to copy.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "SchemeChoice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSignPadHost;

class TSignPadCryptTab : public QWidget {
    Q_OBJECT
public:
    TSignPadCryptTab(TSignPadHost& Host, QWidget* Parent);
    void Retranslate();

    // Encrypts Input (read in the form InputForm names) into Output.
    void Encrypt();
    // Decrypts the hexadecimal cipher in Input into Output.
    void Decrypt();

    QComboBox* PaddingBox = nullptr;
    QComboBox* HashBox = nullptr;
    QLineEdit* LabelEdit = nullptr;
    QComboBox* InputForm = nullptr;
    QPlainTextEdit* Input = nullptr;
    QPushButton* EncryptButton = nullptr;
    QPushButton* DecryptButton = nullptr;
    QPlainTextEdit* Output = nullptr;
    QPushButton* CopyButton = nullptr;
    // Below the output: what the output holds or why there is none.
    QLabel* Status = nullptr;

private:
    void UpdateControls();
    // The chosen padding, or nothing (after an error box) for a label that
    // is no hexadecimal.
    std::optional<TPaddingChoice> Choice() const;
    void RunBlock(bool Encrypting);
    // Shows Text() in Status, again after each language switch.
    void ShowStatus(std::function<QString()> Text);

    TSignPadHost& FHost;
    QLabel* FPaddingLabel = nullptr;
    QLabel* FHashLabel = nullptr;
    QLabel* FLabelLabel = nullptr;
    QLabel* FInputLabel = nullptr;
    QLabel* FOutputLabel = nullptr;
    std::function<QString()> FStatusText;
};
