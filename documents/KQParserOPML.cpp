/*
 * Reads OPML into parallel lists of texts, notes and layers, and writes such lists out as OPML or
 * as nested LaTeX lists. During an import the XML reader calls back into this object, which takes
 * an item's level from the number of outline elements still open; the base class then delivers the
 * result. For an export, items are added one by one and walked once, and the difference between
 * neighbouring levels decides where elements open and close. One index stands for the same item in
 * all the lists, so they have to grow together.
 */
#include "documents/KQParserOPML.h"

#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"

#include <algorithm>

using platform::Array;
using platform::Dictionary;
using platform::strings::replacingOccurrences;

namespace {

const QString kUntitled = QStringLiteral("Untitled");

// The pairs run one after another over the whole string, so a later pair also sees what an earlier
// one wrote. The order of a table is therefore part of its meaning.
QString replacingInOrder(QString string, std::initializer_list<std::pair<const char*, const char*>> table)
{
    for (const auto& [from, to] : table)
        string = replacingOccurrences(string, QString::fromUtf8(from), QString::fromUtf8(to));
    return string;
}

// XML 1.0 has no way to write the C0 controls other than tab, line feed and
// carriage return, nor U+FFFE, U+FFFF or a lone surrogate, not even as
// references: they are left out so that the file stays readable.
QString withoutCharactersXMLRefuses(const QString& string)
{
    QString kept;
    kept.reserve(string.size());
    for (qsizetype i = 0; i < string.size(); ++i) {
        const char16_t unit = string.at(i).unicode();
        // A valid pair is copied whole and ++i steps over its second half. Otherwise that half
        // would be met alone in the next round and dropped.
        if (QChar::isHighSurrogate(unit) && i + 1 < string.size() && QChar::isLowSurrogate(string.at(i + 1).unicode())) {
            kept += string.at(i);
            kept += string.at(++i);
            continue;
        }
        // Whole pairs are already handled above, so a surrogate that gets here has no partner.
        const bool refused = QChar::isSurrogate(unit) || unit == 0xFFFE || unit == 0xFFFF
                             || (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r');
        if (!refused)
            kept += QChar(unit);
    }
    return kept;
}

// Element content: escaped, and only characters XML can hold.
QString xmlText(const QString& string)
{
    return KQParserOPML::xmlSimpleEscape(withoutCharactersXMLRefuses(string));
}

// An attribute value: a reader turns a raw line break or tab in it into a
// space, so they are written as references to come back as they were.
QString xmlAttributeValue(const QString& string)
{
    // The references have to be written after the escaping. The other way round, the "&" of "&#9;"
    // would itself be escaped to "&amp;#9;", and a reader would return those characters instead of
    // a tab.
    return replacingInOrder(xmlText(string), {{"\t", "&#9;"}, {"\n", "&#10;"}, {"\r", "&#13;"}});
}

}  // namespace

// ---- import ----

platform::DocumentError KQParserOPML::opmlImportFailure()
{
    return importFailure(platform::localized(
        "This OPML file contains an error - it can not be imported. Make sure the file is UTF-8 encoded."));
}

bool KQParserOPML::parseOPML(const std::optional<QString>& text, const std::shared_ptr<KQParserDataReceiver>& document)
{
    // A null document is allowed: nothing is then waiting, and the delivery opens a new one.
    setDocToReturn(document);
    return parseOPMLAndCreateDocument(text);
}

// Drops all items, also those added for an export, and sets both counters to zero so that the next
// import starts at level 0. The waiting document isn't touched, as it is set before this runs and
// is needed for the delivery.
void KQParserOPML::resetImport()
{
    itemTexts_.clear();
    itemNotes_.clear();
    itemLayers_.clear();
    itemImageNames_.clear();
    openedOutlineElements_ = 0;
    closedOutlineElements_ = 0;
    beganTitle_ = false;
    titleRead_ = false;
    outlineTitle_.clear();
    titleBeingRead_.clear();
}

bool KQParserOPML::parseOPMLAndCreateDocument(const std::optional<QString>& text)
{
    clearImportError();
    resetImport();
    if (!text) {
        failImport(opmlImportFailure());
        return false;
    }
    xmlParser_ = std::make_shared<platform::XMLParser>(text->toUtf8());
    xmlParser_->setDelegate(sharedAs<platform::XMLParserDelegate>());
    // The callbacks below fill the lists while this call runs, so the outcome can be judged and
    // delivered right after it.
    const bool parsed = xmlParser_->parse();
    xmlParser_.reset();
    if (!parsed) {
        // Whatever was read before the error stays out of every document.
        resetImport();
        failImport(opmlImportFailure());
        return false;
    }
    return deliverParserData();
}

Dictionary KQParserOPML::parserData() const
{
    // Filled in one loop, so the three arrays have equal length and entry i of each belongs to
    // item i.
    Array texts;
    Array notes;
    Array layers;
    for (qsizetype i = 0; i < itemTexts_.size(); ++i) {
        texts.append(itemTexts_.at(i));
        notes.append(itemNotes_.at(i));
        layers.append(platform::Value::int32(itemLayers_.at(i)));
    }
    return Dictionary{{QStringLiteral("title"), outlineTitle_},
                      {QStringLiteral("itemTexts"), texts},
                      {QStringLiteral("itemNotes"), notes},
                      {QStringLiteral("itemLayers"), layers}};
}

void KQParserOPML::parser_didStartElement_namespaceURI_qualifiedName_attributes(platform::XMLParser&,
                                                                                const QString& elementName,
                                                                                const QString&, const QString&,
                                                                                const Dictionary& attributes)
{
    if (elementName == QLatin1String("title")) {
        beganTitle_ = true;
        titleBeingRead_.clear();
    } else if (elementName == QLatin1String("outline")) {
        // Taken before the element counts itself: the first outline gets 0 - 0 = 0, its child 1 -
        // 0 = 1, and a second child, after the first has closed, 2 - 1 = 1. The signed 64-bit type
        // keeps the difference of the unsigned counters from wrapping, and 16 enclosing elements
        // give level 15.
        const qint64 enclosing = qint64(openedOutlineElements_) - qint64(closedOutlineElements_);
        const int level = int(std::clamp<qint64>(enclosing, 0, kDeepestLevel));
        const QString text = attributes.contains(QStringLiteral("text"))
                                 ? attributes.value(QStringLiteral("text")).string()
                                 : QString();
        QString note;
        // An existing "_note" wins even when it is empty; "xmlUrl" becomes the note only when
        // there is no "_note" at all.
        if (attributes.contains(QStringLiteral("_note")))
            note = attributes.value(QStringLiteral("_note")).string();
        else if (attributes.contains(QStringLiteral("xmlUrl")))
            note = attributes.value(QStringLiteral("xmlUrl")).string();
        // Each outline element adds one entry to all three lists, with an empty string for a
        // missing attribute, so the indexes stay in step.
        itemLayers_.append(level);
        itemTexts_.append(text);
        itemNotes_.append(note);
        ++openedOutlineElements_;
    }
}

void KQParserOPML::parser_foundCharacters(platform::XMLParser&, const QString& string)
{
    if (!beganTitle_)
        return;
    // The reader hands a title over in pieces (around every entity and CDATA
    // section), so the pieces of one title element are joined.
    titleBeingRead_ += string;
    // Set only when characters arrive, so a file whose title element is empty still ends up as
    // "Untitled". If there are several title elements, a later one with text replaces the earlier
    // title, and an empty one leaves it standing.
    outlineTitle_ = titleBeingRead_;
    titleRead_ = true;
}

void KQParserOPML::parser_didEndElement_namespaceURI_qualifiedName(platform::XMLParser&, const QString& elementName,
                                                                   const QString&, const QString&)
{
    if (elementName == QLatin1String("title"))
        beganTitle_ = false;
    else if (elementName == QLatin1String("outline"))
        ++closedOutlineElements_;
}

void KQParserOPML::parserDidEndDocument(platform::XMLParser&)
{
    if (!titleRead_)
        outlineTitle_ = kUntitled;
    // The reader has already resolved the entities of the file once; this undoes a second layer in
    // texts and notes. "&amp;lt;" in the file arrives here as "&lt;" and becomes "<". The title is
    // kept as it was read.
    for (QString& text : itemTexts_)
        text = xmlSimpleUnescape(text);
    for (QString& note : itemNotes_)
        note = xmlSimpleUnescape(note);
}

// ---- export ----

void KQParserOPML::addItemWithText(const QString& text, const QString& note, const QStringList& imageNames, int index,
                                   int layer)
{
    // An index outside the list moves to the nearer end: with 3 items, 9 appends at 3 and -1
    // inserts at 0. The layer is stored as given and is only brought into range by
    // nestingLevels().
    const qsizetype at = std::clamp<qsizetype>(index, 0, itemTexts_.size());
    itemTexts_.insert(at, text);
    itemNotes_.insert(at, note);
    itemImageNames_.insert(at, imageNames);
    itemLayers_.insert(at, layer);
}

QList<int> KQParserOPML::nestingLevels() const
{
    QList<int> levels;
    levels.reserve(itemLayers_.size());
    // Starting at -1 makes the upper bound 0 for the first item, which therefore always lands on
    // the top level. Layers 2, 5, 1, -3 become 0, 1, 1, 0.
    int previous = -1;
    for (const int layer : itemLayers_) {
        previous = std::clamp(layer, 0, previous + 1);
        levels.append(previous);
    }
    return levels;
}

QString KQParserOPML::exportOPMLWithNoteOption(int noteOption)
{
    // The fallback is stored in the field, so outlineTitle() also answers "Untitled" after the
    // export.
    if (outlineTitle_.isEmpty())
        outlineTitle_ = kUntitled;
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    out += QStringLiteral("<opml version=\"1.0\">\n");
    out += indentationStringForLayer(1) + QStringLiteral("<head>\n");
    out += indentationStringForLayer(2) + QStringLiteral("<title>") + xmlText(outlineTitle_)
           + QStringLiteral("</title>\n");
    out += indentationStringForLayer(1) + QStringLiteral("</head>\n");
    out += indentationStringForLayer(1) + QStringLiteral("<body>\n");

    const QList<int> levels = nestingLevels();
    // The indentation of the item about to be written, which is its level plus 2, since the body
    // element stands at 1.
    int depth = 2;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        int level = levels.at(i);
        const QString& note = itemNotes_.at(i);
        out += indentationStringForLayer(depth) + QStringLiteral("<outline text=\"")
               + xmlAttributeValue(itemTexts_.at(i));
        // The text attribute is still open here, so with option 1 the note becomes part of the
        // text. Text "A", note "b" and image "c.png" give text="A (b) &lt;c.png&gt;".
        if (noteOption == 1 && !note.isEmpty())
            out += QStringLiteral(" (") + xmlAttributeValue(note) + QStringLiteral(")");
        for (const QString& name : itemImageNames_.at(i))
            out += QStringLiteral(" &lt;") + xmlAttributeValue(name) + QStringLiteral("&gt;");
        out += QLatin1Char('"');
        if (noteOption == 0 && !note.isEmpty())
            out += QStringLiteral(" _note=\"") + xmlAttributeValue(note) + QLatin1Char('"');
        const bool last = i + 1 == levels.size();
        // A deeper item follows, so this element stays open as its parent. The levels rise by at
        // most one at a time, so a single step of depth is enough.
        if (!last && levels.at(i + 1) > level) {
            out += QStringLiteral(">\n");
            ++depth;
            continue;
        }
        out += QStringLiteral("/>\n");
        // After the last item the next level counts as 0, which closes every parent still open.
        // From level 2 down to 0 that writes two end tags, at depths 3 and 2.
        const int next = last ? 0 : levels.at(i + 1);
        while (next < level) {
            --depth;
            out += indentationStringForLayer(depth) + QStringLiteral("</outline>\n");
            --level;
        }
    }
    // The loop leaves depth at 2 again, also when there are no items, so this tag lines up with
    // its opening one.
    out += indentationStringForLayer(depth - 1) + QStringLiteral("</body>\n");
    out += QStringLiteral("</opml>");
    return out;
}

