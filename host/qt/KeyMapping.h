#pragma once

#include "platform/ui/views/Event.h"

#include <Qt>
#include <QString>
#include <cstdint>

class QKeyEvent;
class QKeySequence;

namespace host {

// Qt's keys and modifiers in the platform's terms: Ctrl is Command, Alt is
// Option, Meta is Control; keys become the original virtual key codes and
// the characters the original would report.
class KeyMapping {
public:
    static std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers);
    // 0xFFFF for a key without a code.
    static unsigned short keyCode(int qtKey);
    // The Qt key a key code stands for (0 when none does).
    static int qtKeyForKeyCode(unsigned keyCode);
    static platform::Event keyEvent(const QKeyEvent& event, long windowNumber);
    // A menu item's key equivalent as a shortcut to show ("" when none).
    static QKeySequence shortcut(const QString& keyEquivalent, std::uint64_t modifierMask);
};

}  // namespace host
