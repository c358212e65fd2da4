/*
 * Searches, splits, trims, recases, parses and encodes UTF-16 text. The functions that take a
 * character set walk the text with scalarAt or scalarBefore and step by the length these report,
 * so a surrogate pair is tested as one character while ranges and positions stay in UTF-16 units.
 * The number readers skip leading whitespace, then either add up digits in readDecimal or copy the
 * numeric prefix to ASCII for the C library. Scanning and decoding report failure with an empty
 * optional, whereas the plain value functions fall back to 0 or false.
 */
#include "platform/core/base/Strings.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace platform::strings {

namespace {

// The scalar value starting at index i and the number of UTF-16 units it
// takes. A lone surrogate stands for itself, one unit long.
char32_t scalarAt(QStringView s, qsizetype i, qsizetype* units)
{
    // The index must lie inside the view. The next unit is read only once it is known to exist, so
    // a high surrogate at the very end comes back as itself.
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        *units = 2;
        // The units D83D DE00 combine to U+1F600, and the caller must then advance by 2.
        return QChar::surrogateToUcs4(c, s[i + 1].unicode());
    }
    *units = 1;
    return c;
}

// The scalar value ending just before index end, and its length in units.
char32_t scalarBefore(QStringView s, qsizetype end, qsizetype* units)
{
    // Needs an end of at least 1, since it looks at the unit just before it.
    const char16_t c = s[end - 1].unicode();
    if (QChar::isLowSurrogate(c) && end >= 2 && QChar::isHighSurrogate(s[end - 2].unicode())) {
        *units = 2;
        return QChar::surrogateToUcs4(s[end - 2].unicode(), c);
    }
    *units = 1;
    return c;
}

Range clampedRange(Range r, qsizetype size)
{
    // The location is clamped first because the room left for the length depends on it: with size
    // 10, {8, 5} becomes {8, 2}. Location and length are never added, so a NotFound location
    // cannot overflow and ends as {10, 0}.
    const qint64 location = std::clamp<qint64>(r.location, 0, size);
    const qint64 length = std::clamp<qint64>(r.length, 0, size - location);
    return Range{location, length};
}

bool isAsciiDigit(QChar c)
{
    // ASCII only, because readDecimal subtracts '0' to get the digit's value, which would be wrong
    // for the digits of other scripts.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

qsizetype skipWhitespaceAndNewlines(QStringView s, qsizetype i)
{
    const CharacterSet& skip = CharacterSet::whitespaceAndNewline();
    // Stops at the first character outside the set, or at the end of the text, so callers must
    // check the index before they read there.
    while (i < s.size()) {
        qsizetype units = 1;
        if (!skip.contains(scalarAt(s, i, &units)))
            break;
        i += units;
    }
    return i;
}

// Leading decimal integer with an optional sign, saturating at the bounds.
// Answers the index after the digits, or -1 when there is no digit.
template <typename Int>
qsizetype readDecimal(QStringView s, qsizetype i, Int* out)
{
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    // The digit must follow the sign directly, so "- 5" and a lone "+" hold no number.
    if (i >= s.size() || !isAsciiDigit(s[i]))
        return -1;
    // Accumulate towards the sign's side so the minimum needs no special case.
    Int value = 0;
    bool saturated = false;
    // Once saturated, the loop still walks over the remaining digits, so the returned index lies
    // after the whole number and not in the middle of it.
    for (; i < s.size() && isAsciiDigit(s[i]); ++i) {
        if (saturated)
            continue;
        const Int digit = static_cast<Int>(s[i].unicode() - u'0');
        if (negative) {
            // The limit is tested before multiplying, since signed overflow is undefined. For a
            // 32-bit int at -214748364, the digit 8 gives the limit -214748364 and passes, landing
            // exactly on the minimum; the digit 9 gives -214748363 and saturates.
            if (value < (std::numeric_limits<Int>::min() + digit) / 10) {
                value = std::numeric_limits<Int>::min();
                saturated = true;
                continue;
            }
            value = value * 10 - digit;
        } else {
            // The mirror of the negative case: at 214748364 the digit 7 still fits and reaches
            // 2147483647, while 8 saturates.
            if (value > (std::numeric_limits<Int>::max() - digit) / 10) {
                value = std::numeric_limits<Int>::max();
                saturated = true;
                continue;
            }
            value = value * 10 + digit;
        }
    }
    *out = value;
    return i;
}

// The leading floating-point number in C syntax (sign, digits, optional
// fraction, optional exponent) as ASCII, or empty when there is none.
QByteArray leadingFloatText(const QString& s)
{
    qsizetype i = skipWhitespaceAndNewlines(s, 0);
    QByteArray text;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        text += static_cast<char>(s[i++].unicode());
    // Counts digits on both sides of the point, so "5." and ".5" are numbers but "." and "-." are
    // not.
    qsizetype digits = 0;
    for (; i < s.size() && isAsciiDigit(s[i]); ++i, ++digits)
        text += static_cast<char>(s[i].unicode());
    if (i < s.size() && s[i] == u'.') {
        text += '.';
        for (++i; i < s.size() && isAsciiDigit(s[i]); ++i, ++digits)
            text += static_cast<char>(s[i].unicode());
    }
    if (digits == 0)
        return {};
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        // The exponent is read ahead with its own index and joined on only when it has a digit, so
        // "2e" and "2e+" both give "2".
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            exponent += static_cast<char>(s[j++].unicode());
        if (j < s.size() && isAsciiDigit(s[j])) {
            for (; j < s.size() && isAsciiDigit(s[j]); ++j)
                exponent += static_cast<char>(s[j].unicode());
            text += exponent;
        }
    }
    return text;
}