QString KQParserOPML::exportLatex() const
{
    QString out = QStringLiteral("\\begin{itemize}\n");
    const QList<int> levels = nestingLevels();
    // The same walk as in the OPML writer, but depth is the level plus 1 because the outer list
    // isn't indented. Only nested lists need an end line, as an \item has none. The title and the
    // image names aren't written.
    int depth = 1;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        int level = levels.at(i);
        QString text = latexSimpleEscape(itemTexts_.at(i));
        // "\item [" would read the text up to the next "]" as the item's label.
        if (text.startsWith(QLatin1Char('[')))
            text.prepend(QStringLiteral("{}"));
        out += indentationStringForLayerTabs(depth) + QStringLiteral("\\item ") + text;
        if (!itemNotes_.at(i).isEmpty())
            out += QStringLiteral(" (") + latexSimpleEscape(itemNotes_.at(i)) + QStringLiteral(")");
        const bool last = i + 1 == levels.size();
        if (!last && levels.at(i + 1) > level) {
            out += indentationStringForLayerTabs(depth) + QStringLiteral("\n") + indentationStringForLayerTabs(depth)
                   + QStringLiteral("\\begin{itemize}\n");
            ++depth;
            continue;
        }
        out += QStringLiteral("\n");
        const int next = last ? 0 : levels.at(i + 1);
        while (next < level) {
            --depth;
            out += indentationStringForLayerTabs(depth) + QStringLiteral("\\end{itemize}\n");
            --level;
        }
    }
    out += indentationStringForLayerTabs(depth - 1) + QStringLiteral("\\end{itemize}\n");
    return out;
}

