/*
 * Checks how Qt key events become platform events and how menu key equivalents become Qt
 * shortcuts. The first test sends a table of key presses through KeyMapping::keyEvent and compares
 * the resulting fields. The second covers what the table leaves out: modifier keys on their own,
 * repeats and releases. The last goes the other way, from characters and platform flags to a
 * QKeySequence.
 */
#include "host/qt/KeyMapping.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

using host::KeyMapping;
namespace Flags = platform::EventModifierFlags;

// The first three fields build the Qt event and the other four are what the platform event must
// hold. The table fills them by position, so their order matters.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;  // what Qt reports
    unsigned short keyCode;
    std::uint64_t flags;
    QString characters;
    // Shift still counts here: Shift+A expects "A", not "a". Ctrl, Alt and Meta leave no trace in
    // it.
    QString ignoringModifiers;
};

TEST(KeyMapping, QtKeysBecomeTheOriginalKeyCodesModifiersAndCharacters)
{
    // Keys without printable text, such as Left, Delete and F5, expect a character from Unicode's
    // private use area, like 0xF702 for Left. The é row expects the key code 0xFFFF, yet its text
    // comes through unchanged. Key code 0 is a real one, belonging to A.
    const std::vector<KeyCase> cases = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 0, 0, QStringLiteral("a"), QStringLiteral("a")},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 0, Flags::Shift, QStringLiteral("A"), QStringLiteral("A")},
        // Ctrl is Command: Qt's control character becomes the key's letter.
        {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), 6, Flags::Command, QStringLiteral("z"),
         QStringLiteral("z")},
        {Qt::Key_O, Qt::ControlModifier | Qt::AltModifier, QString(), 31, Flags::Command | Flags::Option,
         QStringLiteral("o"), QStringLiteral("o")},
        // Meta is Control.
        {Qt::Key_A, Qt::MetaModifier, QStringLiteral("a"), 0, Flags::Control, QStringLiteral("a"), QStringLiteral("a")},
        {Qt::Key_Left, Qt::AltModifier, QString(), 123, Flags::Option, QString(QChar(0xF702)), QString(QChar(0xF702))},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), 51, 0, QString(QChar(0x7F)), QString(QChar(0x7F))},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 36, 0, QStringLiteral("\r"), QStringLiteral("\r")},
        {Qt::Key_Delete, Qt::NoModifier, QString(), 117, 0, QString(QChar(0xF728)), QString(QChar(0xF728))},
        {Qt::Key_F5, Qt::NoModifier, QString(), 96, 0, QString(QChar(0xF708)), QString(QChar(0xF708))},
        {Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"), 0xFFFF, 0, QStringLiteral("é"), QStringLiteral("é")},
    };
    for (const auto& c : cases) {
        QKeyEvent qt(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const platform::Event e = KeyMapping::keyEvent(qt, 3);
        // Names the failing row by its shortcut, such as Ctrl+Z, as all rows share the
        // expectations below.
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString());
        EXPECT_EQ(e.type(), platform::EventType::KeyDown);
        EXPECT_EQ(e.keyCode(), c.keyCode);
        EXPECT_EQ(e.modifierFlags(), c.flags);
        EXPECT_EQ(e.characters(), c.characters);
        EXPECT_EQ(e.charactersIgnoringModifiers(), c.ignoringModifiers);
        EXPECT_EQ(e.windowNumber(), 3);
    }
}

TEST(KeyMapping, RepeatsAndReleasesKeepTheirKind)
{
    // Modifier keys change the flags and type nothing. (Qt builds these
    // events with the state before the key and reports the state after it.)
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    const platform::Event flags = KeyMapping::keyEvent(shift, 1);
    EXPECT_EQ(flags.type(), platform::EventType::FlagsChanged);
    // The event was built with no modifiers, so Shift comes from the state after the press.
    EXPECT_EQ(flags.modifierFlags(), Flags::Shift);
    EXPECT_EQ(flags.keyCode(), 56);
    EXPECT_EQ(flags.characters(), QString());
    // The reverse: built with Shift held, and after the release no flag is left.
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(KeyMapping::keyEvent(shiftUp, 1).type(), platform::EventType::FlagsChanged);
    EXPECT_EQ(KeyMapping::keyEvent(shiftUp, 1).modifierFlags(), 0u);

    // The last argument marks the press as an auto-repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), true);
    EXPECT_TRUE(KeyMapping::keyEvent(repeat, 1).isARepeat());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    EXPECT_EQ(KeyMapping::keyEvent(release, 1).type(), platform::EventType::KeyUp);
    EXPECT_FALSE(KeyMapping::keyEvent(release, 1).isARepeat());
}

TEST(KeyMapping, KeyEquivalentsShowAsShortcuts)
{
    // Command shows as Ctrl, Option as Alt and Control as Meta, matching the table of key presses
    // above.
    EXPECT_EQ(KeyMapping::shortcut(QStringLiteral("z"), Flags::Command), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // An upper-case equivalent means Shift.
    EXPECT_EQ(KeyMapping::shortcut(QStringLiteral("Z"), Flags::Command), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(KeyMapping::shortcut(QStringLiteral("o"), Flags::Command | Flags::Option),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    EXPECT_EQ(KeyMapping::shortcut(QStringLiteral("1"), Flags::Control), QKeySequence(Qt::META | Qt::Key_1));
    // Without a character there is no shortcut, even when a modifier flag is given.
    EXPECT_EQ(KeyMapping::shortcut(QString(), Flags::Command), QKeySequence());
}

}  // namespace
