#pragma once

#include "platform/ui/views/LayoutConstraint.h"

namespace platform {

// The visual format language:
//   (H:|V:)? (| connection)? [view(predicates)] (connection [view])* (connection |)?
// A connection is empty (0 points), "-" (the standard spacing: 8 between
// views, 20 to the superview) or "-predicates-"; a predicate is a relation
// (==, =, <=, >=; equality when omitted), a number, metric or view name, and
// an optional @priority. Several predicates go in parentheses, separated by
// commas; a single one may stand bare ("->=0-", "-0@490-").
class VisualFormatParser {
public:
    // The constraints the format describes (not activated); on a syntax or
    // lookup error nothing, and error says what went wrong.
    static LayoutConstraints parse(const QString& format, const MetricsDictionary& metrics,
                                   const ViewsDictionary& views, QString* error);
};

}  // namespace platform
