#include "WholeValueDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Lang.h"

TWholeValueDialog::TWholeValueDialog(const QString& Caption, const TLongInteger& Value,
                                     QWidget* Parent)
    : QDialog(Parent) {
    setObjectName(QStringLiteral("WholeValueDialog"));
    setWindowTitle(QStringLiteral("%1 「%2」").arg(Caption).arg(Value.Digit()));
    auto* Layout = new QVBoxLayout(this);
    const std::pair<const char*, QString> Forms[] = {
        {"$Number16", QString::fromStdString(Value.ToString16())},
        {"$Number10", QString::fromStdString(Value.ToString10())}};
    for (const auto& [Key, Text] : Forms) {
        auto* Row = new QHBoxLayout;
        Row->addWidget(new QLabel(LangText(Key), this), 1);
        auto* Copy = new QPushButton(LangText("$Copy"), this);
        Copy->setObjectName(QStringLiteral("Copy") + QString::fromLatin1(Key + 1));
        Row->addWidget(Copy);
        Layout->addLayout(Row);
        auto* Box = new QPlainTextEdit(Text, this);
        Box->setObjectName(QStringLiteral("Value") + QString::fromLatin1(Key + 1));
        Box->setReadOnly(true);
        Box->setWordWrapMode(QTextOption::WrapAnywhere);
        Layout->addWidget(Box);
        connect(Copy, &QPushButton::clicked, this,
                [Text = Text] { QApplication::clipboard()->setText(Text); });
    }
    auto* Close = new QPushButton(LangText("$Close"), this);
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    Layout->addWidget(Close, 0, Qt::AlignRight);
    resize(720, 420);
}
