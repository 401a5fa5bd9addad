#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// The dialogs of the desktop, through Qt. The description of a filter entry
// is shown alone (the patterns stay hidden), as the user wrote it.
class TQtDialogs final : public TDialogs {
public:
    std::optional<QString> OpenFile(QWidget* Parent, const QString& Filter) override {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::ExistingFile);
        Dialog.setDefaultSuffix(QStringLiteral("txt"));
        return Run(Dialog, Filter);
    }

    std::optional<QString> SaveFile(QWidget* Parent, const QString& Filter,
                                    const QString& DefaultSuffix) override {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setFileMode(QFileDialog::AnyFile);
        Dialog.setDefaultSuffix(DefaultSuffix);
        return Run(Dialog, Filter);
    }

    void Information(QWidget* Parent, const QString& Text) override {
        QMessageBox::information(Parent, Title(Parent), Text, QMessageBox::Ok);
    }

    void Error(QWidget* Parent, const QString& Text) override {
        QMessageBox::critical(Parent, Title(Parent), Text, QMessageBox::Ok);
    }

    bool Question(QWidget* Parent, const QString& Text) override {
        return QMessageBox::question(Parent, Title(Parent), Text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

private:
    static std::optional<QString> Run(QFileDialog& Dialog, const QString& Filter) {
        Dialog.setOption(QFileDialog::HideNameFilterDetails);
        Dialog.setNameFilters(QtNameFilters(Filter));
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return Dialog.selectedFiles().first();
    }

    static QString Title(QWidget* Parent) {
        return Parent ? Parent->window()->windowTitle() : QString();
    }
};

TDialogs* Installed = nullptr;

}  // namespace

TDialogs& Dialogs() {
    static TQtDialogs QtDialogs;
    return Installed ? *Installed : QtDialogs;
}

void SetDialogs(TDialogs* Replacement) { Installed = Replacement; }

QStringList QtNameFilters(const QString& Filter) {
    QStringList Result;
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
        QStringList Patterns;
        for (const QString& Pattern : Parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString P = Pattern.trimmed();
            if (P == QLatin1String("*.*")) {
                Patterns << QStringLiteral("*");
                continue;
            }
            for (const QString& Variant : {P, P.toUpper(), P.toLower()})
                if (!Patterns.contains(Variant)) Patterns << Variant;
        }
        Result << Parts[i] + QStringLiteral(" (") + Patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return Result;
}
