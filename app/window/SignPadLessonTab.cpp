#include "SignPadLessonTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Application.h"
#include "Lang.h"
#include "SignPadHost.h"

namespace {

const char* const TitleKeys[3] = {"$LessonRepeatTitle", "$LessonMalleableTitle",
                                  "$LessonForgeryTitle"};
const char* const TextKeys[3] = {"$LessonRepeatText", "$LessonMalleableText", "$LessonForgeryText"};
const char* const PaddedKeys[3] = {"$LessonOaepSide", "$LessonOaepSide", "$LessonPaddedSide"};

}  // namespace

TSignPadLessonTab::TSignPadLessonTab(TSignPadHost& Host, QWidget* Parent)
    : QWidget(Parent), FHost(Host) {
    Message = new QLineEdit(QStringLiteral("HELLO"), this);
    Message->setObjectName(QStringLiteral("LessonMessage"));
    ShowButton = new QPushButton(this);
    ShowButton->setObjectName(QStringLiteral("LessonButton"));
    FMessageLabel = new QLabel(this);
    FMessageLabel->setBuddy(Message);
    auto* Top = new QHBoxLayout;
    Top->addWidget(FMessageLabel);
    Top->addWidget(Message, 1);
    Top->addWidget(ShowButton);

    auto* Body = new QWidget;
    auto* Demos = new QVBoxLayout(Body);
    for (int i = 0; i < 3; ++i) {
        auto* Box = new QGroupBox(Body);
        FTitles[i] = new QLabel(Box);
        QFont Bold = FTitles[i]->font();
        Bold.setBold(true);
        FTitles[i]->setFont(Bold);
        Explanation[i] = new QLabel(Box);
        Explanation[i]->setObjectName(QStringLiteral("LessonText%1").arg(i + 1));
        Explanation[i]->setWordWrap(true);
        FTextbookTitles[i] = new QLabel(Box);
        FPaddedTitles[i] = new QLabel(Box);
        Textbook[i] = new QPlainTextEdit(Box);
        Textbook[i]->setObjectName(QStringLiteral("LessonTextbook%1").arg(i + 1));
        Padded[i] = new QPlainTextEdit(Box);
        Padded[i]->setObjectName(QStringLiteral("LessonPadded%1").arg(i + 1));
        for (QPlainTextEdit* Edit : {Textbook[i], Padded[i]}) {
            Edit->setReadOnly(true);
            Edit->setMinimumHeight(90);
        }
        auto* Grid = new QGridLayout(Box);
        Grid->addWidget(FTitles[i], 0, 0, 1, 2);
        Grid->addWidget(Explanation[i], 1, 0, 1, 2);
        Grid->addWidget(FTextbookTitles[i], 2, 0);
        Grid->addWidget(FPaddedTitles[i], 2, 1);
        Grid->addWidget(Textbook[i], 3, 0);
        Grid->addWidget(Padded[i], 3, 1);
        Demos->addWidget(Box);
    }
    auto* Scroll = new QScrollArea(this);
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidget(Body);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Top);
    Column->addWidget(Scroll, 1);

    connect(ShowButton, &QPushButton::clicked, this, [this] { Guarded([this] { RunLesson(); }); });
}

void TSignPadLessonTab::Retranslate() {
    FMessageLabel->setText(LangText("$LessonMessage"));
    ShowButton->setText(LangText("$LessonShow"));
    for (int i = 0; i < 3; ++i) {
        FTitles[i]->setText(LangText(TitleKeys[i]));
        Explanation[i]->setText(LangText(TextKeys[i]));
        FTextbookTitles[i]->setText(LangText("$LessonTextbookSide"));
        FPaddedTitles[i]->setText(LangText(PaddedKeys[i]));
    }
}

void TSignPadLessonTab::RunLesson() {}
