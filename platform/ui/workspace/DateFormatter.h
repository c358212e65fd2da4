#pragma once

#include "platform/core/base/Date.h"
#include "platform/core/base/Object.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace platform {

enum class DateFormatterStyle { NoStyle = 0, ShortStyle = 1, MediumStyle = 2, LongStyle = 3, FullStyle = 4 };

// Dates as text for a locale and a time zone: either by styles (date and
// time each none, short, medium, long or full, in the locale's own forms) or
// by a fixed pattern in the usual date-pattern letters ("yyyy-MM-dd HH:mm",
// "EEE d MMM", text in single quotes). A fixed pattern wins over the styles;
// setting a style clears it.
class DateFormatter : public Object {
public:
    DateFormatter();
    QString className() const override { return QStringLiteral("NSDateFormatter"); }

    DateFormatterStyle dateStyle() const { return dateStyle_; }
    void setDateStyle(DateFormatterStyle style);
    DateFormatterStyle timeStyle() const { return timeStyle_; }
    void setTimeStyle(DateFormatterStyle style);
    QString dateFormat() const { return dateFormat_; }
    void setDateFormat(const QString& pattern) { dateFormat_ = pattern; }

    // A new formatter starts with the current locale and the default zone.
    QLocale locale() const { return locale_; }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    QTimeZone timeZone() const { return timeZone_; }
    void setTimeZone(const QTimeZone& zone) { timeZone_ = zone.isValid() ? zone : QTimeZone::utc(); }

    QString stringFromDate(const Date& date) const;

    // The user's locale and time zone, process-wide; tests pin both.
    static QLocale currentLocale();
    static void setCurrentLocale(std::optional<QLocale> locale);
    static QTimeZone defaultTimeZone();
    static void setDefaultTimeZone(std::optional<QTimeZone> zone);
    // Back to the C locale and UTC, so no result depends on the machine.
    static void resetForTesting();

private:
    QString styledString(const QDateTime& moment) const;
    QString patternString(const QDateTime& moment) const;

    DateFormatterStyle dateStyle_ = DateFormatterStyle::NoStyle;
    DateFormatterStyle timeStyle_ = DateFormatterStyle::NoStyle;
    QString dateFormat_;
    QLocale locale_;
    QTimeZone timeZone_;
};

}  // namespace platform
