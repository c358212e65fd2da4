#pragma once

#include "documents/KQOutlineImport.h"
#include "platform/core/xml/XMLParser.h"
#include "platform/core/xml/XMLParserDelegate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The one reader and writer of OPML, and the writer of LaTeX lists. One
// instance serves one import or one export; it must be held by a shared
// pointer, because it is the delegate of its XML reader.
class KQParserOPML : public KQOutlineImport, public platform::XMLParserDelegate {
public:
    // Levels deeper than this are read as this level.
    static constexpr int kDeepestLevel = 15;

    KQParserOPML() = default;
    QString className() const override { return QStringLiteral("KQParserOPML"); }

    // ---- import ----
    // The text of an OPML file, or nothing when the file was not UTF-8. The
    // outline goes to the document (parseOPML) or to a new document opened
    // through the shared document controller. Answers whether it was loaded;
    // when not, importError() says why and nothing was loaded or opened.
    bool parseOPML(const std::optional<QString>& text, const std::shared_ptr<KQParserDataReceiver>& document);
    bool parseOPMLAndCreateDocument(const std::optional<QString>& text);
    // The alert texts of a file that can't be imported.
    static platform::DocumentError opmlImportFailure();

    // "title", "itemTexts", "itemNotes", "itemLayers" (no "itemChecks").
    platform::Dictionary parserData() const override;

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(platform::XMLParser& parser,
                                                                      const QString& elementName,
                                                                      const QString& namespaceURI,
                                                                      const QString& qualifiedName,
                                                                      const platform::Dictionary& attributes) override;
    void parser_foundCharacters(platform::XMLParser& parser, const QString& string) override;
    void parser_didEndElement_namespaceURI_qualifiedName(platform::XMLParser& parser, const QString& elementName,
                                                         const QString& namespaceURI,
                                                         const QString& qualifiedName) override;
    void parserDidEndDocument(platform::XMLParser& parser) override;

    // ---- export ----
    void addItemWithText(const QString& text, const QString& note, const QStringList& imageNames, int index,
                         int layer);
    // Note option 0 writes notes as "_note" attributes, 1 appends them to the
    // text in parentheses, any other value leaves them out.
    QString exportOPMLWithNoteOption(int noteOption);
    QString exportLatex() const;

    // ---- escapers and indentation ----
    static QString xmlSimpleEscape(const QString& string);
    static QString xmlSimpleUnescape(const QString& string);
    // Every character LaTeX treats specially, and the German umlauts and
    // sharp s as LaTeX accents.
    static QString latexSimpleEscape(const QString& string);
    static QString indentationStringForLayer(int layer);
    static QString indentationStringForLayerTabs(int layer);
    static QString indentationStringForLayer(int layer, const QString& unit);

    // ---- fields ----
    bool beganTitle() const { return beganTitle_; }
    quint32 openedOutlineElements() const { return openedOutlineElements_; }
    quint32 closedOutlineElements() const { return closedOutlineElements_; }
    const QString& outlineTitle() const { return outlineTitle_; }
    void setOutlineTitle(const QString& title) { outlineTitle_ = title; }
    const QList<int>& itemLayers() const { return itemLayers_; }
    const QStringList& itemTexts() const { return itemTexts_; }
    const QStringList& itemNotes() const { return itemNotes_; }
    const QList<QStringList>& itemImageNames() const { return itemImageNames_; }
    std::shared_ptr<platform::XMLParser> xmlParser() const { return xmlParser_; }

private:
    // The levels the writers nest by: never below 0 and never more than one
    // deeper than the item before, so every element they open they close.
    QList<int> nestingLevels() const;
    void resetImport();

    bool beganTitle_ = false;
    QString titleBeingRead_;
    quint32 openedOutlineElements_ = 0;
    quint32 closedOutlineElements_ = 0;
    QString outlineTitle_;
    bool titleRead_ = false;
    QList<int> itemLayers_;
    QStringList itemTexts_;
    QStringList itemNotes_;
    QList<QStringList> itemImageNames_;
    std::shared_ptr<platform::XMLParser> xmlParser_;
};
