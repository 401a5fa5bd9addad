// The one seam through which the window asks the user: file pickers and
// message boxes. The program uses the Qt implementation; tests install a fake
// so that every workflow runs without a person.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// A message box with more than one line of text: Text is the message itself
// (a fixed message word for word); Lead, when set, is a sentence in the
// interface language shown before it (for a system's text in English);
// Informative, when set, says what happened, below it.
struct TMessage {
    enum class TIcon { Information, Error };
    TIcon Icon = TIcon::Information;
    QString Text;
    QString Lead;
    QString Informative;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // Shows an open-file dialog with Filter ("description|pattern;pattern|...")
    // and gives the chosen existing file as named, or nothing when the user
    // cancels.
    virtual std::optional<QString> OpenFile(QWidget* Parent, const QString& Filter) = 0;
    // Shows a save-file dialog; a name typed without an extension gets
    // DefaultSuffix. Gives the chosen path, or nothing when cancelled.
    virtual std::optional<QString> SaveFile(QWidget* Parent, const QString& Filter,
                                            const QString& DefaultSuffix) = 0;
    // A plain modal message box with one OK button.
    virtual void Information(QWidget* Parent, const QString& Text) = 0;
    // An error message box with one OK button.
    virtual void Error(QWidget* Parent, const QString& Text) = 0;
    // A modal message box of Message's icon with one OK button.
    virtual void Show(QWidget* Parent, const TMessage& Message) = 0;
    // A modal prompt for a passphrase, typed unseen; nothing when cancelled.
    virtual std::optional<QString> Passphrase(QWidget* Parent, const QString& Prompt) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool Question(QWidget* Parent, const QString& Text) = 0;
};

// The dialogs in use: the Qt ones unless a test installed others.
TDialogs& Dialogs();
// Installs Replacement (not owned) as the dialogs in use; nullptr restores
// the Qt dialogs.
void SetDialogs(TDialogs* Replacement);

// The filter of the path pickers of the file tab.
inline const QString AllFilesFilter = QStringLiteral("（*.*）|*.*");

// What a file dialog is for; each purpose remembers its own last folder. The
// window asks for the source with the all-files filter in an open dialog, for
// the destination with it in a save dialog, and for key files with their own
// filter in both.
enum class TDialogPurpose { KeyFiles, Source, Destination };
TDialogPurpose DialogPurpose(const QString& Filter, bool Save);

// Turns a filter written as "description|pattern;pattern|..." into Qt name
// filters, one per entry, each "description (patterns)". Every pattern that
// holds letters is given in upper and lower case as well, so "*.TXT" also
// matches "key.txt" on a case-sensitive file system, and "*.*" becomes "*",
// which matches names without a dot too.
QStringList QtNameFilters(const QString& Filter);
