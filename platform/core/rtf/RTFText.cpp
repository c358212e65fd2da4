#include "platform/core/rtf/RTFText.h"

#include "platform/core/text/TextAttributes.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kReplacementCharacter = 0xFFFD;

void appendHexByte(QByteArray& out, uint value)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

void appendUnicode(QByteArray& out, char16_t unit, bool& unicodeCountSet)
{
    if (!unicodeCountSet) {
        out += "\\uc0";
        unicodeCountSet = true;
    }
    // The control word, its five digits at most and its space, made in
    // place: this runs for every character outside Latin-1.
    char buffer[8] = {'\\', 'u'};
    char digits[5];
    int count = 0;
    uint value = unit;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    int length = 2;
    while (count > 0)
        buffer[length++] = digits[--count];
    buffer[length++] = ' ';
    out.append(buffer, length);
}

// Characters that go out as they are: printable ASCII but the three RTF
// delimiters, and tab.
bool isPlain(char16_t c)
{
    return ((c >= 0x20 && c < 0x7F) || c == u'\t') && c != u'\\' && c != u'{' && c != u'}';
}

// Appends a stretch of plain characters, narrowed through a small buffer so
// the output grows once per stretch rather than once per character.
void appendPlain(QByteArray& out, const QChar* units, qsizetype count)
{
    char buffer[512];
    while (count > 0) {
        const qsizetype n = std::min<qsizetype>(count, qsizetype(sizeof buffer));
        for (qsizetype k = 0; k < n; ++k)
            buffer[k] = char(units[k].unicode());
        out.append(buffer, n);
        units += n;
        count -= n;
    }
}

}  // namespace

void RTFText::append(QByteArray& out, QStringView text, qsizetype from, qsizetype to, bool& unicodeCountSet)
{
    for (qsizetype i = from; i < to; ++i) {
        if (isPlain(text[i].unicode())) {
            qsizetype end = i + 1;
            while (end < to && isPlain(text[end].unicode()))
                ++end;
            appendPlain(out, text.data() + i, end - i);
            i = end - 1;
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\r') {
            // Paragraph ends are the writer's; a CR that gets here is the
            // first half of a CR LF, whose LF ends the paragraph.
        } else if (c < 0x20 || c == 0x7F || (c >= 0xA0 && c <= 0xFF)) {
            appendHexByte(out, c);
        } else if (c == kLineSeparator) {
            out += "\\line ";
        } else if (c == NSAttachmentCharacter) {
            // Attachments have no place in plain RTF; their character goes.
        } else if (QChar::isSurrogate(c)) {
            const bool paired = QChar::isHighSurrogate(c)
                                    ? i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())
                                    : i > 0 && QChar::isHighSurrogate(text[i - 1].unicode());
            appendUnicode(out, paired ? c : kReplacementCharacter, unicodeCountSet);
        } else {
            appendUnicode(out, c, unicodeCountSet);
        }
    }
}

QByteArray RTFText::escaped(QStringView text)
{
    QByteArray out;
    bool unicodeCountSet = false;
    append(out, text, 0, text.size(), unicodeCountSet);
    return out;
}

}  // namespace platform
