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
    // Only the basic multilingual plane counts as allowed, so both halves of a
    // surrogate pair become spaces, one per UTF-16 unit.
    static const platform::CharacterSet& allowed = platform::CharacterSet::xmlAllowed();
    QString safe = string;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t unit = safe.at(i).unicode();
        if (QChar::isSurrogate(unit) || !allowed.contains(unit))
            safe[i] = QLatin1Char(' ');
    }
    if (forTitle) {
        safe = replacingOccurrences(safe, QStringLiteral("\n"), QStringLiteral(" "));
        return replacingOccurrences(safe, QStringLiteral("\t"), QStringLiteral(" "));
    }
    safe = replacingOccurrences(safe, QStringLiteral(" "), QStringLiteral("&#160;"));
    safe = replacingOccurrences(safe, QStringLiteral("\n"), QStringLiteral("<br/>"));
    return replacingOccurrences(safe, QStringLiteral("\t"), QStringLiteral("&#160;&#160;&#160;"));
}
