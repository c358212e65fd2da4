/*
 * Formats text from a printf-style string and a list of typed arguments. formatArgs() copies plain
 * characters and parses each '%' sequence into a Spec, then takes arguments in order from an
 * ArgReader, which converts them to the kind the conversion wants. Numbers go through snprintf in
 * the C locale with a specification rebuilt by cSpec(), while text and characters are padded
 * directly. Since arguments carry their own types, a missing or mismatched one gives a default
 * value instead of undefined behaviour.
 */
#include "platform/core/base/Format.h"

#include "platform/core/base/Value.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

namespace platform {

// A string value is used as its bare text; other values appear as their description.
FormatArg::FormatArg(const Value& v) : v_(v.isString() ? v.string() : v.description()) {}

namespace {

// Widths and precisions beyond this come from a broken format, not a layout.
constexpr int MaxFieldSize = 4096;

locale_t cLocale()
{
    // Created once and kept for the life of the process, since creating a locale for every number
    // would be wasteful.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Runs snprintf with the C locale on this thread only, so the decimal point
// is '.' whatever locale the process runs in.
template <typename T>
QString cFormat(const std::string& spec, T value)
{
    // The specification must match T, "ll" for the integers and no length for double, because
    // snprintf can't check it. The first call only measures and the second writes, its terminator
    // landing on the string's own. The previous locale has to be restored, or later code on this
    // thread would keep running in the C locale.
    const locale_t previous = uselocale(cLocale());
    const int needed = std::snprintf(nullptr, 0, spec.c_str(), value);
    std::string buffer(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0)
        std::snprintf(buffer.data(), buffer.size() + 1, spec.c_str(), value);
    uselocale(previous);
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(buffer.size()));
}

// Reads the arguments in order, one for each request, and keeps answering after the last with zero
// or empty text. An argument of the wrong kind is still consumed, so the ones after it stay
// aligned. The initializer_list doesn't own its elements, so a reader must not outlive the call
// that made the list.
class ArgReader {
public:
    explicit ArgReader(std::initializer_list<FormatArg> args) : args_(args) {}

    const FormatArg* next() { return index_ < args_.size() ? &args_.begin()[index_++] : nullptr; }

    long long nextSigned()
    {
        const FormatArg* a = next();
        if (!a)
            return 0;
        if (const auto* v = std::get_if<long long>(&a->v_))
            return *v;
        if (const auto* v = std::get_if<unsigned long long>(&a->v_))
            return static_cast<long long>(*v);
        if (const auto* v = std::get_if<double>(&a->v_))
            return toInteger<long long>(*v);
        return 0;
    }

    unsigned long long nextUnsigned()
    {
        const FormatArg* a = next();
        if (!a)
            return 0;
        if (const auto* v = std::get_if<unsigned long long>(&a->v_))
            return *v;
        if (const auto* v = std::get_if<long long>(&a->v_))
            return static_cast<unsigned long long>(*v);
        // A negative value goes through the signed type so that it wraps as an integer would: -1.0
        // gives 18446744073709551615, not 0.
        if (const auto* v = std::get_if<double>(&a->v_))
            return *v < 0 ? static_cast<unsigned long long>(toInteger<long long>(*v))
                          : toInteger<unsigned long long>(*v);
        return 0;
    }

    double nextDouble()
    {
        const FormatArg* a = next();
        if (!a)
            return 0.0;
        if (const auto* v = std::get_if<double>(&a->v_))
            return *v;
        if (const auto* v = std::get_if<long long>(&a->v_))
            return static_cast<double>(*v);
        if (const auto* v = std::get_if<unsigned long long>(&a->v_))
            return static_cast<double>(*v);
        return 0.0;
    }

