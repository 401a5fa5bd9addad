#include "WindowSizing.h"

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
