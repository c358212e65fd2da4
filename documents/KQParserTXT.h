#pragma once

#include "documents/KQOutlineImport.h"

#include <QString>
#include <optional>

// Imports a whole text file: one item per line, with the level, text and
// check state the plain-text importer finds in it. One instance per import.
class KQParserTXT : public KQOutlineImport {
public:
    KQParserTXT() = default;
    QString className() const override { return QStringLiteral("KQParserTXT"); }

    // The file's text, or nothing when it was not UTF-8: then nothing is
    // loaded or opened, the answer is false and importError() says why.
    // Otherwise the outline goes to the document (parseTXT) or to a new
    // document opened through the shared document controller.
    bool parseTXT(const std::optional<QString>& text, const std::shared_ptr<KQParserDataReceiver>& document);
    bool parseTXTAndCreateDocument(const std::optional<QString>& text);
    bool finshedParsing();
    // "title" ("Untitled"), "itemTexts", "itemNotes", "itemLayers", "itemChecks".
    platform::Dictionary parserData() const override;

    // The alert texts of a text file that is not UTF-8.
    static platform::DocumentError textImportFailure();

    const QString& outlineTitle() const { return outlineTitle_; }
    void setOutlineTitle(const QString& title) { outlineTitle_ = title; }
    const platform::Array& itemTexts() const { return itemTexts_; }
    const platform::Array& itemNotes() const { return itemNotes_; }
    const platform::Array& itemLayers() const { return itemLayers_; }
    const platform::Array& itemChecks() const { return itemChecks_; }

private:
    QString outlineTitle_;
    platform::Array itemTexts_;
    platform::Array itemNotes_;
    platform::Array itemLayers_;
    platform::Array itemChecks_;
};
