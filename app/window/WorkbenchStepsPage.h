// The workbench's block page: one number m (typed, or a text read in one of
// the text forms) worked through every step with the key page's key set:
// c = m^E mod N as a square-and-multiply table under its summary, the
// decryption by the plain power and by the primes, the check that both give
// m, and the textbook signature with its verification, a sentence under
// each step.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "LatestRun.h"
#include "PowerSteps.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TWorkbenchKeyPage;

class TWorkbenchStepsPage : public QWidget {
    Q_OBJECT
public:
    TWorkbenchStepsPage(TWorkbenchKeyPage* KeyPage, QWidget* Parent = nullptr);

    // The working shown, when the input and the key set make one.
    const std::optional<TBlockWorking>& Working() const { return FWorking; }
    // Whether the working of the newest input is still to come.
    bool Busy() const { return FRun.Running(); }

    void Retranslate();

    QComboBox* InputForm = nullptr;  // a number, or a text in one of the three forms
    QLineEdit* Input = nullptr;
    QLabel* InputNote = nullptr;  // the number read, or why there is none
    // The steps, in order: encryption, plain decryption, signature and
    // verification as power tables; the decryption by the primes as values.
    QTableWidget* EncryptTable = nullptr;
    QTableWidget* DecryptTable = nullptr;
    QTableWidget* PrimesTable = nullptr;
    QTableWidget* SignTable = nullptr;
    QTableWidget* VerifyTable = nullptr;
    QLabel* Check = nullptr;  // both decryptions give m; the signature holds

signals:
    void WorkingChanged();

private:
    struct TSection {
        QLabel* Title = nullptr;
        QLabel* Summary = nullptr;
        QTableWidget* Table = nullptr;
        QLabel* Sentence = nullptr;
    };
    void InputChanged();
    void ShowWorking();
    void ShowPower(const TSection& Section, const TPowerSteps* Steps);

    TWorkbenchKeyPage* FKeyPage;
    QLabel* FInputLabel = nullptr;
    TSection FSections[5];
    std::optional<TBlockWorking> FWorking;
    // Why the input gives no block, in the language installed when shown.
    std::function<QString()> FRefusal;
    TLatestRun<TBlockWorking> FRun{this};
};
