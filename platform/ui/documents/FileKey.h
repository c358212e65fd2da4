#pragma once

#include "platform/core/base/Url.h"

#include <QString>

namespace platform {

// File URLs name the same file when their standardised paths agree ("." and
// "..", doubled slashes); links are not resolved, as everywhere else.
inline QString fileKey(const Url& url)
{
    return path::standardized(url.path());
}

inline bool isSameFile(const Url& a, const Url& b)
{
    return fileKey(a) == fileKey(b);
}

}  // namespace platform
