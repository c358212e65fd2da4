/*
 * Grabs key combinations on the root window of a private X connection and reports their presses to
 * the hot-key registry. A grab translates the platform's key and modifiers to X values, requests
 * the key once per lock-key state, and records both forms in grabs_. Presses arrive through a
 * socket notifier or a queued pass, and readEvents matches them against the X values to find the
 * platform ones. Without a connection, grab fails at once and grabs_ stays empty.
 */
#include "host/qt/X11HotKeyGrab.h"

#include "host/qt/KeyMapping.h"
#include "platform/ui/workspace/HotKeyRegistry.h"

#include <QSocketNotifier>
#include <xcb/xcb.h>

#include <cstdlib>

namespace host {

namespace {

// The lock modifiers a grab must not depend on: Caps Lock and Num Lock
// (Mod2 on every common keyboard map).
constexpr quint16 LockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

}  // namespace

X11HotKeyGrab::X11HotKeyGrab(const QByteArray& display)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    // xcb_connect returns an object even on failure, and that object must still be disconnected.
    // connection_ stays null, which is how the other methods know.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen the display name selected; running out of screens before that counts as
    // failure.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = screens.data->root;
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
}

X11HotKeyGrab::~X11HotKeyGrab()
{
    // The notifier watches the connection's file descriptor, so it has to go before the disconnect
    // closes it.
    notifier_.reset();
    if (connection_)
        xcb_disconnect(connection_);  // the server drops the connection's grabs
}

// Command maps to Control, Option to Mod1, Shift to Shift, and the platform's Control to Mod4.
// Other bits are dropped, so a result of 0 means no usable modifier.
quint16 X11HotKeyGrab::xModifiersFor(unsigned modifiers)
{
    using namespace platform::HotKeyModifier;
    quint16 mask = 0;
    if (modifiers & CmdKey)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & OptionKey)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & ShiftKey)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & ControlKey)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

quint8 X11HotKeyGrab::xKeyCodeFor(unsigned keyCode) const
{
    // Letters and digits only: their key symbols are their Latin-1 codes.
    const int qtKey = KeyMapping::qtKeyForKeyCode(keyCode);
    // Lower-case symbols are looked up: Qt::Key_C is Key_A + 2 and gives 'c'. Zero marks a key
    // that is neither a letter nor a digit.
    quint32 keysym = 0;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        keysym = 'a' + (qtKey - Qt::Key_A);
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        keysym = '0' + (qtKey - Qt::Key_0);
    if (!keysym)
        return 0;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Both ends are included: key codes 8 to 255 make 248 entries.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    quint8 found = 0;
    // The reply is a flat table with perCode symbols for each key code. The lowest code carrying
    // the symbol in any column wins, and a nonzero found also ends the outer loop. X key codes
    // start at 8, so 0 is free to mean not found.
    for (int code = 0; code < count && !found; ++code)
        for (int column = 0; column < perCode; ++column)
            if (symbols[code * perCode + column] == keysym) {
                found = quint8(setup->min_keycode + code);
                break;
            }
    std::free(reply);
    return found;
}

bool X11HotKeyGrab::grab(unsigned keyCode, unsigned modifiers)
{
    if (!connection_)
        return false;
    // Repeating a held combination succeeds without a second entry, so a single ungrab is enough
    // to free it.
    for (const Grab& g : grabs_)
        if (g.keyCode == keyCode && g.modifiers == modifiers)
            return true;
    Grab g{keyCode, modifiers, xKeyCodeFor(keyCode), xModifiersFor(modifiers)};
    if (!g.xKeyCode || !g.xModifiers)
        return false;  // a bare key would be taken from every program
    bool refused = false;
    // Each request is checked, which waits for the server's answer. A refusal is noted and the
    // loop goes on; the cleanup below then covers all four masks.
    for (quint16 locks : LockMasks) {
        xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 1, root_, g.xModifiers | locks, g.xKeyCode,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            std::free(error);
            refused = true;
        }
    }
    if (refused) {
        // Another program has it: leave none of the four half taken.
        release(g);
        return false;
    }
    grabs_.push_back(g);
    readQueuedEvents();
    return true;
}

void X11HotKeyGrab::readQueuedEvents()
{
    // Waiting for a reply reads whatever came before it off the socket, so
    // the socket may stay quiet about events already queued.
    QMetaObject::invokeMethod(this, [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11HotKeyGrab::ungrab(unsigned keyCode, unsigned modifiers)
{
    // A combination that was not grabbed is ignored.
    for (auto it = grabs_.begin(); it != grabs_.end(); ++it)
        if (it->keyCode == keyCode && it->modifiers == modifiers) {
            release(*it);
            grabs_.erase(it);
            return;
        }
}

void X11HotKeyGrab::release(const Grab& g)
{
    // Waits for the server, so the key is free for others once this returns.
    xcb_void_cookie_t last{};
    // The server handles a connection's requests in order, so waiting for the last one covers the
    // earlier ones too.
    for (quint16 locks : LockMasks)
        last = xcb_ungrab_key_checked(connection_, g.xKeyCode, root_, g.xModifiers | locks);
    // The check returns null on success, which free accepts.
    std::free(xcb_request_check(connection_, last));
    readQueuedEvents();
}

void X11HotKeyGrab::readEvents()
{
    // Drains the whole queue, because one notification may stand for several events. Each event is
    // allocated by xcb and freed here, whatever its type.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing the type.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            // Removes the lock bits that grab added: Control with Caps Lock arrives as 0x06 and
            // becomes 0x04, the value stored in the grab.
            const quint16 state = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
            for (const Grab& g : grabs_)
                if (g.xKeyCode == press->detail && g.xModifiers == state) {
                    platform::HotKeyRegistry::shared().press(g.keyCode, g.modifiers);
                    break;
                }
        }
        std::free(event);
    }
}

}  // namespace host
