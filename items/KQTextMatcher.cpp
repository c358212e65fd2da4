#include "items/KQTextMatcher.h"

namespace {

bool isAscii(QStringView text)
{
    // One pass with no early exit: the compiler turns it into wide loads.
    char16_t bits = 0;
    for (const QChar c : text)
        bits |= c.unicode();
    return bits < 0x80;
}

inline char16_t asciiLower(char16_t c)
{
    return char16_t(c + (char16_t(c - u'A') < 26u ? 32 : 0));
}

}  // namespace

KQTextMatcher::KQTextMatcher(const QString& query) : query_(query)
{
    if (!isAscii(query_))
        return;
    lowered_.reserve(size_t(query_.size()));
    for (const QChar c : query_)
        lowered_.push_back(asciiLower(c.unicode()));
}

qint64 KQTextMatcher::appendMatches(QStringView text, std::vector<platform::Range>& ranges) const
{
    const qsizetype length = query_.size();
    if (length == 0 || text.size() < length)
        return 0;
    if (!lowered_.empty() && isAscii(text))
        return appendAsciiMatches(text, ranges);
    qint64 count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(query_, from, Qt::CaseInsensitive);
        if (at < 0)
            return count;
        ranges.push_back(platform::Range{at, length});
        ++count;
        from = at + length;
    }
}

qint64 KQTextMatcher::appendAsciiMatches(QStringView text, std::vector<platform::Range>& ranges) const
{
    const char16_t* const chars = text.utf16();
    const qsizetype length = qsizetype(lowered_.size());
    const qsizetype last = text.size() - length;
    const char16_t first = lowered_[0];
    qint64 count = 0;
    for (qsizetype at = 0; at <= last;) {
        if (asciiLower(chars[at]) == first) {
            qsizetype i = 1;
            while (i < length && asciiLower(chars[at + i]) == lowered_[size_t(i)])
                ++i;
            if (i == length) {
                ranges.push_back(platform::Range{at, length});
                ++count;
                at += length;
                continue;
            }
        }
        ++at;
    }
    return count;
}
