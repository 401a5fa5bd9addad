#include "WindowSizing.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
constexpr double MinimumScale = 0.75;
constexpr double ScreenShare = 0.95;
}  // namespace

QSize FirstWindowSize(QSize Design, QSize Available, QSize Frame) {
    if (Design.width() + Frame.width() <= Available.width() &&
        Design.height() + Frame.height() <= Available.height())
        return Design;
    const double Sx = (Available.width() * ScreenShare - Frame.width()) / Design.width();
    const double Sy = (Available.height() * ScreenShare - Frame.height()) / Design.height();
    const double Scale = std::max(0.0, std::min(Sx, Sy));
    return QSize(int(std::floor(Design.width() * Scale)), int(std::floor(Design.height() * Scale)));
}

QSize MinimumWindowSize(QSize Design, QSize Available, QSize Frame) {
    const QSize Readable(int(std::ceil(Design.width() * MinimumScale)),
                         int(std::ceil(Design.height() * MinimumScale)));
    return Readable.boundedTo(FirstWindowSize(Design, Available, Frame));
}

QSize FittedWindowSize(QSize Wanted, QSize Minimum, QSize Available, QSize Frame) {
    return Wanted.boundedTo(Available - Frame).expandedTo(Minimum);
}

QSize FrameAllowance(const QWidget* Window) {
    const QSize Frame = Window->frameGeometry().size() - Window->geometry().size();
    return Frame.isEmpty() ? QSize(16, 40) : Frame;
}

namespace {

// Sees each dialog's show before the dialog places itself (QDialog centres
// on its parent within the screen), so that only the size needs fitting.
class TDialogFitter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Show) return false;
        auto* Dialog = qobject_cast<QDialog*>(Watched);
        if (!Dialog || !Dialog->isWindow()) return false;
        const QWidget* Parent = Dialog->parentWidget();
        QScreen* Screen = Parent ? Parent->window()->screen() : Dialog->screen();
        if (!Screen) return false;
        const QRect Available = Screen->availableGeometry();
        const QSize Frame = FrameAllowance(Dialog);
        const QSize Fitted =
            FittedWindowSize(Dialog->size(), Dialog->minimumSize(), Available.size(), Frame);
        if (Fitted != Dialog->size()) Dialog->resize(Fitted);
        // A dialog moved before (or without a parent to centre on) is kept
        // inside the screen here.
        QRect Placed(Dialog->pos(), Fitted + Frame);
        if (!Available.contains(Placed)) {
            Placed.moveLeft(
                std::clamp(Placed.left(), Available.left(),
                           std::max(Available.left(), Available.right() - Placed.width() + 1)));
            Placed.moveTop(
                std::clamp(Placed.top(), Available.top(),
                           std::max(Available.top(), Available.bottom() - Placed.height() + 1)));
            Dialog->move(Placed.topLeft());
        }
        return false;
    }
};

}  // namespace

void FitDialogsToScreen(QWidget* Owner) { qApp->installEventFilter(new TDialogFitter(Owner)); }
