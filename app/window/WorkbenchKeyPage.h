// The workbench's key page: a key set from the user's own numbers (P, Q and
// E; N, E and D; or N, E and P), each entry checked as it is typed with the
// refusal under it, every number of the key set with D modulo lambda(N) and
// phi(N), the Euclid table that gives D, and "Use this key set".
#pragma once

#include <QWidget>
#include <optional>

#include "KeyFormats.h"
#include "KeyFromNumbers.h"
#include "LatestRun.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class TWorkbenchKeyPage : public QWidget {
    Q_OBJECT
public:
    explicit TWorkbenchKeyPage(QWidget* Parent = nullptr);

    // The key set of the entries, when they make one and it is worked out.
    const TWorkKey* Key() const { return FKey ? &*FKey : nullptr; }
    // Whether D is taken modulo phi(N) rather than lambda(N) for use.
    bool UsePhi() const;
    // Whether the entries are still being checked.
    bool Checking() const { return FRun.Running(); }

    void Retranslate();

    QComboBox* ModeBox = nullptr;
    QLineEdit *EditP = nullptr, *EditQ = nullptr, *EditN = nullptr, *EditE = nullptr,
              *EditD = nullptr;
    // The refusals under each entry, by field (P, Q, N, E, D).
    QLabel* Refusals[5] = {};
    QLabel* Status = nullptr;
    QTableWidget* Values = nullptr;
    QComboBox* EuclidBox = nullptr;  // the table on lambda(N) or on phi(N)
    QTableWidget* Euclid = nullptr;
    QComboBox* UseModulo = nullptr;  // D modulo lambda(N) or phi(N) for use
    QPushButton* UseButton = nullptr;

signals:
    // The key set shown changed (or is gone).
    void KeyChanged();
    // "Use this key set": N, E, D and the primes for the main window.
    void UseKeySet(const TKeyNumbers& Key);

private:
    void ModeChanged();
    void EntriesChanged();
    // A derivation with the texts of its tables, made on the worker: the
    // decimal text of a Euclid table of a 4096-bit key takes longer than a
    // window may stand still.
    struct TShownKey {
        TKeyDerivation Derivation;
        std::vector<QStringList> Values, EuclidLambda, EuclidPhi;
    };
    static TShownKey ShownKeyOf(TKeyDerivation Derivation);
    void ShowDerivation(TShownKey Shown);
    void ShowRefusals();
    void FillEuclid();
    void ShowEuclidNote();

    QLabel* FModeLabel = nullptr;
    QLabel* FNames[5] = {};
    QWidget* FRows[5] = {};
    QLabel* FPresetLabel = nullptr;
    QLabel* FValuesTitle = nullptr;
    QLabel* FEuclidTitle = nullptr;
    QLabel* FEuclidNote = nullptr;
    QLabel* FUseLabel = nullptr;
    std::optional<TWorkKey> FKey;
    std::vector<TNumbersRefusal> FRefusals;
    std::vector<QStringList> FEuclidLambda, FEuclidPhi;
    QString FFailure;  // a failure of the check itself, shown as its text
    TLatestRun<TShownKey> FRun{this};
};
