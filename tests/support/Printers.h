#pragma once

// Readable GoogleTest output for Qt strings and platform values.
#include "platform/core/base/Value.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace platform {
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << v.description().toStdString();
}
inline void PrintTo(const Array& a, std::ostream* os)
{
    *os << Value(a).description().toStdString();
}
inline void PrintTo(const Dictionary& d, std::ostream* os)
{
    *os << Value(d).description().toStdString();
}
}  // namespace platform
