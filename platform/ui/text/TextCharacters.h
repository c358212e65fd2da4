#pragma once

#include "platform/core/base/Geometry.h"

#include <QString>

#include <algorithm>

namespace platform::TextCharacters {

// A range cut to a text of the given length.
inline Range clampedTo(Range range, qint64 length)
{
    const qint64 location = std::clamp<qint64>(range.location, 0, length);
    return Range{location, std::clamp<qint64>(range.length, 0, length - location)};
}

// A character that ends a line: the paragraph breaks and the line separator.
inline bool isLineSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// A character that ends a paragraph (a line separator only ends a line).
inline bool isParagraphSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

// Where the paragraph starting at start ends, its separator included ("\r\n"
// is one separator): the start of the next paragraph, or the text's length.
inline qint64 endOfParagraph(const QString& s, qint64 start)
{
    const qint64 n = s.size();
    qint64 end = start;
    while (end < n && !isParagraphSeparator(s[end]))
        ++end;
    if (end == n)
        return n;
    return s[end] == u'\r' && end + 1 < n && s[end + 1] == u'\n' ? end + 2 : end + 1;
}

// Whether the character at i belongs to a word, as word movement and word
// deletion see it.
inline bool isWordCharacter(const QString& s, qint64 i)
{
    const QChar c = s[i];
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate())
        return true;
    // An apostrophe between letters belongs to the word ("don't").
    if (c == u'\'' || c == QChar(0x2019))
        return i > 0 && i + 1 < s.size() && s[i - 1].isLetterOrNumber() && s[i + 1].isLetterOrNumber();
    return false;
}

}  // namespace platform::TextCharacters