// The C locale, so the decimal point is '.' whatever the process locale is.
locale_t cLocale()
{
    // Created once and kept for the life of the process. Passing it to the parsing call leaves the
    // process locale untouched.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

void appendUtf8(QByteArray& out, char32_t c)
{
    // The ranges pick one to four bytes; the first byte carries the length and the others six bits
    // each. U+20AC goes out as E2 82 AC. Surrogates must be replaced by the caller, since they
    // would be written here as three-byte forms that are not valid UTF-8.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isWordCharacter(char32_t c)
{
    // Ideographs are letters (Lo) or letter numbers (Nl) in Unicode, so this
    // covers them too.
    return QChar::isLetterOrNumber(c);
}

}  // namespace

Range rangeOfString(const QString& haystack, const QString& needle, unsigned options)
{
    return rangeOfString(haystack, needle, options, Range{0, haystack.size()});
}

Range rangeOfString(const QString& haystack, const QString& needle, unsigned options, Range searchRange)
{
    // An empty needle is never found, whatever the options.
    if (needle.isEmpty())
        return Range::notFound();
    const Range r = clampedRange(searchRange, haystack.size());
    const QStringView scope = QStringView(haystack).mid(r.location, r.length);
    const qsizetype n = needle.size();
    // This check also keeps scope.size() - n from going negative in the backward cases below.
    if (n > scope.size())
        return Range::notFound();
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype at = -1;
    if (options & Anchored) {
        // An anchored search tests one position only: the start, or the last place where the
        // needle fits. For ".txt" in "report.txt" going backwards, that is 10 - 4 = 6.
        const qsizetype candidate = (options & Backwards) ? scope.size() - n : 0;
        if (scope.mid(candidate, n).compare(needle, cs) == 0)
            at = candidate;
    } else if (options & Backwards) {
        at = scope.lastIndexOf(needle, scope.size() - n, cs);
    } else {
        at = scope.indexOf(needle, 0, cs);
    }
    if (at < 0)
        return Range::notFound();
    // The match index counts from the start of the scope, so the scope's location is added back.
    // Searching "abcabc" for "bc" in {2, 4} finds it at 2 within "cabc", giving {4, 2}.
    return Range{r.location + at, n};
}

Range rangeOfCharacterFromSet(const QString& s, const CharacterSet& set, unsigned options)
{
    const QStringView v(s);
    qsizetype units = 1;
    if (options & Backwards) {
        // Here end is exclusive, and scalarBefore sets units before the step uses it, so a pair is
        // passed over whole and a match starts at end - units.
        for (qsizetype end = v.size(); end > 0; end -= units) {
            if (set.contains(scalarBefore(v, end, &units)))
                return Range{end - units, units};
            // Anchored means that only the outermost character counts; the search gives up after
            // the first miss.
            if (options & Anchored)
                break;
        }
    } else {
        for (qsizetype i = 0; i < v.size(); i += units) {
            if (set.contains(scalarAt(v, i, &units)))
                return Range{i, units};
            if (options & Anchored)
                break;
        }
    }
    return Range::notFound();
}

QString replacingOccurrences(const QString& s, const QString& target, const QString& replacement)
{
    // An empty target leaves the text as it is rather than matching between characters.
    if (target.isEmpty())
        return s;
    QString out = s;
    // Matches are replaced from left to right without overlap, and inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba".
    out.replace(target, replacement, Qt::CaseSensitive);
    return out;
}

QString trimming(const QString& s, const CharacterSet& set)
{
    const QStringView v(s);
    qsizetype begin = 0;
    qsizetype end = v.size();
    qsizetype units = 1;
    while (begin < end && set.contains(scalarAt(v, begin, &units)))
        begin += units;
    // The bound is begin, not 0, so text made up entirely of set characters ends with begin equal
    // to end and yields an empty string.
    while (end > begin && set.contains(scalarBefore(v, end, &units)))
        end -= units;
    if (begin == 0 && end == v.size())
        return s;
    return s.mid(begin, end - begin);
}

QString trimmingWhitespaceAndNewlines(const QString& s)
{
    return trimming(s, CharacterSet::whitespaceAndNewline());
}

QStringList componentsSeparatedByCharacters(const QString& s, const CharacterSet& set)
{
    const QStringView v(s);
    QStringList parts;
    qsizetype start = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < v.size(); i += units) {
        if (set.contains(scalarAt(v, i, &units))) {
            // Neighbouring separators are not merged: splitting ",a,,b" at commas gives "", "a",
            // "" and "b".
            parts.append(s.mid(start, i - start));
            start = i + units;
        }
    }
    // The tail is added even when it is empty, so the list has one part more than there are
    // separators, and empty text gives one empty part.
    parts.append(s.mid(start));
    return parts;
}

