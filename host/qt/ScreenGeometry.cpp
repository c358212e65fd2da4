/*
 * Converts rectangles between Qt's y-down and the platform's y-up screen coordinates by flipping
 * them about the primary screen's height, and publishes the screen list in platform coordinates.
 * Both directions read the height afresh on each call.
 */
#include "host/qt/ScreenGeometry.h"

#include "platform/ui/views/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace host {

namespace {

double primaryHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}

}  // namespace

QRect ScreenGeometry::toQt(platform::Rect r)
{
    // The platform's upper edge becomes Qt's top: on a 1080-high primary screen, y 100 with height
    // 200 has maxY 300 and lands at top 780.
    const double top = primaryHeight() - r.maxY();
    return QRect(int(std::lround(r.origin.x)), int(std::lround(top)), int(std::lround(r.width())),
                 int(std::lround(r.height())));
}

platform::Rect ScreenGeometry::fromQt(const QRect& r)
{
    // Uses y + height because QRect::bottom() is one less than the true edge.
    return platform::Rect(r.x(), primaryHeight() - (r.y() + r.height()), r.width(), r.height());
}

void ScreenGeometry::publishScreens()
{
    std::vector<platform::Screen> screens;
    QList<QScreen*> all = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        // Moves the primary screen to the front, since the first one published counts as the main
        // screen.
        all.removeAll(primary);
        all.prepend(primary);
    }
    for (const QScreen* s : all)
        screens.emplace_back(fromQt(s->geometry()), fromQt(s->availableGeometry()), s->devicePixelRatio());
    // With no screens at the moment, the list published earlier stays in place.
    if (!screens.empty())
        platform::Screen::setScreens(screens);
}

}  // namespace host
