#pragma once

#include "host/qt/HostWindow.h"
#include "host/qt/QtHost.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Every host test starts the host on the real clock and stops it at the
// end, with the application reset, so no window outlives its test.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Application::sharedApplication().resetForTesting();
        host::QtHost::start();
    }
    void TearDown() override
    {
        for (auto& w : windows_)
            w->orderOut();
        windows_.clear();
        host::QtHost::stop();
        platform::Application::sharedApplication().setMainMenu(nullptr);
        platform::Application::sharedApplication().resetForTesting();
    }

    // A titled, closable, resizable window on screen and key.
    std::shared_ptr<platform::Window> showWindow(platform::Rect content, const QString& title = QStringLiteral("Test"),
                                                 unsigned style = platform::WindowStyleMask::Titled |
                                                                  platform::WindowStyleMask::Closable |
                                                                  platform::WindowStyleMask::Resizable)
    {
        auto w = std::make_shared<platform::Window>(content, style);
        w->setReleasedWhenClosed(false);
        w->setTitle(title);
        w->makeKeyAndOrderFront();
        windows_.push_back(w);
        settle();
        return w;
    }

    host::HostWindow* hostOf(const std::shared_ptr<platform::Window>& w) { return host::QtHost::hostWindowFor(w.get()); }

    // Lets Qt deliver what is pending (paints, activation, posted work).
    void settle() { host::QtHost::processEventsUntil([] { return false; }, 30); }
    bool waitFor(const std::function<bool()>& condition, int ms = 3000)
    {
        return host::QtHost::processEventsUntil(condition, ms);
    }

    // A point in window coordinates as a point of the desktop window.
    static QPointF widgetPoint(host::HostWindow* h, platform::Point p)
    {
        const QRectF r = h->toWidget(platform::Rect(p.x, p.y, 0, 0));
        return r.topLeft();
    }
    static QPointF centerOf(host::HostWindow* h, const std::shared_ptr<platform::View>& view)
    {
        return h->toWidget(view->convertRect_toView(view->bounds(), nullptr)).center();
    }
    static void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(w, &e);
    }
    static void click(QWidget* w, QPointF at)
    {
        mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    std::vector<std::shared_ptr<platform::Window>> windows_;
};