QStringList componentsSeparatedByString(const QString& s, const QString& separator)
{
    // Without a separator there is nothing to split at, so the whole text comes back as the only
    // part.
    if (separator.isEmpty())
        return QStringList{s};
    return s.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString removingCharacters(const QString& s, const CharacterSet& set)
{
    const QStringView v(s);
    QString out;
    // Characters are only dropped, so the input's size is enough room for the result.
    out.reserve(v.size());
    qsizetype units = 1;
    for (qsizetype i = 0; i < v.size(); i += units) {
        if (!set.contains(scalarAt(v, i, &units)))
            out.append(v.mid(i, units));
    }
    return out;
}

bool consistsOfCharacters(const QString& s, const CharacterSet& set)
{
    const QStringView v(s);
    qsizetype units = 1;
    for (qsizetype i = 0; i < v.size(); i += units) {
        if (!set.contains(scalarAt(v, i, &units)))
            return false;
    }
    // Empty text also ends up here and answers true, so a caller that needs at least one character
    // must check for that itself.
    return true;
}

// Word boundaries come from Unicode's default word segmentation (UAX #29),
// and a segment counts as a word when it holds a letter, a digit or an
// ideograph, so spaces and punctuation never count. This differs from a
// dictionary-based segmenter for scripts written without spaces: every
// Chinese or Japanese ideograph is a word of its own ("日本語" is 3 words),
// while a run of katakana or of Thai stays together.
void enumerateWords(const QString& s, const std::function<void(Range)>& visit)
{
    if (s.isEmpty())
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, s);
    const QStringView v(s);
    qsizetype start = 0;
    // The finder starts at 0, so the first boundary it returns is the end of the first segment; it
    // answers -1 after the last one, which ends the loop.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        qsizetype units = 1;
        for (qsizetype i = start; i < next; i += units) {
            if (isWordCharacter(scalarAt(v, i, &units))) {
                // The whole segment is reported, once, as soon as one word character turns up.
                // "Hi, you" splits into "Hi", ",", a space and "you", and the visits are {0, 2}
                // and {4, 3}.
                visit(Range{start, next - start});
                break;
            }
        }
        // Moves on for skipped segments too; otherwise punctuation would be joined to the next
        // word's range.
        start = next;
    }
}

int numberOfWords(const QString& s)
{
    int count = 0;
    enumerateWords(s, [&count](Range) { ++count; });
    return count;
}

int intValue(const QString& s)
{
    int value = 0;
    // Text after the digits is ignored, so " 42abc" gives 42. A result of 0 may mean either "0" or
    // no number; scanInt tells the two apart.
    if (readDecimal(QStringView(s), skipWhitespaceAndNewlines(s, 0), &value) < 0)
        return 0;
    return value;
}

