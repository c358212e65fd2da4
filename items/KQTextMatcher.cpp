/*
 * Finds the ranges of a query in a text, ignoring case, along one of two paths. The constructor
 * lowers an all-ASCII query and keeps both cases of its first character. appendMatches takes the
 * fast path only when the text is ASCII too; there nextStart proposes a start and
 * appendAsciiMatches compares the rest.
 */
#include "items/KQTextMatcher.h"

#include <bit>
#include <cstring>

namespace {

bool isAscii(QStringView text)
{
    // Four characters a word, with no early exit: texts are short and
    // nearly always plain.
    constexpr quint64 high = 0xff80ff80ff80ff80ull;
    const char16_t* chars = text.utf16();
    const char16_t* const end = chars + text.size();
    quint64 bits = 0;
    for (; end - chars >= 4; chars += 4) {
        quint64 word;
        std::memcpy(&word, chars, sizeof word);
        bits |= word;
    }
    // The leftover characters land in the lowest 16 bits, which the mask covers as well, so one
    // test serves both loops.
    for (; chars != end; ++chars)
        bits |= *chars;
    return (bits & high) == 0;
}

inline char16_t asciiLower(char16_t c)
{
    // Below 'A' the subtraction wraps round, so one comparison checks both ends: '@' gives 0xffff
    // and stays, 'Z' gives 25 and becomes 'z'.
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
    if (lowered_.empty())
        return;
    firstLower_ = lowered_[0];
    firstUpper_ = char16_t(firstLower_ - (char16_t(firstLower_ - u'a') < 26u ? 32 : 0));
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
    const qsizetype size = text.size();
    const qsizetype length = qsizetype(lowered_.size());
    const qsizetype last = size - length;
    qint64 count = 0;
    for (qsizetype at = nextStart(chars, 0, size); at >= 0 && at <= last; at = nextStart(chars, at, size)) {
        qsizetype i = 1;
        while (i < length && asciiLower(chars[at + i]) == lowered_[size_t(i)])
            ++i;
        if (i < length) {
            // Moves on by one only, since a match may begin inside the failed attempt: "aab" in
            // "aaab" fails at 0 and matches at 1.
            ++at;
            continue;
        }
        ranges.push_back(platform::Range{at, length});
        ++count;
        at += length;
    }
    return count;
}

qsizetype KQTextMatcher::nextStart(const char16_t* chars, qsizetype from, qsizetype size) const
{
    // Eight characters at a time against both cases of the query's first.
    using Lanes = quint16 __attribute__((vector_size(16)));
    const Lanes lower = Lanes{} + firstLower_;
    const Lanes upper = Lanes{} + firstUpper_;
    for (; from + 8 <= size; from += 8) {
        Lanes block;
        std::memcpy(&block, chars + from, sizeof block);
        const auto hits = (block == lower) | (block == upper);
        quint64 halves[2];
        // A matching lane is all ones, so the zero bits below it, divided by 16, give its index on
        // a little-endian machine: a hit in lane 5 has 16 zeros in the second half, hence from + 4
        // + 1.
        std::memcpy(halves, &hits, sizeof halves);
        if (halves[0])
            return from + std::countr_zero(halves[0]) / 16;
        if (halves[1])
            return from + 4 + std::countr_zero(halves[1]) / 16;
    }
    // Fewer than eight characters are left; a full block would read past the text.
    for (; from < size; ++from)
        if (chars[from] == firstLower_ || chars[from] == firstUpper_)
            return from;
    return -1;
}
