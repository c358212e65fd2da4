/*
 * Names the attributes of styled text and numbers the line styles that underline and strikethrough
 * attributes hold. The text layout reads two of the keys, the font for each run and the paragraph
 * style from a paragraph's first character.
 */
#pragma once

#include <QString>

// The attribute keys of attributed strings, as archives store them.
namespace platform {

inline const QString NSFontAttributeName = QStringLiteral("NSFont");
// The stored string can be shorter than the constant's name, so always look up through the
// constant, not by its spelling.
inline const QString NSForegroundColorAttributeName = QStringLiteral("NSColor");
inline const QString NSBackgroundColorAttributeName = QStringLiteral("NSBackgroundColor");
inline const QString NSUnderlineStyleAttributeName = QStringLiteral("NSUnderline");
inline const QString NSUnderlineColorAttributeName = QStringLiteral("NSUnderlineColor");
inline const QString NSStrikethroughStyleAttributeName = QStringLiteral("NSStrikethrough");
inline const QString NSStrikethroughColorAttributeName = QStringLiteral("NSStrikethroughColor");
inline const QString NSLinkAttributeName = QStringLiteral("NSLink");
inline const QString NSParagraphStyleAttributeName = QStringLiteral("NSParagraphStyle");
inline const QString NSAttachmentAttributeName = QStringLiteral("NSAttachment");
inline const QString NSCursorAttributeName = QStringLiteral("NSCursor");
inline const QString NSSuperscriptAttributeName = QStringLiteral("NSSuperScript");
inline const QString NSBaselineOffsetAttributeName = QStringLiteral("NSBaselineOffset");
inline const QString NSKernAttributeName = QStringLiteral("NSKern");
inline const QString NSToolTipAttributeName = QStringLiteral("NSToolTip");

// Underline and strikethrough styles (integers in the attribute).
enum UnderlineStyle : int {
    NSUnderlineStyleNone = 0x00,
    NSUnderlineStyleSingle = 0x01,
    NSUnderlineStyleThick = 0x02,
    // Shares bit 0x01 with the single style, so compare the whole low byte instead of testing that
    // bit.
    NSUnderlineStyleDouble = 0x09,
    NSUnderlinePatternDot = 0x0100,
    NSUnderlinePatternDash = 0x0200,
    // Equals dot and dash combined (0x0100 | 0x0200), so patterns too are compared as a group.
    NSUnderlinePatternDashDot = 0x0300,
    NSUnderlinePatternDashDotDot = 0x0400,
    NSUnderlineByWord = 0x8000,
};

// The character an attachment occupies in the text.
inline constexpr char16_t NSAttachmentCharacter = 0xFFFC;

}  // namespace platform
