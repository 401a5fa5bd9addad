// The lesson tab of the signature window: three demonstrations, each with
// textbook RSA beside a padded scheme and a short text saying what it
// shows: the same message encrypted twice, the malleable cipher, and the
// signature forged from two others.
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSignPadHost;

class TSignPadLessonTab : public QWidget {
    Q_OBJECT
public:
    TSignPadLessonTab(TSignPadHost& Host, QWidget* Parent);
    void Retranslate();

    // Runs the three demonstrations with the shown key on Message.
    void RunLesson();

    QLineEdit* Message = nullptr;
    QPushButton* ShowButton = nullptr;
    // Per demonstration (0 repeat, 1 malleability, 2 forgery): what it
    // shows, and the textbook and padded sides.
    QLabel* Explanation[3] = {};
    QPlainTextEdit* Textbook[3] = {};
    QPlainTextEdit* Padded[3] = {};

    // The three computations' outcomes.
    struct TResults;

private:
    // Shows the last results in the installed language.
    void ShowResults();

    TSignPadHost& FHost;
    std::shared_ptr<const TResults> FResults;
    QLabel* FMessageLabel = nullptr;
    QLabel* FTitles[3] = {};
    QLabel* FTextbookTitles[3] = {};
    QLabel* FPaddedTitles[3] = {};
};
