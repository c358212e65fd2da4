#include "foundation/KQHelperXML.h"

#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Strings.h"

using platform::strings::replacingOccurrences;

QString KQHelperXML::xmlSimpleEscape(const QString& string)
{
    QString escaped = replacingOccurrences(string, QStringLiteral("&"), QStringLiteral("&amp;"));
    escaped = replacingOccurrences(escaped, QStringLiteral("\""), QStringLiteral("&quot;"));
    escaped = replacingOccurrences(escaped, QStringLiteral("'"), QStringLiteral("&apos;"));
    escaped = replacingOccurrences(escaped, QStringLiteral(">"), QStringLiteral("&gt;"));
    return replacingOccurrences(escaped, QStringLiteral("<"), QStringLiteral("&lt;"));
}

QString KQHelperXML::evernoteXmlSafeString(const QString& string, bool forTitle)
{
    // Only the basic multilingual plane counts as allowed. A character beyond
    // it (a surrogate pair) becomes one space, like any other character that
    // is refused; so does a lone surrogate.
    static const platform::CharacterSet& allowed = platform::CharacterSet::xmlAllowed();
    QString safe;
    safe.reserve(string.size());
    for (qsizetype i = 0; i < string.size(); ++i) {
        const char16_t unit = string.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < string.size() && QChar::isLowSurrogate(string.at(i + 1).unicode()))
            ++i;  // the pair is one character
        safe += QChar::isSurrogate(unit) || !allowed.contains(unit) ? QChar(u' ') : QChar(unit);
    }
    if (forTitle) {
        safe = replacingOccurrences(safe, QStringLiteral("\n"), QStringLiteral(" "));
        return replacingOccurrences(safe, QStringLiteral("\t"), QStringLiteral(" "));
    }
    safe = replacingOccurrences(safe, QStringLiteral(" "), QStringLiteral("&#160;"));
    safe = replacingOccurrences(safe, QStringLiteral("\n"), QStringLiteral("<br/>"));
    return replacingOccurrences(safe, QStringLiteral("\t"), QStringLiteral("&#160;&#160;&#160;"));
}