qint64 longLongValue(const QString& s)
{
    qint64 value = 0;
    if (readDecimal(QStringView(s), skipWhitespaceAndNewlines(s, 0), &value) < 0)
        return 0;
    return value;
}

double doubleValue(const QString& s)
{
    // The C library sees only the prefix picked out here, so spellings it would accept itself,
    // such as "inf", "nan" or hexadecimal, do not get through: "0x10" reads as 0.
    const QByteArray text = leadingFloatText(s);
    if (text.isEmpty())
        return 0.0;
    // strtod gives ±HUGE_VAL on overflow and 0 (or a denormal) on underflow,
    // as the original does.
    return strtod_l(text.constData(), nullptr, cLocale());
}

float floatValue(const QString& s)
{
    const QByteArray text = leadingFloatText(s);
    if (text.isEmpty())
        return 0.0f;
    // Parsed at single precision directly, so no double rounding.
    return strtof_l(text.constData(), nullptr, cLocale());
}

bool boolValue(const QString& s)
{
    const QStringView v(s);
    qsizetype i = skipWhitespaceAndNewlines(v, 0);
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+'))
        ++i;
    // Zeros are skipped so that the first other character decides: "007" is true, while "000" and
    // "0.5" are false, the latter because it stops at the point.
    while (i < v.size() && v[i] == u'0')
        ++i;
    if (i >= v.size())
        return false;
    const char16_t c = v[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

std::optional<int> scanInt(const QString& s, qsizetype* position)
{
    // Without a position, scanning starts at 0 and the end is not reported. A start equal to the
    // size is accepted, but then no digit is found.
    const qsizetype from = position ? *position : 0;
    if (from < 0 || from > s.size())
        return std::nullopt;
    int value = 0;
    const qsizetype end = readDecimal(QStringView(s), skipWhitespaceAndNewlines(s, from), &value);
    if (end < 0)
        return std::nullopt;
    // Moved only on success, so a failed scan can be retried from the same place. On "12 34",
    // successive calls return 12 with position 2 and then 34 with position 5.
    if (position)
        *position = end;
    return value;
}

std::optional<unsigned int> scanHexInt(const QString& s, qsizetype* position)
{
    const qsizetype from = position ? *position : 0;
    if (from < 0 || from > s.size())
        return std::nullopt;
    const QStringView v(s);
    qsizetype i = skipWhitespaceAndNewlines(v, from);
    // The "0x" prefix only counts when a hex digit follows it; otherwise the
    // "0" is the number.
    if (i + 2 < v.size() && v[i] == u'0' && (v[i + 1] == u'x' || v[i + 1] == u'X') && hexDigitValue(v[i + 2]) >= 0)
        i += 2;
    // No sign is accepted here, unlike in scanInt.
    if (i >= v.size() || hexDigitValue(v[i]) < 0)
        return std::nullopt;
    quint64 value = 0;
    for (; i < v.size() && hexDigitValue(v[i]) >= 0; ++i) {
        // Accumulation stops once the value exceeds 32 bits, so the 64-bit total cannot overflow:
        // the largest value still multiplied is 0xFFFFFFFF, which grows to at most 0xFFFFFFFFF.
        // The loop goes on so that the position passes every digit.
        if (value <= std::numeric_limits<unsigned int>::max())
            value = value * 16 + static_cast<quint64>(hexDigitValue(v[i]));
    }
    if (position)
        *position = i;
    // Overflow saturates, as the scanner does.
    return static_cast<unsigned int>(std::min<quint64>(value, std::numeric_limits<unsigned int>::max()));
}

QString uppercase(const QString& s)
{
    // The result can be longer than the input, as "ß" becomes "SS", so ranges into the old text
    // may not fit the new one.
    return s.toUpper();
}

QString lowercase(const QString& s)
{
    return s.toLower();
}

QString capitalizingFirstLetter(const QString& s)
{
    if (s.isEmpty())
        return s;
    qsizetype units = 1;
    // Called only for the length, so that a first letter stored as a surrogate pair is not cut in
    // half.
    scalarAt(s, 0, &units);
    // The rest keeps its case, so "helloWorld" becomes "HelloWorld"; capitalizedString would lower
    // it.
    return s.left(units).toUpper() + s.mid(units);
}

QString capitalizedString(const QString& s)
{
    const CharacterSet& separators = CharacterSet::whitespaceAndNewline();
    const QStringView v(s);
    QString out;
    out.reserve(v.size());
    qsizetype units = 1;
    qsizetype i = 0;
    while (i < v.size()) {
        const char32_t c = scalarAt(v, i, &units);
        // Separators are copied one by one, which preserves the original spacing. Only whitespace
        // and newlines start a new word, so "foo-bar" becomes "Foo-bar".
        if (separators.contains(c)) {
            out.append(v.mid(i, units));
            i += units;
            continue;
        }
        // Title case where the character has its own (the "Dž" digraphs),
        // else the full upper-case mapping with all but its first character
        // lowered, so "ß" begins a word as "Ss".
        const char32_t title = QChar::toTitleCase(c);
        if (title != QChar::toUpper(c)) {
            out.append(QString::fromUcs4(&title, 1));
        } else {
            const QString upper = v.mid(i, units).toString().toUpper();
            qsizetype firstUnits = 1;
            scalarAt(upper, 0, &firstUnits);
            out.append(upper.left(firstUnits));
            out.append(upper.mid(firstUnits).toLower());
        }
        i += units;
        // The first character has already been written; everything up to the next separator is
        // lowered, so "hELLO" becomes "Hello".
        const qsizetype wordRest = i;
        while (i < v.size() && !separators.contains(scalarAt(v, i, &units)))
            i += units;
        out.append(v.mid(wordRest, i - wordRest).toString().toLower());
    }
    return out;
}

QString percentEncoded(const QString& s, const CharacterSet& allowed)
{
    static const char hex[] = "0123456789ABCDEF";
    const QStringView v(s);
    QString out;
    out.reserve(v.size());
    QByteArray bytes;
    qsizetype units = 1;
    for (qsizetype i = 0; i < v.size(); i += units) {
        char32_t c = scalarAt(v, i, &units);
        // The set alone decides what passes, '%' included: if it is allowed, escapes already in
        // the text stay as they are, and if not, they are encoded again.
        if (allowed.contains(c) && !QChar::isSurrogate(c)) {
            out.append(v.mid(i, units));
            continue;
        }
        // A lone surrogate has no UTF-8 form; it goes out as U+FFFD.
        if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        bytes.clear();
        appendUtf8(bytes, c);
        for (const char b : bytes) {
            // A plain char may be signed, and a negative value would index outside the hex table.
            // For "é" the bytes C3 and A9 become "%C3%A9".
            const auto u = static_cast<unsigned char>(b);
            out += QLatin1Char('%');
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 0xF]);
        }
    }
    return out;
}

