#pragma once

#include "platform/core/base/Geometry.h"

#include <QString>
#include <QStringView>
#include <vector>

// A query prepared once to be looked for in many texts: matches ignore case
// as QString::indexOf with Qt::CaseInsensitive does, run from the start and
// never overlap. Plain ASCII, the usual case, is compared directly without
// the Unicode tables or a lowered copy; anything else goes through Qt, since
// a few other characters fold onto ASCII letters (the Kelvin sign onto k).
class KQTextMatcher {
public:
    explicit KQTextMatcher(const QString& query);

    const QString& query() const { return query_; }
    // Appends the range of every match in the text to ranges; returns how
    // many it appended. An empty query matches nothing.
    qint64 appendMatches(QStringView text, std::vector<platform::Range>& ranges) const;

private:
    qint64 appendAsciiMatches(QStringView text, std::vector<platform::Range>& ranges) const;
    // Where, from `from` on, the first character of the query (in either
    // case) next shows; -1 when nowhere.
    qsizetype nextStart(const char16_t* chars, qsizetype from, qsizetype size) const;

    QString query_;
    // The query with A-Z lowered, empty when it is not all ASCII.
    std::u16string lowered_;
    char16_t firstLower_ = 0;
    char16_t firstUpper_ = 0;
};
