/*
 * Turns Qt key input into platform key events, and platform keys back into Qt ones. keyEvent is
 * the main path: it takes the modifier flags, asks functionKeyCharacters for keys with fixed
 * characters, falls back to the event's own text, and adds the virtual code from the keyCodes
 * table. qtKeyForKeyCode searches the same table backwards, while shortcut turns a menu item's
 * character and modifier mask into a QKeySequence. Nothing but that constant table is kept between
 * calls, so they may come in any order.
 */
#include "host/qt/KeyMapping.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <unordered_map>

namespace host {

namespace {

using namespace platform::EventModifierFlags;

constexpr unsigned short NoKeyCode = 0xFFFF;

const std::unordered_map<int, unsigned short>& keyCodes()
{
    namespace K = platform::KeyCode;
    // Built on the first call and not changed after. Tab and Backtab share one code, so the way
    // back from a code to a Qt key is not unique.
    static const std::unordered_map<int, unsigned short> codes = {
        {Qt::Key_A, K::A}, {Qt::Key_S, K::S}, {Qt::Key_D, K::D}, {Qt::Key_F, K::F}, {Qt::Key_H, K::H},
        {Qt::Key_G, K::G}, {Qt::Key_Z, K::Z}, {Qt::Key_X, K::X}, {Qt::Key_C, K::C}, {Qt::Key_V, K::V},
        {Qt::Key_B, K::B}, {Qt::Key_Q, K::Q}, {Qt::Key_W, K::W}, {Qt::Key_E, K::E}, {Qt::Key_R, K::R},
        {Qt::Key_Y, K::Y}, {Qt::Key_T, K::T}, {Qt::Key_O, K::O}, {Qt::Key_U, K::U}, {Qt::Key_I, K::I},
        {Qt::Key_P, K::P}, {Qt::Key_L, K::L}, {Qt::Key_J, K::J}, {Qt::Key_K, K::K}, {Qt::Key_N, K::N},
        {Qt::Key_M, K::M},
        {Qt::Key_1, K::Digit1}, {Qt::Key_2, K::Digit2}, {Qt::Key_3, K::Digit3}, {Qt::Key_4, K::Digit4},
        {Qt::Key_5, K::Digit5}, {Qt::Key_6, K::Digit6}, {Qt::Key_7, K::Digit7}, {Qt::Key_8, K::Digit8},
        {Qt::Key_9, K::Digit9}, {Qt::Key_0, K::Digit0},
        {Qt::Key_Equal, 24}, {Qt::Key_Minus, 27}, {Qt::Key_BracketRight, 30}, {Qt::Key_BracketLeft, 33},
        {Qt::Key_Apostrophe, 39}, {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43},
        {Qt::Key_Slash, 44}, {Qt::Key_Period, 47}, {Qt::Key_QuoteLeft, 50},
        {Qt::Key_Return, K::Return}, {Qt::Key_Enter, 76}, {Qt::Key_Tab, K::Tab}, {Qt::Key_Backtab, K::Tab},
        {Qt::Key_Space, K::Space}, {Qt::Key_Backspace, K::Delete}, {Qt::Key_Escape, K::Escape},
        {Qt::Key_Home, K::Home}, {Qt::Key_End, K::End}, {Qt::Key_PageUp, K::PageUp},
        {Qt::Key_PageDown, K::PageDown}, {Qt::Key_Delete, K::ForwardDelete}, {Qt::Key_Help, 114},
        {Qt::Key_Left, K::LeftArrow}, {Qt::Key_Right, K::RightArrow}, {Qt::Key_Down, K::DownArrow},
        {Qt::Key_Up, K::UpArrow},
        {Qt::Key_F1, 122}, {Qt::Key_F2, 120}, {Qt::Key_F3, 99}, {Qt::Key_F4, 118}, {Qt::Key_F5, 96},
        {Qt::Key_F6, 97}, {Qt::Key_F7, 98}, {Qt::Key_F8, 100}, {Qt::Key_F9, 101}, {Qt::Key_F10, 109},
        {Qt::Key_F11, 103}, {Qt::Key_F12, 111},
        {Qt::Key_Shift, 56}, {Qt::Key_Control, 55}, {Qt::Key_Alt, 58}, {Qt::Key_Meta, 59},
        {Qt::Key_CapsLock, 57},
    };
    return codes;
}

// The characters the original reports for keys that type none of their own:
// control characters for editing keys, private-use function-key codes for
// the rest.
QString functionKeyCharacters(int key)
{
    auto ch = [](char16_t c) { return QString(QChar(c)); };
    switch (key) {
    case Qt::Key_Return: return ch(u'\r');
    case Qt::Key_Enter: return ch(0x03);
    case Qt::Key_Tab: return ch(u'\t');
    case Qt::Key_Backtab: return ch(0x19);
    case Qt::Key_Backspace: return ch(0x7F);
    case Qt::Key_Escape: return ch(0x1B);
    case Qt::Key_Up: return ch(0xF700);
    case Qt::Key_Down: return ch(0xF701);
    case Qt::Key_Left: return ch(0xF702);
    case Qt::Key_Right: return ch(0xF703);
    case Qt::Key_Delete: return ch(0xF728);
    case Qt::Key_Home: return ch(0xF729);
    case Qt::Key_End: return ch(0xF72B);
    case Qt::Key_PageUp: return ch(0xF72C);
    case Qt::Key_PageDown: return ch(0xF72D);
    case Qt::Key_Help: return ch(0xF746);
    default:
        // The codes run on from F1: F5 gives 0xF704 + 4 = 0xF708, and F35 ends at 0xF726, just
        // short of Delete's 0xF728. An empty result tells keyEvent to use the event's own text.
        if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
            return ch(char16_t(0xF704 + (key - Qt::Key_F1)));
        return QString();
    }
}

}  // namespace

std::uint64_t KeyMapping::modifierFlags(Qt::KeyboardModifiers modifiers)
{
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= Command;
    if (modifiers & Qt::AltModifier)
        flags |= Option;
    if (modifiers & Qt::MetaModifier)
        flags |= Control;
    // Qt modifiers not tested here, such as GroupSwitchModifier, are dropped.
    if (modifiers & Qt::KeypadModifier)
        flags |= NumericPad;
    return flags;
}

int KeyMapping::qtKeyForKeyCode(unsigned code)
{
    // Candidate Qt keys are tried in order and the first match wins, so Tab, which comes before
    // Backtab, answers for their shared code. Shift, Control, Alt, Meta, CapsLock and Help lie
    // outside these ranges and are not tried.
    const int ranges[][2] = {{Qt::Key_Space, Qt::Key_AsciiTilde}, {Qt::Key_Escape, Qt::Key_PageDown},
                             {Qt::Key_F1, Qt::Key_F20}};
    for (const auto& range : ranges)
        for (int key = range[0]; key <= range[1]; ++key)
            if (keyCode(key) == code)
                return key;
    return 0;
}

unsigned short KeyMapping::keyCode(int qtKey)
{
    auto it = keyCodes().find(qtKey);
    return it == keyCodes().end() ? NoKeyCode : it->second;
}

platform::Event KeyMapping::keyEvent(const QKeyEvent& event, long windowNumber)
{
    const int key = event.key();
    const std::uint64_t flags = modifierFlags(event.modifiers());
    QString characters = functionKeyCharacters(key);
    QString ignoring = characters;
    if (characters.isEmpty()) {
        characters = event.text();
        // With Ctrl held Qt reports a control character; the original keeps
        // the key's own character (Command does not change what a key types).
        const bool printable = !characters.isEmpty() && characters.front().isPrint();
        // Qt's key values in this range equal the ASCII characters, letters as capitals, so the
        // key itself can supply a character when the text has none to print. Ctrl+C arrives as key
        // 0x43 with text 0x03; base becomes "c", and both strings end up as "c".
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
            QChar base = QChar(key);
            if (base.isLetter())
                base = (flags & Shift) ? base.toUpper() : base.toLower();
            if (!printable)
                characters = QString(base);
            // A letter follows Shift alone here, so with Caps Lock on the A key can type "A" while
            // this stays "a".
            ignoring = base.isLetter() ? QString(base) : (printable ? characters : QString(base));
        } else {
            ignoring = characters;
        }
    }
    // Modifier keys going down or up change the flags; they type nothing.
    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                             || key == Qt::Key_Meta || key == Qt::Key_CapsLock;
    if (modifierKey)
        characters = ignoring = QString();
    // The modifier test comes first, so the release of a modifier key is FlagsChanged too, not
    // KeyUp.
    const platform::EventType type = modifierKey ? platform::EventType::FlagsChanged
                                     : event.type() == QEvent::KeyRelease ? platform::EventType::KeyUp
                                                                          : platform::EventType::KeyDown;
    const unsigned short code = keyCode(key);
    // Qt's timestamp counts milliseconds and is passed on in seconds: 1500 becomes 1.5.
    return platform::Event::keyEventWithType(type, platform::Point{}, flags, double(event.timestamp()) / 1000.0,
                                             windowNumber, nullptr, characters, ignoring, event.isAutoRepeat(),
                                             code);
}

