// The main window TRSATest: every control under its designer name (also its
// Qt objectName), the handlers of the window's events, and the busy
// protocol. The working state the handlers share is in WorkingState.h.
//
// One class in several files, calls going one way: RSAForm.cpp (creation,
// wiring, closing, language) -> RSAFormLayout.cpp (the controls),
// RSAFormKeyFiles.cpp (the six key-file buttons), RSAFormRequests.cpp (the
// worker requests and path pickers), RSAFormProgress.cpp (the progress
// panel, cancel and Esc), RSAFormDesktop.cpp (icon, menu, About, keyboard,
// drops, tooltips, first size) -> RSAFormKeyTools.cpp (key check, details,
// whole values, checks before a text request) -> RSAFormDisplay.cpp (busy
// state, dialogs, value display).
#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "EncodingOutcome.h"
#include "KeyCheck.h"
#include "KeyFormats.h"
#include "KeyGeneration.h"
#include "Lang.h"
#include "MemoResult.h"
#include "WorkingState.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TAboutBox;
class TBusyIndicator;
class TProgressPanel;
class TTaskControl;
class TDesignArea;
class TLang;
class TScaledArea;
class TRSATest;
enum class TKeyFileKind;

// The main window of the process, while it exists.
extern TRSATest* RSATest;

// The filter of the key-file dialogs and the default extension of both
// dialogs.
inline const QString KeyFileFilter = QStringLiteral("（*.TXT）|*.TXT");
// After it and its described twin, the key-file dialogs offer the standard
// encodings: the open dialog any key file, the save dialog PEM, DER and JWK
// (chosen by the name).
inline const QString KeyFileOpenExtras = QStringLiteral(
    "|（*.PEM;*.DER;*.KEY;*.PUB;*.JWK;*.JSON）|*.PEM;*.DER;*.KEY;*.PUB;*.JWK;*.JSON|（*.*）|*.*");
inline const QString KeyFileSaveExtras =
    QStringLiteral("|（*.PEM）|*.PEM|（*.DER）|*.DER|（*.JWK;*.JSON）|*.JWK;*.JSON");
inline const QString DialogDefaultExt = QStringLiteral("txt");

class TRSATest : public QWidget {
    Q_OBJECT
public:
    // The size the window is designed at; its content scales with it.
    static constexpr QSize DesignSize{1200, 500};

    // Builds the whole window at its design size (1200 by 500) and runs
    // FormCreate.
    explicit TRSATest(QWidget* Parent = nullptr);
    ~TRSATest() override;

    // Busy protocol. EnterBusy disables Back and starts and shows
    // AniIndicator; LeaveBusy stops and hides AniIndicator and enables Back.
    void EnterBusy();
    void LeaveBusy();

    // The window's open and save dialogs (default extension "txt"): set the
    // filter, show the dialog, give the chosen path or nothing on cancel.
    std::optional<QString> ExecuteOpenDialog(const QString& Filter);
    std::optional<QString> ExecuteSaveDialog(const QString& Filter);

    // Display convention: a value as its hexadecimal text in its read-only
    // edit (scrolled to its first digit), a bit length as "「%d」".
    static void ShowValue(QLineEdit* Edit, const TLongInteger& Value);
    static void ShowBitLength(QLabel* Label, const TLongInteger& Value);
    // EditE, EditD, EditN, then Label8, Label9, Label4.
    void ShowKeySet();

    // Key tools (RSAFormKeyTools.cpp). The check of the shown key set, also
    // shown as the mark in EditN (UpdateKeyCheck); the details view and the
    // whole value of a key row's edit, each opened without blocking.
    static inline const QKeySequence DetailsShortcut{Qt::CTRL | Qt::Key_I};
    static inline const QKeySequence WholeValueShortcut{Qt::CTRL | Qt::SHIFT | Qt::Key_I};
    TKeySetParts ShownKeySet() const;
    // The check of the shown values: the newest result, waited for (the
    // window goes on painting) when it is still running.
    TKeyCheck CurrentKeyCheck();
    // Whether the shown E and D were given together with the shown N (by the
    // same load or key generation): the check judges an exponent left from
    // an earlier N as such, not as a broken key.
    void SetKeyOrigin(bool EWithN, bool DWithN);
    void UpdateKeyCheck();
    void ShowDetails();
    void ShowWholeValue(QLineEdit* Edit);
    // Before a text or file request: a memo that is no number of its form is
    // refused with a message; a decryption with a D known not to work with
    // N needs a Yes (encryption never asks).
    bool AcceptEncodingRequest(bool Encrypt);

    // RSAFormDesktop.cpp: the key-file filter of the open or save dialog: the
    // default entry, its described twin, then the standard encodings; the
    // About box (non-blocking; nullptr while closed).
    QString KeyFileDialogFilter(bool Save) const;
    void ShowAboutBox();
    TAboutBox* AboutBox() const;

