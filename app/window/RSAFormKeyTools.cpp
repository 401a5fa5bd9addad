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
#include <QTabWidget>
#include <QTimer>

#include "Application.h"
#include "DesignArea.h"
#include "DetailsDialog.h"
#include "Dialogs.h"
#include "KeyMessages.h"
#include "Lang.h"
#include "RSAForm.h"
#include "WholeValueDialog.h"

namespace {

// A tick or a cross, drawn so that it needs no icon theme.
QIcon MarkIcon(bool Matches) {
    QPixmap Pixmap(32, 32);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(Matches ? QColor(0x2E, 0x8B, 0x3E) : QColor(0xC6, 0x28, 0x28), 5,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (Matches) {
        Painter.drawPolyline(QPolygon({QPoint(6, 17), QPoint(13, 24), QPoint(26, 8)}));
    } else {
        Painter.drawLine(8, 8, 24, 24);
        Painter.drawLine(24, 8, 8, 24);
    }
    return QIcon(Pixmap);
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

TKeyCheck TRSATest::CheckShownKeySet() const {
    return CheckKeySet(Shown(EditN, *ValueN), Shown(EditE, *ValueE), Shown(EditD, *ValueD),
                       Shown(EditP1, *ValueP1), Shown(EditP2, *ValueP2));
}

void TRSATest::UpdateKeyCheck() {
    FKeyCheckPending = false;
    // The values are only read while no worker can change them.
    if (!Back->isEnabled() || !ValueN) return;
    const TKeyCheck Check = CheckShownKeySet();
    FKeyCheckMark->setVisible(Check.Checked());
    FKeyCheckMark->setIcon(MarkIcon(Check.Matches()));
    FKeyCheckMark->setProperty("matches", Check.Matches());
    FKeyCheckMark->setToolTip(KeyCheckText(Check));
    FKeyCheckMark->setText(KeyCheckText(Check));
}

void TRSATest::ShowDetails() {
    const TKeyDetails Details = KeyDetailsOf(*ValueN, Shown(EditE, *ValueE), Shown(EditD, *ValueD),
                                             Shown(EditP1, *ValueP1), Shown(EditP2, *ValueP2));
    auto* Dialog = new TDetailsDialog(Details, CheckShownKeySet(), this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialog->open();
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
    const TKeyCheck Check = CheckShownKeySet();
    if (Check.Checked() && !Check.Matches())
        return Dialogs().Question(this, LangText("$CheckAsk").arg(KeyCheckText(Check)));
    return true;
}
