#include "TextFit.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <cmath>

#include "DesignArea.h"

namespace {

// Room around a tab header's text: the style book's padding of 8 on each
// side.
constexpr double TabTextPadding = 16;
// Room above and below an edit's line: its border; beside it: the border
// and the style book's padding of 6 on each side.
constexpr double EditBorder = 2;
constexpr double EditInsets = 14;

struct TCaption {
    QWidget* Widget;
    QStringList Texts;
    QSizeF Room;  // for the text, at the design rectangle's scaled size
};

QSize ScaledSize(const QRect& Design, double Sx, double Sy) {
    return QSize(int(std::lround(Design.width() * Sx)), int(std::lround(Design.height() * Sy)));
}

// Every caption under Root and the room its control leaves for it.
std::vector<TCaption> Captions(QWidget* Root, double Sx, double Sy) {
    std::vector<TCaption> Result;
    for (QWidget* W : Root->findChildren<QWidget*>()) {
        W->ensurePolished();
        if (auto* Bar = qobject_cast<TDesignTabBar*>(W)) {
            for (int I = 0; I < Bar->count(); ++I) {
                const QSize Header = ScaledSize(QRect(QPoint(), Bar->HeaderDesignSize(I)), Sx, Sy);
                Result.push_back(
                    {W, {Bar->tabText(I)}, QSizeF(Header) - QSizeF(TabTextPadding, 0)});
            }
            continue;
        }
        const QRect Design = TDesignArea::DesignRect(W);
        if (!Design.isValid()) continue;
        const QSize Size = ScaledSize(Design, Sx, Sy);
        if (auto* Button = qobject_cast<QPushButton*>(W)) {
            QStyleOptionButton Option;
            Option.initFrom(Button);
            Option.rect = QRect(QPoint(), Size);
            const QRect Room =
                Button->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Button);
            Result.push_back({W, {Button->text()}, QSizeF(Room.size())});
        } else if (auto* Combo = qobject_cast<QComboBox*>(W)) {
            QStyleOptionComboBox Option;
            Option.initFrom(Combo);
            Option.rect = QRect(QPoint(), Size);
            const QRect Room = Combo->style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                              QStyle::SC_ComboBoxEditField, Combo);
            QStringList Items;
            for (int I = 0; I < Combo->count(); ++I) Items << Combo->itemText(I);
            Result.push_back({W, Items, QSizeF(Room.size())});
        } else if (auto* Box = qobject_cast<QSpinBox*>(W)) {
            // A box without buttons: its text has all but the border and
            // padding.
            Result.push_back({W,
                              {QString::number(Box->maximum())},
                              QSizeF(Size.width() - EditInsets, Size.height() - EditBorder)});
        } else if (auto* Label = qobject_cast<QLabel*>(W)) {
            // A bit length is as long as its value; it is not a caption.
            if (Label->property("bitLength").toBool()) continue;
            Result.push_back({W, {Label->text()}, QSizeF(Size)});
        } else if (qobject_cast<QLineEdit*>(W) || qobject_cast<QPlainTextEdit*>(W)) {
            // Only the line height counts: values scroll.
            Result.push_back({W, {QString()}, QSizeF(1e9, Size.height() - EditBorder)});
        }
    }
    return Result;
}

bool FitsAt(const std::vector<TCaption>& Captions, double Scale) {
    for (const TCaption& Caption : Captions) {
        const double Base = DesignPointSize(Caption.Widget);
        if (Base <= 0) continue;
        QFont Font = Caption.Widget->font();
        Font.setPointSizeF(Base * Scale);
        const QFontMetricsF Metrics(Font);
        if (Metrics.height() > Caption.Room.height()) return false;
        for (const QString& Text : Caption.Texts)
            if (Metrics.horizontalAdvance(Text) > Caption.Room.width()) return false;
    }
    return true;
}

}  // namespace

double FittingFontScale(QWidget* Root, double Sx, double Sy, double Low, double High) {
    const std::vector<TCaption> All = Captions(Root, Sx, Sy);
    if (FitsAt(All, High)) return High;
    if (!FitsAt(All, Low)) return Low;
    // Fits at Low, not at High: halve the gap to a hundredth.
    while (High - Low > 0.01) {
        const double Middle = (Low + High) / 2;
        (FitsAt(All, Middle) ? Low : High) = Middle;
    }
    return Low;
}
