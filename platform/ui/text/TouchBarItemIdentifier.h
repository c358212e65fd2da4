#pragma once

#include <QString>

namespace platform {

// The identifiers the system gives its own Touch Bar items.
namespace TouchBarItemIdentifier {
inline const QString FixedSpaceSmall = QStringLiteral("NSTouchBarItemIdentifierFixedSpaceSmall");
inline const QString FixedSpaceLarge = QStringLiteral("NSTouchBarItemIdentifierFixedSpaceLarge");
inline const QString FlexibleSpace = QStringLiteral("NSTouchBarItemIdentifierFlexibleSpace");
inline const QString OtherItemsProxy = QStringLiteral("NSTouchBarItemIdentifierOtherItemsProxy");
inline const QString TextStyle = QStringLiteral("NSTouchBarItemIdentifierTextStyle");
inline const QString CandidateList = QStringLiteral("NSTouchBarItemIdentifierCandidateList");

// Spaces are the bar's own: no delegate makes them.
inline bool isSpace(const QString& identifier)
{
    return identifier == FixedSpaceSmall || identifier == FixedSpaceLarge || identifier == FlexibleSpace;
}
}  // namespace TouchBarItemIdentifier

}  // namespace platform
