#pragma once

#include <QString>
#include <initializer_list>
#include <variant>

namespace platform {

class Value;

// One argument of platform::format.
class FormatArg {
public:
    FormatArg(int v) : v_(static_cast<long long>(v)) {}
    FormatArg(long v) : v_(static_cast<long long>(v)) {}
    FormatArg(long long v) : v_(v) {}
    FormatArg(unsigned int v) : v_(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long v) : v_(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long long v) : v_(v) {}
    FormatArg(char v) : v_(static_cast<long long>(v)) {}
    FormatArg(bool v) : v_(static_cast<long long>(v)) {}
    FormatArg(double v) : v_(v) {}
    FormatArg(float v) : v_(static_cast<double>(v)) {}
    FormatArg(const QString& v) : v_(v) {}
    FormatArg(const char* v) : v_(QString::fromUtf8(v)) {}
    FormatArg(const Value& v);

    std::variant<long long, unsigned long long, double, QString> v_;
};

// printf-style formatting as stringWithFormat: does it, for the conversions
// %@ %i %d %u %ld %lu %lld %llu %x %X %c %s %f %e %g with flags, width and
// precision (%02X, %.1f, %-5i), and %%. The decimal point is always '.'.
// %@ takes a string or a Value (its description). A missing argument formats
// as empty / 0.
QString formatArgs(const QString& fmt, std::initializer_list<FormatArg> args);

template <typename... Args>
QString format(const QString& fmt, const Args&... args)
{
    return formatArgs(fmt, {FormatArg(args)...});
}

}  // namespace platform