    // Controls, by designer name.
    TScaledArea* Back = nullptr;
    TDesignArea* Panel1 = nullptr;
    TDesignArea* Panel2 = nullptr;
    TDesignArea* Panel3 = nullptr;
    TDesignArea* Panel4 = nullptr;
    TDesignArea* Panel5 = nullptr;
    TDesignArea* Panel6 = nullptr;
    TDesignArea* Panel7 = nullptr;
    TDesignArea* Panel8 = nullptr;
    TDesignArea* Panel9 = nullptr;
    TDesignArea* Panel10 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QSpinBox* NumberBox1 = nullptr;
    QSpinBox* NumberBox2 = nullptr;
    QSpinBox* NumberBox3 = nullptr;
    QLineEdit* EditP1 = nullptr;
    QLineEdit* EditP2 = nullptr;
    QLineEdit* EditE0 = nullptr;
    QLineEdit* EditN = nullptr;
    QLineEdit* EditE = nullptr;
    QLineEdit* EditD = nullptr;
    QTabWidget* TabControl1 = nullptr;
    TDesignArea* TabItem1 = nullptr;
    TDesignArea* TabItem2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBoxLang = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* EllipsesEditButton1 = nullptr;
    QToolButton* EllipsesEditButton2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    TBusyIndicator* AniIndicator = nullptr;
    // Over the tabs while busy: the indicator, the progress bar "Progress",
    // the time and the button "Cancel" (Esc too); and the done notice.
    TProgressPanel* ProgressPanel = nullptr;
    QLabel* ErrorTooLong = nullptr;
    QLabel* ErrorFileError = nullptr;
    QLabel* ErrorTextError = nullptr;
    TLang* Lang = nullptr;
    // The menu button between Button9 and ComboBoxLang, and its About entry.
    QToolButton* MenuButton = nullptr;
    QAction* ActionAbout = nullptr;

    // Puts a whole key set into the key rows as loading a key file of both
    // kinds does: N, E and D (and the primes, when Key has both) shown with
    // their bit lengths, then checked. Key must hold E and D.
    void UseKeySet(const TKeyNumbers& Key);
    // Adds an entry to the menu button's menu (above About) that opens a
    // window of its own; TextKey names its text in the language table, and
    // Shortcut works anywhere in the main window.
    QAction* AddMenuWindow(const QString& ObjectName, const QString& TextKey,
                           const QKeySequence& Shortcut, std::function<void()> Open);

public slots:
    void FormCreate();
    void FormClose();

    // Key files.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    // Key generation, encryption and decryption, and the path pickers
    // (RSAFormRequests.cpp). The completion handlers receive what their
    // workers produced.
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void EncodingThreadOnTerminate(const TEncodingOutcome& Outcome);
    void ThreadOnTerminate(const TKeyGenerationOutcome& Outcome);
    void EllipsesEditButton1Click();
    void EllipsesEditButton2Click();

    void ComboBoxLangChange();

    // Stops the work under way (RSAFormRequests.cpp): a file task ends
    // within a block and writes nothing; a key generation ends at once and
    // changes no value. Does nothing while idle.
    void CancelWork();
    // Whether a request's work is under way.
    bool WorkRunning() const { return FTaskControl || FKeyGeneration; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    // RSAFormLayout.cpp: the controls at their design places, band by band.
    void BuildControls();
    void BuildSizeRows();
    void BuildKeyRows();
    void BuildTabs();
    void BuildButtonRow();
    void BuildOverlay();
    void BuildKeyTools();

    void ConnectHandlers();
    void SaveKeys(TKeyFileKind Kind);
    void LoadKeys(TKeyFileKind Kind);
    // Loads the key file of Kind at Path, as the Load button of Kind does
    // after its dialog.
    void LoadKeysFrom(TKeyFileKind Kind, const QString& Path);
    // Shows the values of a loaded key of Kind; see LoadKeysFrom.
    void ShowLoadedKey(TKeyFileKind Kind, const TKeyNumbers& Key);

    // RSAFormDesktop.cpp: icon, menu button, keyboard use, file drops; the
    // language of Qt's own texts, the tooltips and the menu; the first size.
    void BuildDesktop();
    void ApplyDesktopLanguage(const QString& Code);
    void FitToScreen();
    void StartEncodingRequest(bool Encrypt);
    void BuildProgressPanel();

    // The work under way, for CancelWork and the close question.
    std::shared_ptr<TTaskControl> FTaskControl;
    std::shared_ptr<TKeyGenerationRun> FKeyGeneration;

    // The direction of the last encryption or decryption request, for its
    // completion handler's message.
    bool FEncrypting = true;

    // The last text result shown in Memo1, for the next request.
    TMemoResult FMemoResult;

    QAction* FKeyCheckMark = nullptr;
    bool FKeyCheckPending = false;
    std::shared_ptr<TTaskControl> FKeyCheckControl;  // the check under way
    std::optional<TKeyCheck> FKeyCheck;              // the newest result
    void ShowKeyCheck(const TKeyCheck& Check);
    bool FEWithN = true;
    bool FDWithN = true;

    const TLangList* FLanguage = nullptr;
    QPointer<TAboutBox> FAboutBox;
    // The menu entries that open windows, with their text keys.
    std::vector<std::pair<QAction*, QString>> FMenuWindows;

    bool FClosed = false;
    bool FPlaced = false;
};
