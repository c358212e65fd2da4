#pragma once

#include "platform/core/base/Geometry.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace platform {

class Object;
class TrackingArea;
class Window;

// Event types with the original numbering.
enum class EventType {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    Magnify = 30,
};

// Modifier bits as the original reports them; the host maps Ctrl to Command,
// Alt to Option and Meta to Control.
namespace EventModifierFlags {
constexpr std::uint64_t CapsLock = 0x10000;
constexpr std::uint64_t Shift = 0x20000;
constexpr std::uint64_t Control = 0x40000;
constexpr std::uint64_t Option = 0x80000;
constexpr std::uint64_t Command = 0x100000;
constexpr std::uint64_t NumericPad = 0x200000;
constexpr std::uint64_t Help = 0x400000;
constexpr std::uint64_t Function = 0x800000;
constexpr std::uint64_t DeviceIndependentFlagsMask = 0xFFFF0000;
}  // namespace EventModifierFlags

// Where a touchpad gesture (scrolling) stands, with the original bits.
namespace EventPhase {
constexpr unsigned None = 0;
constexpr unsigned Began = 0x1;
constexpr unsigned Stationary = 0x2;
constexpr unsigned Changed = 0x4;
constexpr unsigned Ended = 0x8;
constexpr unsigned Cancelled = 0x10;
constexpr unsigned MayBegin = 0x20;
}  // namespace EventPhase

// The original (ANSI) virtual key codes the platform works in.
namespace KeyCode {
constexpr unsigned short A = 0, S = 1, D = 2, F = 3, H = 4, G = 5, Z = 6, X = 7, C = 8, V = 9, B = 11,
                         Q = 12, W = 13, E = 14, R = 15, Y = 16, T = 17, O = 31, U = 32, I = 34, P = 35,
                         L = 37, J = 38, K = 40, N = 45, M = 46;
constexpr unsigned short Digit1 = 18, Digit2 = 19, Digit3 = 20, Digit4 = 21, Digit6 = 22, Digit5 = 23,
                         Digit9 = 25, Digit7 = 26, Digit8 = 28, Digit0 = 29;
constexpr unsigned short Return = 36, Tab = 48, Space = 49, Delete = 51, Escape = 53, Home = 115,
                         PageUp = 116, ForwardDelete = 117, End = 119, PageDown = 121, LeftArrow = 123,
                         RightArrow = 124, DownArrow = 125, UpArrow = 126;
}  // namespace KeyCode

// One input event, a value. Mouse locations are in window coordinates
// (bottom-left origin).
class Event {
public:
    Event() = default;

    // The original constructors; context is unused (there is no graphics
    // context to pass) and may be null.
    static Event mouseEventWithType(EventType type, Point location, std::uint64_t modifierFlags,
                                    double timestamp, long windowNumber, const Object* context,
                                    long eventNumber, long clickCount, float pressure);
    static Event keyEventWithType(EventType type, Point location, std::uint64_t modifierFlags,
                                  double timestamp, long windowNumber, const Object* context,
                                  const QString& characters, const QString& charactersIgnoringModifiers,
                                  bool isARepeat, unsigned short keyCode);
    // Conveniences for tests and the host.
    static Event mouse(EventType type, Point locationInWindow, long clickCount = 1,
                       std::uint64_t modifierFlags = 0);
    static Event key(unsigned short keyCode, const QString& characters, std::uint64_t modifierFlags = 0,
                     EventType type = EventType::KeyDown);
    static Event scroll(Point locationInWindow, double deltaX, double deltaY);
    static Event magnify(Point locationInWindow, double magnification);

    EventType type() const { return type_; }
    Point locationInWindow() const { return location_; }
    std::uint64_t modifierFlags() const { return modifierFlags_; }
    double timestamp() const { return timestamp_; }
    long windowNumber() const { return windowNumber_; }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    long eventNumber() const { return eventNumber_; }
    long clickCount() const { return clickCount_; }
    float pressure() const { return pressure_; }
    long buttonNumber() const { return buttonNumber_; }
    QString characters() const { return characters_; }
    QString charactersIgnoringModifiers() const { return charactersIgnoringModifiers_; }
    bool isARepeat() const { return isARepeat_; }
    unsigned short keyCode() const { return keyCode_; }
    double deltaX() const { return deltaX_; }
    double deltaY() const { return deltaY_; }
    double scrollingDeltaX() const { return deltaX_; }
    double scrollingDeltaY() const { return deltaY_; }
    double magnification() const { return magnification_; }
    // Scrolling: the gesture's phase while fingers are down, the momentum
    // phase once they lifted (EventPhase bits; None for a plain wheel).
    unsigned phase() const { return phase_; }
    unsigned momentumPhase() const { return momentumPhase_; }
    void setPhases(unsigned phase, unsigned momentumPhase) { phase_ = phase, momentumPhase_ = momentumPhase; }
    // The area an entered or exited event is about.
    std::shared_ptr<TrackingArea> trackingArea() const { return trackingArea_.lock(); }

    void setWindow(const std::shared_ptr<Window>& window);
    void setDelta(double dx, double dy) { deltaX_ = dx, deltaY_ = dy; }
    void setButtonNumber(long n) { buttonNumber_ = n; }
    void setTimestamp(double t) { timestamp_ = t; }
    void setTrackingArea(const std::shared_ptr<TrackingArea>& area) { trackingArea_ = area; }

    bool isMouseEvent() const;
    bool isKeyEvent() const { return type_ == EventType::KeyDown || type_ == EventType::KeyUp; }

    // The keyboard modifier state right now, not that of any one event.
    // The host keeps it current; tests set it.
    static std::uint64_t currentModifierFlags();
    static void setCurrentModifierFlags(std::uint64_t flags);

private:
    // The fields every event kind shares.
    static Event withCommonFields(EventType type, Point location, std::uint64_t modifierFlags, double timestamp,
                                  long windowNumber);
    EventType type_ = EventType::LeftMouseDown;
    Point location_;
    std::uint64_t modifierFlags_ = 0;
    double timestamp_ = 0;
    long windowNumber_ = 0;
    std::weak_ptr<Window> window_;
    long eventNumber_ = 0;
    long clickCount_ = 0;
    float pressure_ = 0;
    long buttonNumber_ = 0;
    QString characters_;
    QString charactersIgnoringModifiers_;
    bool isARepeat_ = false;
    unsigned short keyCode_ = 0;
    double deltaX_ = 0;
    double deltaY_ = 0;
    double magnification_ = 0;
    unsigned phase_ = 0;
    unsigned momentumPhase_ = 0;
    std::weak_ptr<TrackingArea> trackingArea_;
};

}  // namespace platform
