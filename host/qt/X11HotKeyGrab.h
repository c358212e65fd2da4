#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

namespace host {

// Global hot keys on an X11 display without the desktop portal: the key is
// grabbed on the root window (with and without Caps Lock and Num Lock, so
// the locks don't hide it) over a connection of its own, and each press is
// handed to the hot-key registry. Fails where there is no X display or
// another program holds the combination.
class X11HotKeyGrab : public QObject {
    Q_OBJECT
public:
    // The display by name; empty means $DISPLAY.
    explicit X11HotKeyGrab(const QByteArray& display = QByteArray());
    ~X11HotKeyGrab() override;

    bool isConnected() const { return connection_ != nullptr; }
    // The platform's key code and hot-key modifiers; false when refused.
    bool grab(unsigned keyCode, unsigned modifiers);
    void ungrab(unsigned keyCode, unsigned modifiers);

private:
    struct Grab {
        unsigned keyCode = 0;
        unsigned modifiers = 0;
        quint8 xKeyCode = 0;
        quint16 xModifiers = 0;
    };
    quint8 xKeyCodeFor(unsigned keyCode) const;
    static quint16 xModifiersFor(unsigned modifiers);
    void release(const Grab& g);
    void readEvents();
    void readQueuedEvents();

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Grab> grabs_;
};

}  // namespace host
