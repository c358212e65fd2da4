#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Url.h"

#include <QString>
#include <vector>

namespace platform {

// Finds the URLs written in plain text: addresses with a scheme
// ("https://…", "mailto:…"), addresses starting "www." (read as http) and
// e-mail addresses (read as mailto). Trailing punctuation is not part of a
// link, nor a closing bracket that has no opening one inside it.
class LinkDetector {
public:
    struct Link {
        Range range;
        Url url;
    };
    static std::vector<Link> linksInString(const QString& text, Range inRange);
    static std::vector<Link> linksInString(const QString& text) { return linksInString(text, Range{0, text.size()}); }
};

}  // namespace platform
