/*
 * Turns plain text into outline items, one line at a time. The text is cut into lines,
 * KQPlaintextImporter derives levels, texts and check states from them, and the base class
 * delivers the resulting dictionary to the waiting document or a new one.
 */
#include "documents/KQParserTXT.h"

#include "documents/KQPlaintextImporter.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"

using platform::Array;
using platform::Dictionary;

platform::DocumentError KQParserTXT::textImportFailure()
{
    return importFailure(platform::localized("This text file is not UTF-8 encoded - it can not be imported."));
}

bool KQParserTXT::parseTXT(const std::optional<QString>& text, const std::shared_ptr<KQParserDataReceiver>& document)
{
    setDocToReturn(document);
    return parseTXTAndCreateDocument(text);
}

bool KQParserTXT::parseTXTAndCreateDocument(const std::optional<QString>& text)
{
    clearImportError();
    // Emptied before the text is checked, so a failed import leaves no items of an earlier one
    // behind.
    itemTexts_ = {};
    itemNotes_ = {};
    itemLayers_ = {};
    itemChecks_ = {};
    if (!text) {
        failImport(textImportFailure());
        return false;
    }
    // A byte-order mark says how the file is encoded; it is no part of the
    // first line.
    QString body = *text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);

    Array lines;
    for (const QString& line :
         platform::strings::componentsSeparatedByCharacters(body, platform::CharacterSet::newline()))
        lines.append(line);
    // All three calls get the same complete list of lines, so none depends on what another has
    // taken out.
    itemLayers_ = KQPlaintextImporter::itemLevelsFromPlainTextStrings(lines);
    itemTexts_ = KQPlaintextImporter::itemTextsFromPlainTextStrings(lines);
    itemChecks_ = KQPlaintextImporter::itemCheckedFromPlainTextStrings(lines);
    itemNotes_.reserve(lines.size());
    // Notes aren't read from plain text; three lines simply give three empty notes.
    for (qsizetype i = 0; i < lines.size(); ++i)
        itemNotes_.append(QString());
    return finshedParsing();
}

bool KQParserTXT::finshedParsing()
{
    // Delivery reads parserData() at once, so all four arrays must be filled before this is
    // called.
    return deliverParserData();
}

Dictionary KQParserTXT::parserData() const
{
    return Dictionary{{QStringLiteral("title"), QStringLiteral("Untitled")},
                      {QStringLiteral("itemTexts"), itemTexts_},
                      {QStringLiteral("itemNotes"), itemNotes_},
                      {QStringLiteral("itemLayers"), itemLayers_},
                      {QStringLiteral("itemChecks"), itemChecks_}};
}
