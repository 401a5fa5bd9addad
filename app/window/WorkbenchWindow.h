// The workbench: a window of its own beside the main window for working RSA
// by hand with one's own numbers. Four pages: a key set from one's own
// numbers, one block with every step, text in the forms students use, and
// the worksheet of it all. It follows the main window's language and hands
// a finished key set to it.
#pragma once

#include <QKeySequence>
#include <QWidget>

class QTabWidget;
class TRSATest;
class TWorkbenchKeyPage;
class TWorkbenchStepsPage;
class TWorkbenchTextPage;
class TWorkbenchSheetPage;

class TWorkbenchWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QKeySequence Shortcut{Qt::CTRL | Qt::SHIFT | Qt::Key_W};

    // The one workbench of Main: shown and raised, created on first use.
    static TWorkbenchWindow* Open(TRSATest* Main);

    explicit TWorkbenchWindow(TRSATest* Main);

    // Every text again in the language the main window installed last.
    void Retranslate();

    QTabWidget* Tabs = nullptr;
    TWorkbenchKeyPage* KeyPage = nullptr;
    TWorkbenchStepsPage* StepsPage = nullptr;
    TWorkbenchTextPage* TextPage = nullptr;
    TWorkbenchSheetPage* SheetPage = nullptr;

private:
    TRSATest* FMain;
};
