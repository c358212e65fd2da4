/*
 * Turns a date into text in one of two ways. With an explicit pattern, patternString walks it and
 * fieldText writes each run of letters; otherwise styledString joins the locale's own date and
 * time forms, trimmed to the chosen styles, and lets Qt format them. The two use different pattern
 * languages, so a Qt form must not go through patternString, nor dateFormat_ to QLocale.
 * Process-wide defaults for locale and zone sit behind a mutex and are read when a formatter is
 * constructed, so changing them leaves existing formatters alone.
 */
#include "platform/ui/workspace/DateFormatter.h"

#include "platform/core/base/TestReset.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace platform {

namespace {

struct Defaults {
    QMutex mutex;
    std::optional<QLocale> locale;
    std::optional<QTimeZone> zone;
};

Defaults& defaults()
{
    // Allocated once and never deleted, so the defaults can still be used while other static
    // objects are being destroyed.
    static Defaults* d = new Defaults();
    return *d;
}

// ---- the locale's own forms (Qt format strings) ----

struct FormatToken {
    bool field = false;  // a run of one letter ("dddd", "MMMM", "t")
    QString text;        // as written, quotes included
};

std::vector<FormatToken> tokenize(const QString& format)
{
    // Joining the tokens' texts gives back the format unchanged: "d 'de' MMMM" becomes "d", " ",
    // "'de'", " ", "MMMM". Callers rely on this when they rebuild a format after editing some
    // tokens.
    std::vector<FormatToken> tokens;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        qsizetype j = i + 1;
        bool field = false;
        if (c == u'\'') {
            while (j < format.size() && format[j] != u'\'')
                ++j;
            // Takes in the closing quote; the limit keeps an unclosed quote from running past the
            // end.
            j = qMin(j + 1, format.size());
        } else if (c.isLetter()) {
            field = true;
            while (j < format.size() && format[j] == c)
                ++j;
        } else {
            while (j < format.size() && format[j] != u'\'' && !format[j].isLetter())
                ++j;
        }
        tokens.push_back({field, format.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

bool isSeparator(const FormatToken& t)
{
    if (t.field)
        return false;
    // Quoted words such as "'de'" contain letters and so do not count as separators; withoutField
    // leaves them in place.
    for (const QChar c : t.text) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Drops the fields made of the letter (at least minCount of it) with the
// separator that joins each to its neighbours: "dddd, MMMM d" loses "dddd, ".
QString withoutField(const QString& format, QChar letter, int minCount)
{
    std::vector<FormatToken> tokens = tokenize(format);
    for (std::size_t i = 0; i < tokens.size();) {
        const FormatToken& t = tokens[i];
        if (!t.field || t.text[0] != letter || t.text.size() < minCount) {
            ++i;
            continue;
        }
        // The separator after the field goes first, and the one before it only if none follows, so
        // a field in the middle still leaves one separator between its neighbours. In "h:mm:ss t"
        // nothing follows "t", so the space before it goes and "h:mm:ss" remains. The --i keeps
        // the index on the field once the token before it is erased.
        if (i + 1 < tokens.size() && isSeparator(tokens[i + 1]))
            tokens.erase(tokens.begin() + qsizetype(i) + 1);
        else if (i > 0 && isSeparator(tokens[i - 1]))
            tokens.erase(tokens.begin() + qsizetype(--i));
        tokens.erase(tokens.begin() + qsizetype(i));
    }
    QString out;
    for (const FormatToken& t : tokens)
        out += t.text;
    return out;
}

QString abbreviatingMonths(const QString& format)
{
    QString out;
    for (const FormatToken& t : tokenize(format))
        out += t.field && t.text == QLatin1String("MMMM") ? QStringLiteral("MMM") : t.text;
    return out;
}

QString dateFormatFor(const QLocale& locale, DateFormatterStyle style)
{
    const QString longForm = locale.dateFormat(QLocale::LongFormat);
    switch (style) {
    case DateFormatterStyle::NoStyle:
        return QString();
    case DateFormatterStyle::ShortStyle:
        return locale.dateFormat(QLocale::ShortFormat);
    case DateFormatterStyle::MediumStyle:
        // The long form with the month abbreviated and no weekday: "Jan 5, 2026".
        return abbreviatingMonths(withoutField(longForm, u'd', 3));
    case DateFormatterStyle::LongStyle:
        // A minimum of three letters removes the weekday names "ddd" and "dddd" but keeps the day
        // numbers "d" and "dd".
        return withoutField(longForm, u'd', 3);
    case DateFormatterStyle::FullStyle:
        return longForm;
    }
    return QString();
}

QString timeFormatFor(const QLocale& locale, DateFormatterStyle style)
{
    switch (style) {
    case DateFormatterStyle::NoStyle:
        return QString();
    case DateFormatterStyle::ShortStyle:
        return locale.timeFormat(QLocale::ShortFormat);
    case DateFormatterStyle::MediumStyle:
        // With seconds, without the zone.
        return withoutField(locale.timeFormat(QLocale::LongFormat), u't', 1);
    case DateFormatterStyle::LongStyle:
    case DateFormatterStyle::FullStyle:
        return locale.timeFormat(QLocale::LongFormat);
    }
    return QString();
}

// ---- fixed patterns ----

QString localizedDigits(const QLocale& locale, qint64 value, int width)
{
    // The sign is taken off before padding, so width counts digits alone: -5 at width 2 gives
    // "-05". Width is a minimum, and longer numbers are not cut.
    QString text = QString::number(value < 0 ? -value : value).rightJustified(width, u'0');
    const QString zero = locale.zeroDigit();
    // Shifts each ASCII digit by its distance from '0', as a script's ten digits follow one
    // another in Unicode. A zero digit that needs two UTF-16 units cannot be reached this way, and
    // such locales keep ASCII digits.
    if (zero.size() == 1 && zero[0] != u'0') {
        for (QChar& c : text)
            c = QChar(char16_t(zero[0].unicode() + (c.unicode() - u'0')));
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString offsetText(int seconds, bool colon, bool withMinutes)
{
    const QChar sign = seconds < 0 ? u'-' : u'+';
    const int total = qAbs(seconds) / 60;
    QString text = sign + QString::number(total / 60).rightJustified(2, u'0');
    // Minutes that are not zero are written even when not asked for, so the offset is not
    // misstated: without withMinutes, 3600 gives "+01" but 19800 (330 minutes) gives "+0530".
    if (withMinutes || total % 60 != 0)
        text += (colon ? QStringLiteral(":") : QString()) + QString::number(total % 60).rightJustified(2, u'0');
    return text;
}

QString fieldText(const QLocale& locale, const QDateTime& moment, QChar letter, int count)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    const auto nameFormat = [count] {
        // Four letters give the full name, five or more the narrow one, and fewer the short one.
        return count == 4 ? QLocale::LongFormat : count >= 5 ? QLocale::NarrowFormat : QLocale::ShortFormat;
    };
    switch (letter.unicode()) {
    case u'y':
        return count == 2 ? localizedDigits(locale, date.year() % 100, 2) : localizedDigits(locale, date.year(), count);
    case u'Y': {
        int weekYear = date.year();
        // Replaces the calendar year with the year the ISO week belongs to. They differ around New
        // Year: 1 January 2027 falls in week 53 of 2026, so "YYYY" gives 2026 where "yyyy" gives
        // 2027.
        date.weekNumber(&weekYear);
        return count == 2 ? localizedDigits(locale, weekYear % 100, 2) : localizedDigits(locale, weekYear, count);
    }
    case u'M':
    case u'L':
        if (count <= 2)
            return localizedDigits(locale, date.month(), count);
        // L takes the form of the name used on its own, which in some languages differs from the
        // form used inside a date.
        return letter == u'L' ? locale.standaloneMonthName(date.month(), nameFormat())
                              : locale.monthName(date.month(), nameFormat());
    case u'd':
        return localizedDigits(locale, date.day(), count);
    case u'D':
        return localizedDigits(locale, date.dayOfYear(), count);
    case u'E':
        return locale.dayName(date.dayOfWeek(), nameFormat());
    case u'a':
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    case u'h':
        // The four hour letters differ in range: h runs 1 to 12, H 0 to 23, K 0 to 11 and k 1 to
        // 24. Midnight is therefore 12, 0, 0 and 24 in that order.
        return localizedDigits(locale, time.hour() % 12 == 0 ? 12 : time.hour() % 12, count);
    case u'H':
        return localizedDigits(locale, time.hour(), count);
    case u'K':
        return localizedDigits(locale, time.hour() % 12, count);
    case u'k':
        return localizedDigits(locale, time.hour() == 0 ? 24 : time.hour(), count);
    case u'm':
        return localizedDigits(locale, time.minute(), count);
    case u's':
        return localizedDigits(locale, time.second(), count);
    case u'S': {
        // Fractions are cut, not rounded, so 59.9999 s never reads as 60.
        const QString millis = QString::number(time.msec()).rightJustified(3, u'0');
        // The moment holds whole milliseconds, so places after the third are filled with zeros: 7
        // ms gives "00" for two letters and "00700" for five.
        return (millis + QString(qMax(0, count - 3), u'0')).left(count);
    }
    case u'z':
        return count >= 4 ? moment.timeZone().displayName(moment, QTimeZone::LongName, locale)
                          : moment.timeZone().abbreviation(moment);
    case u'Z': {
        const int offset = moment.offsetFromUtc();
        // For an offset of 19800 seconds, up to three letters give "+0530", four give "GMT+05:30"
        // and five or more "+05:30". At zero these become "+0000", "GMT" and "Z".
        if (count <= 3)
            return offsetText(offset, false, true);
        if (count == 4)
            return QStringLiteral("GMT") + (offset == 0 ? QString() : offsetText(offset, true, true));
        return offset == 0 ? QStringLiteral("Z") : offsetText(offset, true, true);
    }
    case u'X':
    case u'x': {
        const int offset = moment.offsetFromUtc();
        if (letter == u'X' && offset == 0)
            return QStringLiteral("Z");
        if (count == 1)
            return offsetText(offset, false, false);
        // Two or four letters give "+0530", three or five and more "+05:30". Lower-case x writes a
        // zero offset in digits, while X has already returned "Z".
        return offsetText(offset, count >= 3 && count != 4, true);
    }
    default:
        // Letters without a meaning here stand for themselves.
        return QString(count, letter);
    }
}

}  // namespace

DateFormatter::DateFormatter() : locale_(currentLocale()), timeZone_(defaultTimeZone()) {}

void DateFormatter::setDateStyle(DateFormatterStyle style)
{
    dateStyle_ = style;
    // stringFromDate uses the styles only while the pattern is empty, so choosing a style must
    // drop an earlier pattern.
    dateFormat_.clear();
}

void DateFormatter::setTimeStyle(DateFormatterStyle style)
{
    timeStyle_ = style;
    dateFormat_.clear();
}

QString DateFormatter::stringFromDate(const Date& date) const
{
    const qint64 ms = qint64(date.timeIntervalSince1970() * 1000.0);
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(ms, timeZone_);
    return dateFormat_.isEmpty() ? styledString(moment) : patternString(moment);
}

QString DateFormatter::styledString(const QDateTime& moment) const
{
    const QString dateFormat = dateFormatFor(locale_, dateStyle_);
    const QString timeFormat = timeFormatFor(locale_, timeStyle_);
    QString format = dateFormat;
    if (!dateFormat.isEmpty() && !timeFormat.isEmpty())
        format += QLatin1Char(' ');
    format += timeFormat;
    // With both styles set to NoStyle the result is empty, and Qt is not asked to format anything.
    return format.isEmpty() ? QString() : locale_.toString(moment, format);
}

QString DateFormatter::patternString(const QDateTime& moment) const
{
    QString out;
    const QString& p = dateFormat_;
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        if (c == u'\'') {
            // Quoted text; '' is a quote, inside quotes or out.
            if (i + 1 < p.size() && p[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            ++i;
            // Copies literally up to the closing quote, or to the end of the pattern if there is
            // none. At three o'clock "h 'o''clock'" gives "3 o'clock".
            while (i < p.size()) {
                if (p[i] == u'\'') {
                    if (i + 1 < p.size() && p[i + 1] == u'\'') {
                        out += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += p[i++];
            }
            continue;
        }
        // A field is the longest run of one ASCII letter, so "yyyyMMdd" splits into three fields
        // without separators and gives "20260105" for 5 January 2026. Other characters, accented
        // letters included, are copied as they are.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype j = i + 1;
            while (j < p.size() && p[j] == c)
                ++j;
            out += fieldText(locale_, moment, c, int(j - i));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QLocale DateFormatter::currentLocale()
{
    QMutexLocker lock(&defaults().mutex);
    // Returns a copy made under the lock, so the caller needs no lock to use it. With no override
    // set, the system's locale is asked for on each call.
    return defaults().locale.value_or(QLocale::system());
}

void DateFormatter::setCurrentLocale(std::optional<QLocale> locale)
{
    QMutexLocker lock(&defaults().mutex);
    defaults().locale = std::move(locale);
}

QTimeZone DateFormatter::defaultTimeZone()
{
    QMutexLocker lock(&defaults().mutex);
    return defaults().zone.value_or(QTimeZone::systemTimeZone());
}

void DateFormatter::setDefaultTimeZone(std::optional<QTimeZone> zone)
{
    QMutexLocker lock(&defaults().mutex);
    defaults().zone = std::move(zone);
}

void DateFormatter::resetForTesting()
{
    // Fixed values rather than cleared overrides, which would bring back the machine's own locale
    // and zone and make results depend on where the tests run. Each setter takes the mutex itself,
    // so it must not be held here.
    setCurrentLocale(QLocale::c());
    setDefaultTimeZone(QTimeZone::utc());
}

namespace {
// Exists for its initializer, which registers the reset during static initialization; nothing
// reads the value.
[[maybe_unused]] const bool resetsForTesting = TestReset::add(&DateFormatter::resetForTesting);
}  // namespace

}  // namespace platform
