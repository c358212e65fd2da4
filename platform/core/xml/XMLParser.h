#pragma once

#include "platform/core/base/Object.h"
#include "platform/core/xml/XMLParseError.h"
#include "platform/core/xml/XMLParserDelegate.h"

#include <QByteArray>

#include <memory>

namespace platform {

// Event-style XML parser over UTF-8 bytes, in the manner of the original
// platform's parser: start element, characters, end element, end of document,
// parse error, each sent to the delegate as it is read.
//
// No namespace processing. A DTD is read only for its internal entity
// declarations; an external DTD or entity is never loaded (a reference to an
// external entity fails the parse), and entity references may expand to
// bounded text only. The declared encoding is ignored: the bytes are UTF-8.
class XMLParser : public Object {
public:
    // What entity references in one document may grow into, together: the
    // characters they expand to plus the references followed on the way.
    // Larger expansions are refused before any is made.
    static constexpr qint64 kMaxEntityExpansion = 1 << 20;

    explicit XMLParser(QByteArray data);
    static std::shared_ptr<XMLParser> initWithData(const QByteArray& data);

    QString className() const override { return QStringLiteral("NSXMLParser"); }

    // The delegate is not owned; it is kept alive for the length of a parse.
    void setDelegate(std::weak_ptr<XMLParserDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<XMLParserDelegate> delegate() const { return delegate_.lock(); }

    // Reads the whole document, sending events as it goes. True when it
    // reached the end without error; false after a parse error or
    // abortParsing, with parserError() telling why.
    bool parse();
    // A second parse() from inside a callback answers false and changes nothing.
    // From a delegate callback: stop at once. No further event is sent, not
    // even the end of the document, and parse() answers false.
    void abortParsing();

    const XMLParseError& parserError() const { return error_; }
    // Position of the reader while an event is being delivered (1-based).
    qint64 lineNumber() const { return lineNumber_; }
    qint64 columnNumber() const { return columnNumber_; }

private:
    class Run;

    QByteArray data_;
    std::weak_ptr<XMLParserDelegate> delegate_;
    XMLParseError error_;
    qint64 lineNumber_ = 0;
    qint64 columnNumber_ = 0;
    bool parsing_ = false;
    bool aborted_ = false;
};

}  // namespace platform
