#include "foundation/KQAttributedStringConverter.h"

#include "foundation/KQHelperXML.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"

using platform::AttributedString;
using platform::Dictionary;
using platform::Font;
using platform::Range;

namespace {

const QString kUnderline = QStringLiteral("u");
const QString kBold = QStringLiteral("b");
const QString kItalic = QStringLiteral("i");

QString closingTag(const QString& tag)
{
    return QStringLiteral("</") + tag + QLatin1Char('>');
}

// The three per-tag values of one kind, picked by tag name.
template <typename T>
T& pick(const QString& tag, T& u, T& b, T& i)
{
    if (tag == kUnderline)
        return u;
    return tag == kBold ? b : i;
}

bool isKnownTag(const QString& tag)
{
    return tag == kUnderline || tag == kBold || tag == kItalic;
}

}  // namespace

void KQAttributedStringConverter::handleTag(const QString& tag, bool newUActive, bool newBActive, bool newIActive,
                                            QString& xmlString, QStringList& currentTags, bool& stateUActive,
                                            bool& stateBActive, bool& stateIActive, bool& openULater,
                                            bool& openBLater, bool& openILater)
{
    if (!isKnownTag(tag))
        return;
    const bool active = pick(tag, newUActive, newBActive, newIActive);
    bool& state = pick(tag, stateUActive, stateBActive, stateIActive);
    if (active && !state) {
        state = true;
        pick(tag, openULater, openBLater, openILater) = true;
    } else if (!active && state) {
        closeTag(tag, xmlString, currentTags, newUActive, newBActive, newIActive, stateUActive, stateBActive,
                 stateIActive, openULater, openBLater, openILater);
    }
}

void KQAttributedStringConverter::closeTag(const QString& tag, QString& xmlString, QStringList& currentTags,
                                           bool newUActive, bool newBActive, bool newIActive, bool& stateUActive,
                                           bool& stateBActive, bool& stateIActive, bool& openULater,
                                           bool& openBLater, bool& openILater)
{
    if (!isKnownTag(tag))
        return;
    while (!currentTags.isEmpty()) {
        const QString popped = currentTags.takeLast();
        xmlString += closingTag(popped);
        if (popped == tag)
            break;
        if (!isKnownTag(popped))
            continue;
        if (pick(popped, newUActive, newBActive, newIActive))
            pick(popped, openULater, openBLater, openILater) = true;
        else
            pick(popped, stateUActive, stateBActive, stateIActive) = false;
    }
    pick(tag, stateUActive, stateBActive, stateIActive) = false;
    pick(tag, openULater, openBLater, openILater) = false;
}

void KQAttributedStringConverter::openTagsInXMLString(QString& xmlString, QStringList& currentTags, bool openU,
                                                      bool openB, bool openI)
{
    const auto open = [&](const QString& tag) {
        xmlString += QLatin1Char('<') + tag + QLatin1Char('>');
        currentTags.append(tag);
    };
    if (openU)
        open(kUnderline);
    if (openI)
        open(kItalic);
    if (openB)
        open(kBold);
}

QString KQAttributedStringConverter::stringWithXMLStyleInfoForAttributedString(const AttributedString& text)
{
    QString xml;
    QStringList currentTags;
    bool stateU = false, stateB = false, stateI = false;

    // Tags can only change where the attributes change, so the tag steps run
    // at the start of each run and the run's characters are escaped together;
    // the output is the same as walking character by character.
    text.enumerateAttributes(Range{0, text.length()}, [&](const Dictionary& attributes, Range range, bool*) {
        const bool underlined = attributes.value(platform::NSUnderlineStyleAttributeName).intValue() != 0;
        const Font* font = attributes.value(platform::NSFontAttributeName).as<Font>();
        const bool bold = font && font->isBold();
        const bool italic = font && font->isItalic();

        bool openU = false, openB = false, openI = false;
        for (const QString& tag : {kUnderline, kItalic, kBold})
            handleTag(tag, underlined, bold, italic, xml, currentTags, stateU, stateB, stateI, openU, openB, openI);
        openTagsInXMLString(xml, currentTags, openU, openB, openI);
        xml += KQHelperXML::xmlSimpleEscape(text.string().mid(range.location, range.length));
    });

    while (!currentTags.isEmpty())
        xml += closingTag(currentTags.takeLast());
    return xml;
}