    QString nextString()
    {
        const FormatArg* a = next();
        if (!a)
            return QString();
        if (const auto* v = std::get_if<QString>(&a->v_))
            return *v;
        if (const auto* v = std::get_if<long long>(&a->v_))
            return QString::number(*v);
        if (const auto* v = std::get_if<unsigned long long>(&a->v_))
            return QString::number(*v);
        // The shortest text that reads back as the same double, as a number's
        // description shows it.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(a->v_));
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }

private:
    // Float to integer without the undefined behaviour of an out-of-range cast.
    template <typename Int>
    static Int toInteger(double v)
    {
        // NaN is the one value that differs from itself. Out-of-range values are clamped and
        // others lose their fraction. The largest long long becomes 2^63 as a double, one above
        // the real maximum, so the upper test needs >= to keep 2^63 away from the cast.
        if (v != v)
            return 0;
        if (v <= static_cast<double>(std::numeric_limits<Int>::min()))
            return std::numeric_limits<Int>::min();
        if (v >= static_cast<double>(std::numeric_limits<Int>::max()))
            return std::numeric_limits<Int>::max();
        return static_cast<Int>(v);
    }

    std::initializer_list<FormatArg> args_;
    size_t index_ = 0;
};

struct Spec {
    std::string flags;
    // -1 means not given, for the width and the precision alike. A precision of 0 is a real
    // request, such as no decimals.
    int width = -1;
    int precision = -1;
    std::string length;
    char conversion = 0;
};

// Pads with spaces on the left, or on the right with '-': width 5 turns "ab" into three spaces and
// "ab". The '0' flag has no effect here, and text wider than the field isn't cut.
QString padded(const QString& text, const Spec& spec)
{
    if (spec.width <= text.size())
        return text;
    const QString fill(spec.width - text.size(), QLatin1Char(' '));
    return spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

// Rebuilds the specification from its parsed parts: "%-8.3d" becomes "%-8.3lld". The caller gives
// the length that fits the value actually passed, not the one written in the format.
std::string cSpec(const Spec& spec, const char* length)
{
    std::string out = "%" + spec.flags;
    if (spec.width >= 0)
        out += std::to_string(spec.width);
    if (spec.precision >= 0)
        out += "." + std::to_string(spec.precision);
    out += length;
    out += spec.conversion;
    return out;
}

// Narrows to the C type the length modifier names, as a variadic call would.
long long narrowSigned(long long v, const std::string& length)
{
    // With "hh", 300 becomes 44. Lengths not listed here keep all 64 bits.
    if (length == "hh")
        return static_cast<signed char>(v);
    if (length == "h")
        return static_cast<short>(v);
    if (length.empty())
        return static_cast<int>(v);
    return v;
}

// Narrowing matters for negative arguments: -1 prints as 4294967295 with "%u" but as
// 18446744073709551615 with "%lu".
unsigned long long narrowUnsigned(unsigned long long v, const std::string& length)
{
    if (length == "hh")
        return static_cast<unsigned char>(v);
    if (length == "h")
        return static_cast<unsigned short>(v);
    if (length.empty())
        return static_cast<unsigned int>(v);
    return v;
}

bool isDigit(QChar c)
{
    // Accepts ASCII digits only, since readNumber() subtracts '0' and would misread the digits of
    // other scripts.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A run of digits as a number, capped so a broken format cannot overflow.
int readNumber(const QString& fmt, qsizetype& i)
{
    int value = 0;
    // Capping at each step keeps the product small: "99999" runs 9, 99, 999, 4096, 4096. All the
    // digits are still consumed, so parsing goes on behind them.
    for (; i < fmt.size() && isDigit(fmt[i]); ++i)
        value = std::min(value * 10 + (fmt[i].unicode() - u'0'), MaxFieldSize);
    return value;
}

}  // namespace

QString formatArgs(const QString& fmt, std::initializer_list<FormatArg> args)
{
    ArgReader reader(args);
    QString out;
    out.reserve(fmt.size() + 16);
    qsizetype i = 0;
    while (i < fmt.size()) {
        const QChar c = fmt[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        // Remembers where the '%' stands, so that a sequence that turns out to be invalid can be
        // copied unchanged.
        const qsizetype start = i++;
        Spec spec;
        // Flags come before the width, so in "%05d" the 0 is a flag and the 5 the width. Each flag
        // is stored once however often it is repeated.
        while (i < fmt.size() && QStringLiteral("-+ #0'").contains(fmt[i])) {
            // Grouping means nothing with '.' as the only separator.
            if (fmt[i] != u'\'' && spec.flags.find(static_cast<char>(fmt[i].unicode())) == std::string::npos)
                spec.flags += static_cast<char>(fmt[i].unicode());
            ++i;
        }
        if (i < fmt.size() && fmt[i] == u'*') {
            ++i;
            const long long w = reader.nextSigned();
            // As in C, a negative width from an argument means left alignment: -8 acts like "-8"
            // in the format.
            if (w < 0 && spec.flags.find('-') == std::string::npos)
                spec.flags += '-';
            spec.width = static_cast<int>(std::min<long long>(w < 0 ? -w : w, MaxFieldSize));
        } else if (i < fmt.size() && isDigit(fmt[i])) {
            spec.width = readNumber(fmt, i);
        }
        if (i < fmt.size() && fmt[i] == u'.') {
            ++i;
            if (i < fmt.size() && fmt[i] == u'*') {
                ++i;
                const long long p = reader.nextSigned();
                // A negative precision from an argument counts as not given, while a '.' without
                // digits gives 0 through readNumber().
                spec.precision = p < 0 ? -1 : static_cast<int>(std::min<long long>(p, MaxFieldSize));
            } else {
                spec.precision = readNumber(fmt, i);
            }
        }
        // The two-letter lengths must come before their one-letter prefixes. Otherwise "%lld"
        // would match "l" and take the second 'l' for the conversion.
        static const char* const lengths[] = {"hh", "h", "ll", "l", "q", "L", "z", "j", "t"};
        for (const char* l : lengths) {
            const QLatin1String lv(l);
            if (QStringView(fmt).mid(i).startsWith(lv)) {
                spec.length = l;
                i += lv.size();
                break;
            }
        }
        if (i >= fmt.size()) {
            out += QStringView(fmt).mid(start);  // a dangling '%' stays as written
            break;
        }
        // A non-ASCII character becomes 0 and falls to the default case, since a plain cast could
        // turn it into a valid conversion letter.
        spec.conversion = static_cast<char>(fmt[i].unicode() < 128 ? fmt[i].unicode() : 0);
        ++i;
        switch (spec.conversion) {
        case '%':
            out += QLatin1Char('%');
            break;
        case '@':
        case 's':
        case 'S': {
            QString text = reader.nextString();
            // The text is cut before it is padded, so "%5.2s" with "abc" gives three spaces and
            // "ab".
            if (spec.precision >= 0 && spec.precision < text.size())
                text.truncate(spec.precision);
            out += padded(text, spec);
            break;
        }
        case 'c':
        case 'C': {
            // The argument is a character code; it is read as a Unicode scalar.
            const long long code = reader.nextSigned();
            QString text;
            // Surrogate codes and values outside Unicode give empty text, which is still padded to
            // the width.
            if (code >= 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const auto scalar = static_cast<char32_t>(code);
                // Scalars above U+FFFF need two UTF-16 units: U+1F600 is stored as D83D DE00.
                if (QChar::requiresSurrogates(scalar))
                    text = QString(QChar(QChar::highSurrogate(scalar))) + QChar(QChar::lowSurrogate(scalar));
                else
                    text = QChar(static_cast<char16_t>(scalar));
            }
            out += padded(text, spec);
            break;
        }
        case 'd':
        case 'i': {
            // The value is narrowed first and then printed as a long long, so one snprintf type
            // serves every length modifier.
            const long long v = narrowSigned(reader.nextSigned(), spec.length);
            out += cFormat(cSpec(spec, "ll"), v);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const unsigned long long v = narrowUnsigned(reader.nextUnsigned(), spec.length);
            out += cFormat(cSpec(spec, "ll"), v);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // A length such as 'L' is dropped because the value passed is a plain double; "%Lf"
            // would make snprintf read a long double.
            out += cFormat(cSpec(spec, ""), reader.nextDouble());
            break;
        default:
            // Not a conversion: the text stays as written and takes no argument.
            out += QStringView(fmt).mid(start, i - start);
            break;
        }
    }
    return out;
}

}  // namespace platform
