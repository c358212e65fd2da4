#include "platform/core/xml/XMLParser.h"

#include "platform/core/xml/XMLEntityTable.h"
#include "platform/core/xml/XMLSourceScanner.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace platform {

namespace {

bool isPredefinedEntity(const QString& name)
{
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// "#65" or "#x41" (what stands between '&' and ';').
std::optional<QString> decodeCharacterReference(const QString& raw)
{
    bool ok = false;
    const uint code = raw.startsWith(u"#x") ? QStringView(raw).mid(2).toUInt(&ok, 16)
                                            : QStringView(raw).mid(1).toUInt(&ok, 10);
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
}

// Line ends as XML reads them: CR LF and a lone CR become LF.
QString normalizedLineEnds(const QString& raw)
{
    if (!raw.contains(u'\r'))
        return raw;
    QString out = raw;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

}  // namespace

// One pass over the document.
class XMLParser::Run {
public:
    Run(XMLParser& parser, XMLParserDelegate* delegate) : parser_(parser), delegate_(delegate) {}

    bool execute();

private:
    bool fail(XMLParseErrorCode code, const QString& message);
    bool checkEntityReferences(const XMLEntityTable& entities);
    std::vector<QString> piecesOf(const QString& text, qsizetype reportedOffset) const;
    std::optional<std::vector<QString>> decode(const XMLSourceScanner::TextGroup& group) const;
    void deliverStart();
    void deliverEnd();
    void deliverCharacters();

    XMLParser& parser_;
    XMLParserDelegate* delegate_;
    QString source_;
    std::optional<XMLSourceScanner> scanner_;
    QXmlStreamReader reader_;
    XMLEntityTable entities_;
    int depth_ = 0;
};

bool XMLParser::Run::execute()
{
    std::optional<QString> text = decodeUtf8(parser_.data_);
    if (!text)
        return fail(XMLParseErrorCode::InvalidEncoding, QStringLiteral("The document is not valid UTF-8."));
    source_ = std::move(*text);
    scanner_.emplace(source_);
    // The stream reader expands parameter entities and the defaults of
    // attribute lists while it reads the DTD, before it reports one: judge
    // the expansion from the declarations as written first.
    if (!checkEntityReferences(XMLEntityTable(scanner_->declaredEntities())))
        return false;
    // Reading from a string makes the reader ignore the declared encoding.
    reader_.addData(source_);
    reader_.setNamespaceProcessing(false);

    while (!reader_.atEnd()) {
        const QXmlStreamReader::TokenType token = reader_.readNext();
        parser_.lineNumber_ = reader_.lineNumber();
        parser_.columnNumber_ = reader_.columnNumber();
        switch (token) {
        case QXmlStreamReader::DTD:
            entities_ = XMLEntityTable(reader_.entityDeclarations());
            if (!checkEntityReferences(entities_))
                return false;
            break;
        case QXmlStreamReader::StartElement:
            ++depth_;
            deliverStart();
            break;
        case QXmlStreamReader::EndElement:
            --depth_;
            deliverEnd();
            break;
        case QXmlStreamReader::Characters:
            if (depth_ > 0)
                deliverCharacters();
            break;
        case QXmlStreamReader::EntityReference: {
            // The reader could not resolve it: undeclared, or declared in a
            // part of the DTD that is never read.
            const QString name = reader_.name().toString();
            if (entities_.isExternal(name))
                return fail(XMLParseErrorCode::ExternalEntity,
                            QStringLiteral("The external entity '%1' is not loaded.").arg(name));
            return fail(XMLParseErrorCode::UndeclaredEntity, QStringLiteral("Entity '%1' not declared.").arg(name));
        }
        default:
            break;
        }
        if (parser_.aborted_) {
            parser_.error_ = XMLParseError(XMLParseErrorCode::DelegateAborted,
                                           QStringLiteral("The delegate aborted the parse."), parser_.lineNumber_,
                                           parser_.columnNumber_);
            return false;
        }
    }
    if (reader_.hasError())
        return fail(XMLParseErrorCode::NotWellFormed, reader_.errorString());
    if (delegate_)
        delegate_->parserDidEndDocument(parser_);
    return true;
}

bool XMLParser::Run::fail(XMLParseErrorCode code, const QString& message)
{
    const QString description =
        parser_.lineNumber_ > 0
            ? QStringLiteral("%1 (line %2, column %3)").arg(message).arg(parser_.lineNumber_).arg(parser_.columnNumber_)
            : message;
    parser_.error_ = XMLParseError(code, description, parser_.lineNumber_, parser_.columnNumber_);
    if (delegate_)
        delegate_->parser_parseErrorOccurred(parser_, parser_.error_);
    return false;
}

// Run on the declarations as written before anything is read, and again on
// the reader's own once it has read the DTD, before any content: refuses
// references to external entities (which would otherwise be dropped in
// silence) and documents whose references would expand past the limit, such
// as nested "billion laughs" entities, one large entity used many times, or
// nested references to entities that expand to nothing: the reader pays for
// every reference it follows, so references count as well as characters.
bool XMLParser::Run::checkEntityReferences(const XMLEntityTable& entities)
{
    qint64 total = 0;
    const QHash<QString, qint64>& references = scanner_->entityReferences();
    for (auto it = references.constBegin(); it != references.constEnd(); ++it) {
        const QString& name = it.key();
        if (entities.isExternal(name))
            return fail(XMLParseErrorCode::ExternalEntity,
                        QStringLiteral("The document refers to the external entity '%1', which is never loaded.")
                            .arg(name));
        if (isPredefinedEntity(name))
            continue;
        const qint64 cost = entities.expansionCost(name, kMaxEntityExpansion);
        if (it.value() > (kMaxEntityExpansion - total) / cost)
            total = kMaxEntityExpansion + 1;
        else
            total += cost * it.value();
        if (total > kMaxEntityExpansion)
            return fail(XMLParseErrorCode::EntityExpansionLimit,
                        QStringLiteral("Entity references expand to more than %1 characters and references.")
                            .arg(kMaxEntityExpansion));
    }
    return true;
}

void XMLParser::Run::deliverStart()
{
    Dictionary attributes;
    for (const QXmlStreamAttribute& a : reader_.attributes())
        attributes.set(a.qualifiedName().toString(), Value(a.value().toString()));
    if (delegate_)
        delegate_->parser_didStartElement_namespaceURI_qualifiedName_attributes(
            parser_, reader_.qualifiedName().toString(), QString(), QString(), attributes);
}

void XMLParser::Run::deliverEnd()
{
    if (delegate_)
        delegate_->parser_didEndElement_namespaceURI_qualifiedName(parser_, reader_.qualifiedName().toString(),
                                                                   QString(), QString());
}

void XMLParser::Run::deliverCharacters()
{
    const QString text = reader_.text().toString();
    if (text.isEmpty())
        return;  // an empty CDATA section holds no characters to report
    const std::vector<QString> pieces =
        reader_.isCDATA() ? std::vector<QString>{text} : piecesOf(text, reader_.characterOffset());
    for (const QString& piece : pieces) {
        if (parser_.aborted_)
            return;
        if (delegate_)
            delegate_->parser_foundCharacters(parser_, piece);
    }
}

// The reader reports the offset just past the '<' that ended the text (or at
// its end); the source map gives the pieces. Should the two ever disagree (as
// with text that comes out of an entity holding markup), the text goes out
// whole, which is still the same for every run.
std::vector<QString> XMLParser::Run::piecesOf(const QString& text, qsizetype reportedOffset) const
{
    for (const qsizetype end : {reportedOffset - 1, reportedOffset}) {
        const XMLSourceScanner::TextGroup* group = scanner_->groupEndingAt(end);
        if (!group)
            continue;
        std::optional<std::vector<QString>> pieces = decode(*group);
        if (!pieces)
            continue;
        QString joined;
        for (const QString& p : *pieces)
            joined += p;
        if (joined == text)
            return *pieces;
    }
    return {text};
}

std::optional<std::vector<QString>> XMLParser::Run::decode(const XMLSourceScanner::TextGroup& group) const
{
    std::vector<QString> out;
    for (const XMLSourceScanner::Piece& piece : group.pieces) {
        std::optional<QString> text;
        switch (piece.kind) {
        case XMLSourceScanner::PieceKind::Text:
            text = normalizedLineEnds(piece.raw);
            break;
        case XMLSourceScanner::PieceKind::CharacterReference:
            text = decodeCharacterReference(piece.raw);
            break;
        case XMLSourceScanner::PieceKind::EntityReference:
            text = entities_.replacementText(piece.raw);
            break;
        }
        if (!text)
            return std::nullopt;
        if (!text->isEmpty())
            out.push_back(std::move(*text));
    }
    return out;
}

// ---------------------------------------------------------------- XMLParser

XMLParser::XMLParser(QByteArray data) : data_(std::move(data)) {}

std::shared_ptr<XMLParser> XMLParser::initWithData(const QByteArray& data)
{
    return std::make_shared<XMLParser>(data);
}

bool XMLParser::parse()
{
    if (parsing_)
        return false;  // one document, one pass at a time
    // A delegate may drop its reference to the parser from a callback (the
    // OPML import does at the end of the document); keep it alive until done.
    const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    const std::shared_ptr<XMLParserDelegate> delegate = delegate_.lock();
    parsing_ = true;
    aborted_ = false;
    error_ = XMLParseError();
    lineNumber_ = 0;
    columnNumber_ = 0;
    bool ok = false;
    {
        Run run(*this, delegate.get());
        ok = run.execute();
    }
    parsing_ = false;
    return ok;
}

void XMLParser::abortParsing()
{
    if (parsing_)
        aborted_ = true;
}

}  // namespace platform
