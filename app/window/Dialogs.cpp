#include "Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// The dialogs of the desktop, through Qt. The description of a filter entry
// is shown alone (the patterns stay hidden), as the user wrote it. Each
// purpose starts in the folder it last chose from, for the session.
class TQtDialogs final : public TDialogs {
public:
    // An open dialog takes an existing file as it is named: no suffix is
    // added to a name without a dot.
    std::optional<QString> OpenFile(QWidget* Parent, const QString& Filter) override {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(QFileDialog::AcceptOpen);
        Dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(Dialog, Filter, DialogPurpose(Filter, false));
    }

    std::optional<QString> SaveFile(QWidget* Parent, const QString& Filter,
                                    const QString& DefaultSuffix) override {
        QFileDialog Dialog(Parent);
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setFileMode(QFileDialog::AnyFile);
        Dialog.setDefaultSuffix(DefaultSuffix);
        // A name typed without an extension gets the chosen entry's first
        // extension (so "key" under the PEM entry becomes "key.pem").
        QObject::connect(
            &Dialog, &QFileDialog::filterSelected, &Dialog,
            [&Dialog, DefaultSuffix](const QString& NameFilter) {
                const QRegularExpressionMatch Match =
                    QRegularExpression(QStringLiteral("\\(\\*\\.(\\w+)")).match(NameFilter);
                Dialog.setDefaultSuffix(Match.hasMatch() ? Match.captured(1).toLower()
                                                         : DefaultSuffix);
            });
        return Run(Dialog, Filter, DialogPurpose(Filter, true));
    }

    void Information(QWidget* Parent, const QString& Text) override {
        Show(Parent, {TMessage::TIcon::Information, Text, {}, {}});
    }

    void Error(QWidget* Parent, const QString& Text) override {
        Show(Parent, {TMessage::TIcon::Error, Text, {}, {}});
    }

    // The lead, when there is one, is the box's text and the message its
    // informative text, above what happened.
    void Show(QWidget* Parent, const TMessage& Message) override {
        QMessageBox Box(Message.Icon == TMessage::TIcon::Error ? QMessageBox::Critical
                                                               : QMessageBox::Information,
                        Title(Parent), Message.Lead.isEmpty() ? Message.Text : Message.Lead,
                        QMessageBox::Ok, Parent);
        QStringList Below;
        if (!Message.Lead.isEmpty()) Below << Message.Text;
        if (!Message.Informative.isEmpty()) Below << Message.Informative;
        Box.setInformativeText(Below.join(QStringLiteral("\n\n")));
        Box.exec();
    }

    std::optional<QString> Passphrase(QWidget* Parent, const QString& Prompt) override {
        bool Accepted = false;
        const QString Text = QInputDialog::getText(Parent, Title(Parent), Prompt,
                                                   QLineEdit::Password, QString(), &Accepted);
        if (!Accepted) return std::nullopt;
        return Text;
    }

    bool Question(QWidget* Parent, const QString& Text) override {
        return QMessageBox::question(Parent, Title(Parent), Text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

private:
    std::optional<QString> Run(QFileDialog& Dialog, const QString& Filter, TDialogPurpose Purpose) {
        Dialog.setOption(QFileDialog::HideNameFilterDetails);
        Dialog.setNameFilters(QtNameFilters(Filter));
        QString& Folder = FFolders[static_cast<int>(Purpose)];
        if (!Folder.isEmpty()) Dialog.setDirectory(Folder);
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString Chosen = Dialog.selectedFiles().first();
        Folder = QFileInfo(Chosen).absolutePath();
        return Chosen;
    }

    QString FFolders[3];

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

TDialogPurpose DialogPurpose(const QString& Filter, bool Save) {
    if (!Filter.startsWith(AllFilesFilter)) return TDialogPurpose::KeyFiles;
    return Save ? TDialogPurpose::Destination : TDialogPurpose::Source;
}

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