std::optional<QString> percentDecoded(const QString& s)
{
    QString out;
    out.reserve(s.size());
    QByteArray run;
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != u'%') {
            // Everything outside an escape is copied unchanged, so '+' stays '+' and does not
            // become a space.
            out += s[i++];
            continue;
        }
        // A run of escapes is one byte sequence and must be whole UTF-8.
        run.clear();
        while (i < s.size() && s[i] == u'%') {
            // Both hex digits must be present: "%4" fails, while in "%41" the last digit sits at i
            // + 2 = 2, inside the size of 3.
            if (i + 2 >= s.size())
                return std::nullopt;
            const int hi = hexDigitValue(s[i + 1]);
            const int lo = hexDigitValue(s[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            run += static_cast<char>(hi * 16 + lo);
            i += 3;
        }
        // Decoding waits for the end of the run because one character may span several escapes:
        // "%C3%A9" is "é", but "%C3" alone fails the whole call.
        const std::optional<QString> text = decodeUtf8(run);
        if (!text)
            return std::nullopt;
        out += *text;
    }
    return out;
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        qsizetype length = 0;
        char32_t c = 0;
        // The smallest value that needs this length, used to reject overlong forms: E0 80 AF
        // decodes to 0x2F, below 0x800.
        char32_t minimum = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;  // stray continuation byte, C0/C1 or F5-FF
        }
        // A sequence cut off by the end of the data is an error, and the check keeps the loop
        // below within the buffer.
        if (i + length > n)
            return std::nullopt;
        for (qsizetype k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits: F0 9F 98 80 builds up to U+1F600, which is
            // then stored as D83D DE00.
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, encoded surrogates and values beyond U+10FFFF are
        // not UTF-8.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        // Appended unit by unit: the UTF-32 conversions would drop a U+FEFF.
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

QString base64Encoded(const QByteArray& data)
{
    // Base64 output is plain ASCII, so Latin-1 converts it without loss; the single byte 0x41
    // becomes "QQ==".
    return QString::fromLatin1(data.toBase64());
}

}  // namespace platform::strings
