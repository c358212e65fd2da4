#pragma once

#include <QString>

// Makes text safe to place inside XML.
class KQHelperXML {
public:
    // The five XML special characters as entities, the ampersand first so the
    // entities added afterwards are not escaped again.
    static QString xmlSimpleEscape(const QString& string);
    // Text for an XML note format: characters XML 1.0 does not allow become
    // spaces; a title turns line feeds and tabs into spaces, a body keeps its
    // spacing with non-breaking space entities and line breaks with <br/>.
    static QString evernoteXmlSafeString(const QString& string, bool forTitle);

    KQHelperXML() = delete;
};
