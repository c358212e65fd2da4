/*
 * Builds Event values through static factories and keeps one process-wide modifier state that is
 * separate from the flags stored in each event. The mouse and key factories start from
 * withCommonFields and add their own fields, and the short mouse() and key() forms go through the
 * full ones. scroll() and magnify() fill a default event directly, so window, timestamp and
 * modifiers stay at their defaults there.
 */
#include "platform/ui/views/Event.h"

#include "platform/core/base/TestReset.h"
#include "platform/ui/views/Window.h"

namespace platform {

namespace {
std::uint64_t g_currentModifierFlags = 0;
[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { g_currentModifierFlags = 0; });
}

Event Event::withCommonFields(EventType type, Point location, std::uint64_t modifierFlags, double timestamp,
                              long windowNumber)
{
    Event e;
    e.type_ = type;
    e.location_ = location;
    e.modifierFlags_ = modifierFlags;
    e.timestamp_ = timestamp;
    e.windowNumber_ = windowNumber;
    // The window is looked up once, here, and held weakly: an event kept for long does not keep
    // its window alive, and window() answers null once the window is gone.
    e.window_ = Window::windowWithNumber(windowNumber);
    return e;
}

Event Event::mouseEventWithType(EventType type, Point location, std::uint64_t modifierFlags,
                                double timestamp, long windowNumber, const Object*, long eventNumber,
                                long clickCount, float pressure)
{
    Event e = withCommonFields(type, location, modifierFlags, timestamp, windowNumber);
    e.eventNumber_ = eventNumber;
    e.clickCount_ = clickCount;
    e.pressure_ = pressure;
    // Types not named here, the left button's among them, keep button number 0. A caller with a
    // more exact number replaces the 2 through setButtonNumber.
    if (type == EventType::RightMouseDown || type == EventType::RightMouseUp
        || type == EventType::RightMouseDragged)
        e.buttonNumber_ = 1;
    else if (type == EventType::OtherMouseDown || type == EventType::OtherMouseUp
             || type == EventType::OtherMouseDragged)
        e.buttonNumber_ = 2;
    return e;
}

Event Event::keyEventWithType(EventType type, Point location, std::uint64_t modifierFlags, double timestamp,
                              long windowNumber, const Object*, const QString& characters,
                              const QString& charactersIgnoringModifiers, bool isARepeat,
                              unsigned short keyCode)
{
    Event e = withCommonFields(type, location, modifierFlags, timestamp, windowNumber);
    e.characters_ = characters;
    e.charactersIgnoringModifiers_ = charactersIgnoringModifiers;
    e.isARepeat_ = isARepeat;
    e.keyCode_ = keyCode;
    return e;
}

Event Event::mouse(EventType type, Point locationInWindow, long clickCount, std::uint64_t modifierFlags)
{
    // Pressure follows the click count: a double click (2) gets 1.0, a move made with count 0 gets
    // 0.
    return mouseEventWithType(type, locationInWindow, modifierFlags, 0, 0, nullptr, 0, clickCount,
                              clickCount > 0 ? 1.0f : 0.0f);
}

Event Event::key(unsigned short keyCode, const QString& characters, std::uint64_t modifierFlags, EventType type)
{
    return keyEventWithType(type, Point{}, modifierFlags, 0, 0, nullptr, characters, characters, false, keyCode);
}

Event Event::scroll(Point locationInWindow, double deltaX, double deltaY)
{
    Event e;
    e.type_ = EventType::ScrollWheel;
    e.location_ = locationInWindow;
    e.deltaX_ = deltaX;
    e.deltaY_ = deltaY;
    return e;
}

Event Event::magnify(Point locationInWindow, double magnification)
{
    Event e;
    e.type_ = EventType::Magnify;
    e.location_ = locationInWindow;
    e.magnification_ = magnification;
    return e;
}

void Event::setWindow(const std::shared_ptr<Window>& window)
{
    // Pointer and number change together so they cannot disagree; null resets the number to 0.
    window_ = window;
    windowNumber_ = window ? window->windowNumber() : 0;
}

bool Event::isMouseEvent() const
{
    // Scrolling, magnifying, entering and exiting count as mouse events through the default.
    // FlagsChanged is neither a mouse event nor, by isKeyEvent, a key event.
    switch (type_) {
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::FlagsChanged:
        return false;
    default:
        return true;
    }
}

std::uint64_t Event::currentModifierFlags()
{
    return g_currentModifierFlags;
}

void Event::setCurrentModifierFlags(std::uint64_t flags)
{
    g_currentModifierFlags = flags;
}

}  // namespace platform
