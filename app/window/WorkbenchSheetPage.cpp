#include "WorkbenchSheetPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <string>

#include "Application.h"
#include "Dialogs.h"
#include "Lang.h"
#include "LangTable.h"
#include "WorkbenchKeyPage.h"
#include "WorkbenchStepsPage.h"
#include "WorksheetPdf.h"

namespace {

// The texts of the language installed now, copied on the UI thread for a
// worker: the language may be switched while it runs.
TTextLookup Snapshot() {
    auto Texts = std::make_shared<std::map<std::string, QString>>();
    for (const TLangRow& Row : LangTableRows()) (*Texts)[Row.Key] = LangText(Row.Key);
    return [Texts](const char* Key) {
        auto Found = Texts->find(Key);
        return Found != Texts->end() ? Found->second : QString::fromUtf8(Key);
    };
}

}  // namespace

TWorkbenchSheetPage::TWorkbenchSheetPage(TWorkbenchKeyPage* KeyPage, TWorkbenchStepsPage* StepsPage,
                                         QWidget* Parent)
    : QWidget(Parent), FKeyPage(KeyPage), FStepsPage(StepsPage) {
    setObjectName(QStringLiteral("WbSheetPage"));
    auto* Layout = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Blank = new QCheckBox(this);
    Blank->setObjectName(QStringLiteral("WbBlankAnswers"));
    auto Button = [this](const char* Name) {
        auto* B = new QPushButton(this);
        B->setObjectName(QLatin1String(Name));
        return B;
    };
    CopyText = Button("WbCopyText");
    CopyMarkdown = Button("WbCopyMarkdown");
    SaveButton = Button("WbSavePdf");
    Row->addWidget(Blank);
    Row->addStretch(1);
    Row->addWidget(CopyText);
    Row->addWidget(CopyMarkdown);
    Row->addWidget(SaveButton);
    Layout->addLayout(Row);
    Note = new QLabel(this);
    Note->setObjectName(QStringLiteral("WbSheetNote"));
    Note->setWordWrap(true);
    Layout->addWidget(Note);
    Preview = new QTextBrowser(this);
    Preview->setObjectName(QStringLiteral("WbSheetPreview"));
    Preview->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Layout->addWidget(Preview, 1);

    connect(CopyText, &QPushButton::clicked, this, [this] {
        Guarded([this] { QApplication::clipboard()->setText(Sheet(TWorksheetFormat::PlainText)); });
    });
    connect(CopyMarkdown, &QPushButton::clicked, this, [this] {
        Guarded([this] { QApplication::clipboard()->setText(Sheet(TWorksheetFormat::Markdown)); });
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] { Guarded([this] { SavePdf(); }); });
    connect(Blank, &QCheckBox::toggled, this, &TWorkbenchSheetPage::Refresh);
    connect(KeyPage, &TWorkbenchKeyPage::KeyChanged, this, &TWorkbenchSheetPage::Refresh);
    connect(StepsPage, &TWorkbenchStepsPage::WorkingChanged, this, &TWorkbenchSheetPage::Refresh);
}

TWorksheetOptions TWorkbenchSheetPage::Options(TWorksheetFormat Format) const {
    TWorksheetOptions Result;
    Result.Format = Format;
    Result.BlankAnswers = Blank->isChecked();
    return Result;
}

QString TWorkbenchSheetPage::Sheet(TWorksheetFormat Format) const {
    const TWorkKey* Key = FKeyPage->Key();
    if (!Key) return QString();
    return RunOffUiThread<QString>(
        [Text = Snapshot(), Key = *Key, Block = FStepsPage->Working(), Options = Options(Format)] {
            return WorksheetOf(Text, Key, Block, Options);
        });
}

void TWorkbenchSheetPage::SavePdf() {
    if (!FKeyPage->Key()) {
        Note->setText(LangText("$BenchNoKey"));
        return;
    }
    const auto Path = Dialogs().SaveFile(
        this, LangText("$BenchPdfFilter") + QStringLiteral("|*.PDF"), QStringLiteral("pdf"));
    if (!Path) return;
    SaveWorksheetPdf(*Path, Sheet(TWorksheetFormat::Html), LangText("$WbSheetTitle"));
    Note->setText(LangText("$BenchPdfSaved").arg(QDir::toNativeSeparators(*Path)));
}

// The preview follows every change; only the newest one is shown.
void TWorkbenchSheetPage::Refresh() {
    const TWorkKey* Key = FKeyPage->Key();
    if (!Key) {
        FRun.Cancel();
        Preview->clear();
        return;
    }
    FRun.Start([Text = Snapshot(), Key = *Key, Block = FStepsPage->Working(),
                Options = Options(TWorksheetFormat::Html)](
                   const TWorkPoll&) { return WorksheetOf(Text, Key, Block, Options); },
               [this](const QString& Html) { Preview->setHtml(Html); },
               [this](const QString& Text) { Note->setText(Text); });
}

void TWorkbenchSheetPage::Retranslate() {
    Blank->setText(LangText("$BenchBlankAnswers"));
    CopyText->setText(LangText("$BenchCopyText"));
    CopyMarkdown->setText(LangText("$BenchCopyMarkdown"));
    SaveButton->setText(LangText("$BenchSavePdf"));
    Note->clear();
    Refresh();
}
