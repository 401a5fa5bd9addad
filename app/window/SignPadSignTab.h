// The signature tab of the signature window: a file or a typed text is signed
// with PKCS#1 v1.5, PSS or the textbook signature into a signature file, or
// checked against one, with the answer and its reason shown in the tab.
#pragma once

#include <QByteArray>
#include <QWidget>
#include <functional>
#include <optional>

#include "SchemeChoice.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TSignPadHost;

class TSignPadSignTab : public QWidget {
    Q_OBJECT
public:
    TSignPadSignTab(TSignPadHost& Host, QWidget* Parent);
    void Retranslate();

    // Signs the chosen message with the shown key into a signature file
    // chosen in a save dialog; the signature is shown in hexadecimal.
    void Sign();
    // Checks the chosen message against a signature file chosen in an open
    // dialog; the answer is shown in VerifyResult.
    void Verify();

    QRadioButton* SourceFile = nullptr;
    QRadioButton* SourceText = nullptr;
    QLineEdit* FileEdit = nullptr;
    QToolButton* FileButton = nullptr;
    QPlainTextEdit* TextEdit = nullptr;
    QComboBox* SchemeBox = nullptr;
    QComboBox* HashBox = nullptr;
    QSpinBox* SaltBox = nullptr;
    QPushButton* SignButton = nullptr;
    QPushButton* VerifyButton = nullptr;
    QPlainTextEdit* SignatureHex = nullptr;
    QLabel* VerifyResult = nullptr;

    // Signature files: raw blocks under any name.
    static inline const QString SignatureFilter =
        QStringLiteral("（*.SIG;*.BIN）|*.SIG;*.BIN|（*.*）|*.*");

private:
    void UpdateControls();
    // The chosen message: a file's path, or a typed text's UTF-8 bytes (with
    // an empty path); nothing (after an error box) when no file is chosen.
    struct TSource {
        QString Path;
        QByteArray Text;
    };
    std::optional<TSource> Source() const;
    TSignatureChoice Choice() const;
    // Shows Text() in VerifyResult, again after each language switch.
    void ShowResult(std::function<QString()> Text);

    TSignPadHost& FHost;
    QLabel* FSchemeLabel = nullptr;
    QLabel* FHashLabel = nullptr;
    QLabel* FSaltLabel = nullptr;
    QLabel* FSignatureLabel = nullptr;
    QLabel* FNote = nullptr;
    std::function<QString()> FResultText;
};
