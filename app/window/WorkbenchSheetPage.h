// The workbench's worksheet page: the whole working (the key set's
// derivation and the steps of the block page) previewed, copied as plain
// text or Markdown, or saved as a PDF to hand out; answers can be left
// blank.
#pragma once

#include <QWidget>
#include <optional>

#include "LatestRun.h"
#include "Worksheet.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;
class TWorkbenchKeyPage;
class TWorkbenchStepsPage;

class TWorkbenchSheetPage : public QWidget {
    Q_OBJECT
public:
    TWorkbenchSheetPage(TWorkbenchKeyPage* KeyPage, TWorkbenchStepsPage* StepsPage,
                        QWidget* Parent = nullptr);

    // The worksheet of the shown key set and block in Format, in the
    // installed language; empty without a key set. Worked out off the UI
    // thread (the decimal text of a long Euclid table takes a while), the
    // window painting meanwhile.
    QString Sheet(TWorksheetFormat Format) const;
    // Asks for a file and writes the worksheet there as a PDF.
    void SavePdf();
    bool Busy() const { return FRun.Running(); }
    void Retranslate();

    QCheckBox* Blank = nullptr;
    QPushButton* CopyText = nullptr;
    QPushButton* CopyMarkdown = nullptr;
    QPushButton* SaveButton = nullptr;
    QLabel* Note = nullptr;
    QTextBrowser* Preview = nullptr;

private:
    void Refresh();
    TWorksheetOptions Options(TWorksheetFormat Format) const;

    TWorkbenchKeyPage* FKeyPage;
    TWorkbenchStepsPage* FStepsPage;
    TLatestRun<QString> FRun{this};
};