// ---- escapers and indentation ----

QString KQParserOPML::xmlSimpleEscape(const QString& string)
{
    // "&" has to come first. Later in the table it would also hit the entities written by the
    // other pairs and turn "&lt;" into "&amp;lt;".
    return replacingInOrder(string, {{"&", "&amp;"}, {"\"", "&quot;"}, {"'", "&#x27;"}, {">", "&gt;"}, {"<", "&lt;"}});
}

QString KQParserOPML::xmlSimpleUnescape(const QString& string)
{
    return replacingInOrder(string, {{"&amp;", "&"},
                                     {"&quot;", "\""},
                                     {"&#x27;", "'"},
                                     {"&#x39;", "'"},
                                     {"&#x92;", "'"},
                                     {"&#x96;", "'"},
                                     {"&gt;", ">"},
                                     {"&lt;", "<"}});
}

QString KQParserOPML::latexSimpleEscape(const QString& string)
{
    // One pass, so that what one replacement writes (a backslash, a brace)
    // is never escaped again by another.
    QString out;
    out.reserve(string.size());
    for (const QChar c : string) {
        switch (c.unicode()) {
        case u'\u00E4': out += QStringLiteral("\\\"a"); break;
        case u'\u00F6': out += QStringLiteral("\\\"o"); break;
        case u'\u00FC': out += QStringLiteral("\\\"u"); break;
        // The empty braces end the command name. Without them a following letter would join it:
        // "ße" would become "\sse", a different command, instead of "\ss{}e".
        case u'\u00DF': out += QStringLiteral("\\ss{}"); break;
        case u'\\': out += QStringLiteral("\\textbackslash{}"); break;
        case u'{': out += QStringLiteral("\\{"); break;
        case u'}': out += QStringLiteral("\\}"); break;
        case u'#': out += QStringLiteral("\\#"); break;
        case u'$': out += QStringLiteral("\\$"); break;
        case u'%': out += QStringLiteral("\\%"); break;
        case u'&': out += QStringLiteral("\\&"); break;
        case u'_': out += QStringLiteral("\\_"); break;
        case u'~': out += QStringLiteral("\\textasciitilde{}"); break;
        case u'^': out += QStringLiteral("\\textasciicircum{}"); break;
        default: out += c;
        }
    }
    return out;
}

QString KQParserOPML::indentationStringForLayer(int layer)
{
    return indentationStringForLayer(layer, QStringLiteral("  "));
}

QString KQParserOPML::indentationStringForLayerTabs(int layer)
{
    return indentationStringForLayer(layer, QStringLiteral("\t"));
}

QString KQParserOPML::indentationStringForLayer(int layer, const QString& unit)
{
    // Layer 0 is an ordinary case: the LaTeX writer passes it for its closing line.
    return layer <= 0 ? QString() : unit.repeated(layer);
}
