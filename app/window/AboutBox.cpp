#include "AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#ifndef VANTOREL_LICENCE
#error "the build defines VANTOREL_LICENCE"
#endif

QString ProgramLicence() { return QStringLiteral(VANTOREL_LICENCE); }

TAboutBox::TAboutBox(const TLangList* List, const QString& Version, QWidget* Parent)
    : QDialog(Parent), FBody(new QLabel(this)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(LangText(List, QStringLiteral("$AboutTitle")));
    auto Paragraph = [&](const char* Key, const QString& Argument) {
        return QStringLiteral("<p>%1</p>")
            .arg(LangText(List, QString::fromUtf8(Key)).arg(Argument).toHtmlEscaped());
    };
    FBody->setObjectName(QStringLiteral("AboutText"));
    FBody->setTextFormat(Qt::RichText);
    FBody->setWordWrap(true);
    FBody->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FBody->setText(QStringLiteral("<h3>Vantorel RSA Tool</h3>") +
                   Paragraph("$AboutVersion", Version) +
                   Paragraph("$AboutLicence", ProgramLicence()) +
                   Paragraph("$AboutLibraries", QString::fromLatin1(qVersion())) +
                   QStringLiteral("<p><b>%1</b></p>")
                       .arg(LangText(List, QStringLiteral("$AboutWarning")).toHtmlEscaped()));

    auto* Icon = new QLabel(this);
    Icon->setPixmap(windowIcon().pixmap(64, 64));
    Icon->setAlignment(Qt::AlignTop);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* Row = new QHBoxLayout;
    Row->addWidget(Icon);
    Row->addWidget(FBody, 1);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Row);
    Column->addWidget(Buttons);
    FBody->setMinimumWidth(360);
}

QString TAboutBox::Body() const { return FBody->text(); }
