// The "Sign and pad" window: signatures of files and texts, padded
// encryption of one block, and the lesson that shows why textbook RSA is not
// used bare. A non-modal window of its own with the main window as parent;
// it works with the key set the main window shows and speaks its language.
#pragma once

#include <QWidget>

class QTabWidget;
class TRSATest;
class TSignPadHost;
class TSignPadSignTab;
class TSignPadCryptTab;
class TSignPadLessonTab;

class TSignPadWindow : public QWidget {
    Q_OBJECT
public:
    explicit TSignPadWindow(TRSATest* Main);

    // Every text in the language the main window installed last.
    void Retranslate();

    QTabWidget* Tabs = nullptr;
    TSignPadSignTab* SignTab = nullptr;
    TSignPadCryptTab* CryptTab = nullptr;
    TSignPadLessonTab* LessonTab = nullptr;

private:
    TSignPadHost* FHost = nullptr;
};

// Shows Main's signature window, made on first use, and brings it to the
// front.
TSignPadWindow* OpenSignPadWindow(TRSATest* Main);
