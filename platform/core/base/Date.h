/*
 * Holds a moment as a single double counted from 2001, and shifts values based on 1970 by a
 * constant offset on the way in and out.
 */
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// A point in time as seconds since the reference date 2001-01-01 00:00:00 UTC (NSDate).
class Date {
public:
    // 31 years with 8 leap days make 11323 days, times 86400 seconds.
    static constexpr double ReferenceToUnixEpoch = 978307200.0;

    // A default Date is the reference date itself, not the current time.
    Date() = default;
    static Date fromTimeIntervalSinceReferenceDate(double t) { return Date(t); }
    static Date fromTimeIntervalSince1970(double t) { return Date(t - ReferenceToUnixEpoch); }
    static Date fromQDateTime(const QDateTime& dt);

    double timeIntervalSinceReferenceDate() const { return t_; }
    double timeIntervalSince1970() const { return t_ + ReferenceToUnixEpoch; }
    // Positive when this date is the later one.
    double timeIntervalSinceDate(const Date& other) const { return t_ - other.t_; }
    Date addingTimeInterval(double seconds) const { return Date(t_ + seconds); }
    QDateTime toQDateTime() const;

    // "2001-01-01 00:00:00 +0000"
    QString description() const;

    // Compares the doubles exactly, so dates that differ by a rounding error are unequal, and a
    // NaN date equals nothing, itself included.
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;

private:
    explicit Date(double t) : t_(t) {}
    double t_ = 0;
};

}  // namespace platform