QKeySequence KeyMapping::shortcut(const QString& keyEquivalent, std::uint64_t mask)
{
    // front() needs a character, so an empty equivalent has to leave first.
    if (keyEquivalent.isEmpty())
        return QKeySequence();
    const QChar c = keyEquivalent.front();
    int combination = 0;
    // A capital letter implies Shift even without the mask: "S" with Command gives Ctrl+Shift+S,
    // "s" gives Ctrl+S. Only the first character of the equivalent counts.
    if (c.isLetter() && c.isUpper())
        combination |= Qt::SHIFT;
    if (mask & Shift)
        combination |= Qt::SHIFT;
    if (mask & Command)
        combination |= Qt::CTRL;
    if (mask & Option)
        combination |= Qt::ALT;
    if (mask & Control)
        combination |= Qt::META;
    // Qt numbers letter keys by their capitals, hence toUpper. The switch looks at the untouched
    // character and replaces the key where that character stands for an editing or arrow key.
    int key = c.toUpper().unicode();
    switch (c.unicode()) {
    case u'\r': key = Qt::Key_Return; break;
    case u'\t': key = Qt::Key_Tab; break;
    case 0x08:
    case 0x7F: key = Qt::Key_Backspace; break;
    case 0x1B: key = Qt::Key_Escape; break;
    case 0xF700: key = Qt::Key_Up; break;
    case 0xF701: key = Qt::Key_Down; break;
    case 0xF702: key = Qt::Key_Left; break;
    case 0xF703: key = Qt::Key_Right; break;
    case 0xF728: key = Qt::Key_Delete; break;
    default: break;
    }
    return QKeySequence(combination | key);
}

}  // namespace host
