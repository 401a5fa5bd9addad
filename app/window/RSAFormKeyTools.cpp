// The key tools of the window: the key check shown as a mark in EditN, the
// context menu and shortcuts of the key rows (details view, whole value),
// and the checks a text request passes before it starts (memo input, key
// check question). The work is in KeyCheck.h, KeyDetails.h and MemoInput.h.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include "Application.h"
#include "DesignArea.h"
#include "DetailsDialog.h"
#include "Dialogs.h"
#include "KeyMessages.h"
#include "Lang.h"
#include "ProgressPanel.h"
#include "RSAForm.h"
#include "TaskControl.h"
#include "WholeValueDialog.h"
#include "Worker.h"

namespace {

// The states of the marks: the set belongs together (a green tick), is
// broken (a red cross), holds a part left from an earlier N (an amber ring
// with a dot), or was not checked (a grey ring).
enum class TMarkState { Match, Mismatch, Earlier, Unchecked };

const char* MarkStateName(TMarkState State) {
    switch (State) {
        case TMarkState::Match:
            return "match";
        case TMarkState::Mismatch:
            return "mismatch";
        case TMarkState::Earlier:
            return "earlier";
        case TMarkState::Unchecked:
            break;
    }
    return "unchecked";
}

// The mark's icon, drawn so that it needs no icon theme.
QIcon MarkIcon(TMarkState State) {
    QPixmap Pixmap(32, 32);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QColor Colors[] = {QColor(0x2E, 0x8B, 0x3E), QColor(0xC6, 0x28, 0x28),
                             QColor(0xD9, 0x8A, 0x00), QColor(0x94, 0xA3, 0xB8)};
    const QColor Color = Colors[static_cast<int>(State)];
    Painter.setPen(QPen(Color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (State) {
        case TMarkState::Match:
            Painter.drawPolyline(QPolygon({QPoint(6, 17), QPoint(13, 24), QPoint(26, 8)}));
            break;
        case TMarkState::Mismatch:
            Painter.drawLine(8, 8, 24, 24);
            Painter.drawLine(24, 8, 8, 24);
            break;
        case TMarkState::Earlier:
        case TMarkState::Unchecked:
            Painter.drawEllipse(QPoint(16, 16), 11, 11);
            if (State == TMarkState::Earlier) {
                Painter.setBrush(Color);
                Painter.drawEllipse(QPoint(16, 16), 2, 2);
            }
            break;
    }
    return QIcon(Pixmap);
}

void SetMark(QAction* Mark, TMarkState State, const QString& Text) {
    Mark->setVisible(!Text.isEmpty());
    Mark->setIcon(MarkIcon(State));
    Mark->setProperty("state", QString::fromLatin1(MarkStateName(State)));
    Mark->setProperty("matches", State == TMarkState::Match);
    Mark->setToolTip(Text);
    Mark->setText(Text);
}

TMarkState StateOf(const TKeyCheck& Check) {
    if (Check.Skipped != TKeyCheckSkip::None) return TMarkState::Unchecked;
    if (Check.Broken()) return TMarkState::Mismatch;
    if (Check.ExponentEarlier()) return TMarkState::Earlier;
    return TMarkState::Match;
}

std::optional<TLongInteger> Shown(const QLineEdit* Edit, const TLongInteger& Value) {
    if (Edit->text().isEmpty()) return std::nullopt;
    return Value;
}

}  // namespace

void TRSATest::BuildKeyTools() {
    FKeyCheckMark = new QAction(this);
    FKeyCheckMark->setObjectName(QStringLiteral("KeyCheckMark"));
    FKeyCheckMark->setVisible(false);
    EditN->addAction(FKeyCheckMark, QLineEdit::TrailingPosition);
    // Primes left from an earlier N: a mark in each prime's row and a
    // greyed value (the "earlier" property of the style book).
    for (QLineEdit* Edit : {EditP1, EditP2}) {
        auto* Mark = new QAction(Edit);
        Mark->setObjectName(QStringLiteral("PrimesEarlierMark"));
        Mark->setVisible(false);
        Edit->addAction(Mark, QLineEdit::TrailingPosition);
    }

    // Every change of a shown key value checks the set once the change is
    // complete (a load shows several values in a row).
    for (QLineEdit* Edit : {EditN, EditE, EditD, EditP1, EditP2})
        connect(Edit, &QLineEdit::textChanged, this, [this] {
            if (FKeyCheckPending) return;
            FKeyCheckPending = true;
            QTimer::singleShot(0, this, [this] { UpdateKeyCheck(); });
        });

    const std::pair<QWidget*, QLineEdit*> Rows[] = {
        {EditN, EditN},  {Label1, EditN},  {EditE, EditE},   {Label2, EditE},  {EditD, EditD},
        {Label3, EditD}, {EditP1, EditP1}, {Label5, EditP1}, {EditP2, EditP2}, {Label6, EditP2}};
    for (const auto& [Widget, Edit] : Rows) {
        Widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Widget, &QWidget::customContextMenuRequested, this,
                [this, Widget = Widget, Edit = Edit](const QPoint& At) {
                    auto* LineEdit = qobject_cast<QLineEdit*>(Widget);
                    QMenu* Menu = LineEdit ? LineEdit->createStandardContextMenu() : new QMenu;
                    Menu->setAttribute(Qt::WA_DeleteOnClose);
                    if (LineEdit) Menu->addSeparator();
                    QAction* Whole = Menu->addAction(LangText("$WholeValue"), this, [this, Edit] {
                        Guarded([&] { ShowWholeValue(Edit); });
                    });
                    Whole->setShortcut(WholeValueShortcut);
                    Whole->setEnabled(!Edit->text().isEmpty());
                    QAction* Details = Menu->addAction(
                        LangText("$Details"), this, [this] { Guarded([this] { ShowDetails(); }); });
                    Details->setShortcut(DetailsShortcut);
                    Menu->popup(Widget->mapToGlobal(At));
                });
    }
    connect(new QShortcut(DetailsShortcut, this), &QShortcut::activated, this,
            [this] { Guarded([this] { ShowDetails(); }); });
    // The whole value of the focused key row, N when no key row has the focus.
    connect(new QShortcut(WholeValueShortcut, this), &QShortcut::activated, this, [this] {
        QLineEdit* Edit = EditN;
        for (QLineEdit* Row : {EditE, EditD, EditP1, EditP2})
            if (Row->hasFocus()) Edit = Row;
        Guarded([this, Edit] { Guarded([&] { ShowWholeValue(Edit); }); });
    });
}

TKeySetParts TRSATest::ShownKeySet() const {
    return TKeySetParts{Shown(EditN, *ValueN),
                        Shown(EditE, *ValueE),
                        Shown(EditD, *ValueD),
                        Shown(EditP1, *ValueP1),
                        Shown(EditP2, *ValueP2),
                        FEWithN,
                        FDWithN};
}

void TRSATest::SetKeyOrigin(bool EWithN, bool DWithN) {
    FEWithN = EWithN;
    FDWithN = DWithN;
}

// The check runs on a worker (a 16,384-bit key needs seconds) on copies of
// the shown values; a newer check cancels an older one, whose result is
// dropped. The marks show the result of the newest.
void TRSATest::UpdateKeyCheck() {
    // The values are only read while no worker can change them; a change
    // seen while busy is checked when the busy state ends (LeaveBusy).
    FKeyCheck.reset();
    FKeyCheckPending = !Back->isEnabled();
    if (FKeyCheckPending || !ValueN) return;
    if (FKeyCheckControl) FKeyCheckControl->Cancel();
    auto Control = std::make_shared<TTaskControl>();
    FKeyCheckControl = Control;
    FKeyCheck.reset();
    const TKeySetParts Parts = ShownKeySet();
    TWorker* Worker = nullptr;
    StartWorker<std::optional<TKeyCheck>>(
        Worker, this,
        [Parts, Control]() -> std::optional<TKeyCheck> {
            try {
                return CheckKeySet(Parts, [Control] { Control->ThrowIfCancelled(); });
            } catch (const ETaskCancelled&) {
                return std::nullopt;
            }
        },
        [this, Control](TWorker*, std::optional<std::optional<TKeyCheck>> Check) {
            if (Control != FKeyCheckControl) return;
            FKeyCheckControl.reset();
            // A check that could not run counts as not made.
            FKeyCheck = Check && *Check ? **Check : TKeyCheck{};
            ShowKeyCheck(*FKeyCheck);
        });
}

TKeyCheck TRSATest::CurrentKeyCheck() {
    if (FKeyCheckPending || (!FKeyCheckControl && !FKeyCheck)) UpdateKeyCheck();
    if (!FKeyCheckControl && !FKeyCheck) return CheckKeySet(ShownKeySet());
    WaitForUiLoop([this] { return FKeyCheck.has_value() || !FKeyCheckControl; });
    return FKeyCheck.value_or(TKeyCheck{});
}

void TRSATest::ShowKeyCheck(const TKeyCheck& Check) {
    SetMark(FKeyCheckMark, StateOf(Check), KeyCheckText(Check));
    for (QLineEdit* Edit : {EditP1, EditP2}) {
        SetMark(Edit->findChild<QAction*>(QStringLiteral("PrimesEarlierMark")), TMarkState::Earlier,
                Check.PrimesEarlier() ? PrimesEarlierText() : QString());
        if (Edit->property("earlier").toBool() != Check.PrimesEarlier()) {
            Edit->setProperty("earlier", Check.PrimesEarlier());
            Edit->style()->unpolish(Edit);
            Edit->style()->polish(Edit);
        }
    }
}

// The details are worked out on a worker under the busy state (a key of
// 16,384 bits may need seconds for the recovery of its primes); Cancel and
// Esc stop them, and the view opens when they are done.
void TRSATest::ShowDetails() {
    if (!Back->isEnabled()) return;
    const TKeySetParts Parts = ShownKeySet();
    auto Control = std::make_shared<TTaskControl>();
    FTaskControl = Control;
    EnterBusy();
    ProgressPanel->Begin(Control);
    const TLongInteger N = *ValueN;
    TWorker* Worker = nullptr;
    using TDetailsResult = std::optional<std::pair<TKeyCheck, TKeyDetails>>;
    StartWorker<TDetailsResult>(
        Worker, this,
        [N, Parts, Control]() -> TDetailsResult {
            const TWorkPoll Poll = [Control] { Control->ThrowIfCancelled(); };
            try {
                TKeyCheck Check = CheckKeySet(Parts, Poll);
                return std::make_pair(std::move(Check),
                                      KeyDetailsOf(N, Parts.E, Parts.D, Parts.P1, Parts.P2, Poll));
            } catch (const ETaskCancelled&) {
                return std::nullopt;
            }
        },
        [this](TWorker* Sender, std::optional<TDetailsResult> Details) {
            FTaskControl.reset();
            Guarded([&] {
                LeaveBusy();
                if (Sender->Failed()) Dialogs().Error(this, ErrorBoxText(Sender->ErrorText()));
                if (!Details || !*Details) return;
                auto* Dialog = new TDetailsDialog((*Details)->second, (*Details)->first, this);
                Dialog->setAttribute(Qt::WA_DeleteOnClose);
                Dialog->open();
            });
        });
}

void TRSATest::ShowWholeValue(QLineEdit* Edit) {
    if (Edit->text().isEmpty()) return;
    const std::pair<QLineEdit*, std::pair<QLabel*, const TLongInteger*>> Rows[] = {
        {EditN, {Label1, ValueN.get()}},
        {EditE, {Label2, ValueE.get()}},
        {EditD, {Label3, ValueD.get()}},
        {EditP1, {Label5, ValueP1.get()}},
        {EditP2, {Label6, ValueP2.get()}}};
    for (const auto& [RowEdit, Row] : Rows) {
        if (RowEdit != Edit) continue;
        auto* Dialog = new TWholeValueDialog(Row.first->text(), *Row.second, this);
        Dialog->setAttribute(Qt::WA_DeleteOnClose);
        Dialog->open();
    }
}

bool TRSATest::AcceptEncodingRequest(bool Encrypt) {
    if (TabControl1->currentIndex() == 0) {
        const QComboBox* Form = Encrypt ? ComboBox1 : ComboBox3;
        const auto Refusal =
            CheckMemoInput(FMemoResult.TextForRequest(Memo1), Form->currentIndex());
        if (Refusal) {
            Dialogs().Error(this, MemoRefusalText(Form->currentText(), *Refusal));
            return false;
        }
    }
    // Encryption uses N and E only; there is nothing to ask about.
    if (Encrypt) return true;
    const TKeyCheck Check = CurrentKeyCheck();
    if (Check.AskBeforeDecryption()) return Dialogs().Question(this, DecryptionQuestionText(Check));
    return true;
}
