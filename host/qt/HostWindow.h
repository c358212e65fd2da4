#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/views/Event.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QMenuBar;

namespace platform {
class Window;
}

namespace host {

// The desktop window showing one platform window: it mirrors the window's
// frame, title, style, level and alpha, paints its view tree through the
// platform painter, and hands every Qt input event to it as one platform
// event. The Qt client area is the window's content rectangle.
class HostWindow : public QWidget {
public:
    explicit HostWindow(const std::shared_ptr<platform::Window>& window);
    ~HostWindow() override;

    std::shared_ptr<platform::Window> platformWindow() const { return window_.lock(); }
    // Takes over frame, title, flags, level, alpha and visibility.
    void syncAll();
    void syncFrame();
    void syncTitle();
    void syncFlags();
    void syncOpacity();
    void syncVisibility();
    void syncKey();
    // Part of the window, in window coordinates, is to be painted again.
    void invalidate(platform::Rect rectInWindow);
    void setMenuBar(QMenuBar* bar);

    // Conversions between widget points and window coordinates.
    platform::Point toWindow(QPointF widgetPoint) const;
    QRectF toWidget(platform::Rect rectInWindow) const;
    // Paints the window's views into a painter set up on this widget's area
    // (a backing store, an image, a benchmark's device).
    void render(QPainter& painter, const QRect& area);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    platform::Rect contentInWindow() const;
    // Height of the menu bar above the window's content, 0 without one.
    int top() const;
    void sendMouse(platform::EventType type, QMouseEvent* event, long clickCount);
    void sendKey(QKeyEvent* event);
    long countClick(QMouseEvent* event);
    void applyFrameFromQt();

    std::weak_ptr<platform::Window> window_;
    long windowNumber_ = 0;
    QMenuBar* menuBar_ = nullptr;
    bool syncing_ = false;
    QTimer liveResizeEnd_;
    // Click counting: the original counts quick clicks in one place itself.
    QElapsedTimer lastClick_;
    QPoint lastClickPosition_;
    Qt::MouseButton lastClickButton_ = Qt::NoButton;
    long clickCount_ = 0;
    long eventNumber_ = 0;
    // Where the previous mouse event was, for the deltas of moves and drags.
    std::optional<QPointF> lastMousePosition_;
};

}  // namespace host
