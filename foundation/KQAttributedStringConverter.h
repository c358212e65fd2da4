#pragma once

#include "platform/core/text/AttributedString.h"

#include <QString>
#include <QStringList>

// Styled text as XML-safe plain text whose underlined, bold and italic runs
// are marked with properly nested <u>, <b> and <i> tags.
class KQAttributedStringConverter {
public:
    static QString stringWithXMLStyleInfoForAttributedString(const platform::AttributedString& text);

    // One tag ("u", "b" or "i") for the current character: marks it to be
    // opened when the character gains the style, closes it (with everything
    // nested inside) when the character loses it. Other names do nothing.
    static void handleTag(const QString& tag, bool newUActive, bool newBActive, bool newIActive, QString& xmlString,
                          QStringList& currentTags, bool& stateUActive, bool& stateBActive, bool& stateIActive,
                          bool& openULater, bool& openBLater, bool& openILater);
    // Pops open tags down to and including the given one; tags popped on the
    // way that the character still has are marked to be opened again.
    static void closeTag(const QString& tag, QString& xmlString, QStringList& currentTags, bool newUActive,
                         bool newBActive, bool newIActive, bool& stateUActive, bool& stateBActive, bool& stateIActive,
                         bool& openULater, bool& openBLater, bool& openILater);
    // Opens the marked tags in the order u, i, b.
    static void openTagsInXMLString(QString& xmlString, QStringList& currentTags, bool openU, bool openB, bool openI);

    KQAttributedStringConverter() = delete;
};
