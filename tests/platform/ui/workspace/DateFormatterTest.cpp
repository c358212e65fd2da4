/*
 * Compares the text made from one fixed instant with exact expected strings, across locales,
 * zones, styles and patterns. A formatter works either from a date style and a time style or from
 * a fixed pattern, and setting a style drops the pattern. The table tests pin both locale and
 * zone, so the machine's settings can't change their result. The last test covers the defaults a
 * new formatter picks up, and needs them untouched when it starts.
 */
#include "platform/ui/workspace/DateFormatter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Monday 5 January 2026, 13:05:09.25 UTC.
Date sampleDate()
{
    // The quarter second serves the fraction patterns: SSS gives 250 and a single S gives just the
    // first digit, 2.
    return Date::fromQDateTime(QDateTime(QDate(2026, 1, 5), QTime(13, 5, 9, 250), QTimeZone::utc()));
}

// The offset is in seconds east of UTC, so 13:05 becomes 14:05. A fixed offset has no daylight
// saving to account for.
const QTimeZone PlusOne(3600);

TEST(DateFormatter, StylesFollowThePinnedLocaleAndZone)
{
    using S = DateFormatterStyle;
    struct Case {
        const char* locale;
        S date;
        S time;
        const char* text;
    };
    // The sample reads 14:05:09 in this zone. NoStyle leaves its half out, and with both halves
    // out the text is empty. The locale decides between the 12 and 24 hour clock as well as the
    // order and names in the date; the medium time adds the seconds.
    const Case cases[] = {
        // The clock strip: no date, the short time.
        {"en_US", S::NoStyle, S::ShortStyle, "2:05 PM"},
        {"de_DE", S::NoStyle, S::ShortStyle, "14:05"},
        {"en_GB", S::NoStyle, S::ShortStyle, "14:05"},
        {"en_US", S::NoStyle, S::MediumStyle, "2:05:09 PM"},
        {"en_US", S::MediumStyle, S::NoStyle, "Jan 5, 2026"},
        {"en_GB", S::MediumStyle, S::NoStyle, "5 Jan 2026"},
        {"fr_FR", S::MediumStyle, S::NoStyle, "5 janv. 2026"},
        {"ja_JP", S::MediumStyle, S::NoStyle, "2026年1月5日"},
        {"en_US", S::ShortStyle, S::NoStyle, "1/5/26"},
        {"en_US", S::LongStyle, S::NoStyle, "January 5, 2026"},
        {"en_US", S::FullStyle, S::NoStyle, "Monday, January 5, 2026"},
        {"en_US", S::MediumStyle, S::ShortStyle, "Jan 5, 2026 2:05 PM"},
        {"en_US", S::NoStyle, S::NoStyle, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // A new formatter for each row keeps one row's settings out of the next.
        DateFormatter formatter;
        formatter.setLocale(QLocale(QString::fromLatin1(c.locale)));
        formatter.setTimeZone(PlusOne);
        formatter.setDateStyle(c.date);
        formatter.setTimeStyle(c.time);
        // The expected text is decoded as UTF-8 because the Japanese row isn't ASCII.
        EXPECT_EQ(formatter.stringFromDate(sampleDate()), QString::fromUtf8(c.text));
    }
}

TEST(DateFormatter, TheZoneDecidesTheDayAndTheHour)
{
    DateFormatter formatter;
    formatter.setLocale(QLocale(QStringLiteral("en_US")));
    formatter.setDateStyle(DateFormatterStyle::MediumStyle);
    formatter.setTimeStyle(DateFormatterStyle::ShortStyle);
    // Half past eleven in the evening lies close enough to midnight for a small offset to change
    // the date: two hours east gives 1:30 on the 6th, five hours west gives 18:30 on the 5th.
    const Date lateEvening = Date::fromQDateTime(QDateTime(QDate(2026, 1, 5), QTime(23, 30), QTimeZone::utc()));
    formatter.setTimeZone(QTimeZone::utc());
    EXPECT_EQ(formatter.stringFromDate(lateEvening), QStringLiteral("Jan 5, 2026 11:30 PM"));
    // Only the zone changes on the same formatter, so a result kept from the earlier call would
    // show up here.
    formatter.setTimeZone(QTimeZone(2 * 3600));
    EXPECT_EQ(formatter.stringFromDate(lateEvening), QStringLiteral("Jan 6, 2026 1:30 AM"));
    formatter.setTimeZone(QTimeZone(-5 * 3600));
    EXPECT_EQ(formatter.stringFromDate(lateEvening), QStringLiteral("Jan 5, 2026 6:30 PM"));
}

TEST(DateFormatter, FixedPatternsUseTheDatePatternLetters)
{
    struct Case {
        const char* pattern;
        const char* text;
    };
    // A single letter writes a number without padding, a doubled one pads it to two digits. Text
    // in single quotes is copied, and a doubled quote inside it stands for one apostrophe. The
    // lone e comes out as itself. At 14:05, K gives 2 and k gives 14.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-01-05 14:05:09"},
        {"yy/M/d H:m:s", "26/1/5 14:5:9"},
        {"EEE, d MMM yyyy HH:mm:ss Z", "Mon, 5 Jan 2026 14:05:09 +0100"},
        {"EEEE d MMMM", "Monday 5 January"},
        {"h:mm a", "2:05 PM"},
        {"hh 'o''clock' a", "02 o'clock PM"},
        {"'week-day' e", "week-day e"},
        {"HH:mm:ss.SSS", "14:05:09.250"},
        {"ss.S", "09.2"},
        {"D", "5"},
        {"K k", "2 14"},
        {"ZZZZZ xxx X", "+01:00 +01:00 +01"},
        {"ZZZZ", "GMT+01:00"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        DateFormatter formatter;
        formatter.setLocale(QLocale(QStringLiteral("en_US")));
        formatter.setTimeZone(PlusOne);
        formatter.setDateFormat(QString::fromUtf8(c.pattern));
        EXPECT_EQ(formatter.stringFromDate(sampleDate()), QString::fromUtf8(c.text));
    }

    DateFormatter utc;
    utc.setTimeZone(QTimeZone::utc());
    // At offset zero these letters give no digits: ZZZZZ and X shrink to Z, and ZZZZ to a bare
    // GMT.
    utc.setDateFormat(QStringLiteral("HH:mm ZZZZZ X ZZZZ"));
    EXPECT_EQ(utc.stringFromDate(sampleDate()), QStringLiteral("13:05 Z Z GMT"));
    utc.setLocale(QLocale(QStringLiteral("de_DE")));
    // The pattern fixes order and punctuation, while the locale still supplies the day and month
    // names.
    utc.setDateFormat(QStringLiteral("EEEE, d. MMMM yyyy"));
    EXPECT_EQ(utc.stringFromDate(sampleDate()), QStringLiteral("Montag, 5. Januar 2026"));
}

TEST(DateFormatter, AStyleReplacesAFixedPattern)
{
    DateFormatter formatter;
    formatter.setLocale(QLocale(QStringLiteral("de_DE")));
    formatter.setTimeZone(PlusOne);
    formatter.setDateFormat(QStringLiteral("yyyy"));
    EXPECT_EQ(formatter.stringFromDate(sampleDate()), QStringLiteral("2026"));
    // No date style was set, so once the pattern is gone only the time remains. A pattern still in
    // force would give 2026 again.
    formatter.setTimeStyle(DateFormatterStyle::ShortStyle);
    EXPECT_TRUE(formatter.dateFormat().isEmpty());
    EXPECT_EQ(formatter.stringFromDate(sampleDate()), QStringLiteral("14:05"));
}

TEST(DateFormatter, ANewFormatterTakesTheCurrentLocaleAndZone)
{
    // Tests start on the C locale and UTC whatever the machine uses.
    EXPECT_EQ(DateFormatter().timeZone(), QTimeZone::utc());
    // These checks on fresh formatters must come before the two setters below, which change what
    // later formatters start with.
    EXPECT_EQ(DateFormatter().locale(), QLocale::c());

    DateFormatter::setCurrentLocale(QLocale(QStringLiteral("en_US")));
    DateFormatter::setDefaultTimeZone(PlusOne);
    // Made after the defaults were set; neither locale nor zone is given to it directly, so 2:05
    // PM can come only from them.
    DateFormatter formatter;
    formatter.setTimeStyle(DateFormatterStyle::ShortStyle);
    EXPECT_EQ(formatter.stringFromDate(sampleDate()), QStringLiteral("2:05 PM"));
    // The default zone is still one hour ahead, so 1:05 PM shows that an invalid zone does not
    // fall back to that default.
    formatter.setTimeZone(QTimeZone());  // an invalid zone reads as UTC
    EXPECT_EQ(formatter.stringFromDate(sampleDate()), QStringLiteral("1:05 PM"));
}

}  // namespace
