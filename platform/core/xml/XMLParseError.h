#pragma once

#include <QString>

namespace platform {

// Why a parse stopped. The codes group failures so callers and tests can tell
// a broken document from a refused one or a parse the delegate stopped.
enum class XMLParseErrorCode {
    None = 0,
    InvalidEncoding,        // the bytes are not UTF-8
    NotWellFormed,          // the reader's own syntax and well-formedness errors
    UndeclaredEntity,       // a reference the reader left open: its declaration would be in a DTD that is
                            // never read (without a DTD the reader itself reports NotWellFormed)
    ExternalEntity,         // a reference to an entity that would have to be loaded
    EntityExpansionLimit,   // entity references expand to too much text
    DelegateAborted,        // the delegate called abortParsing
};

class XMLParseError {
public:
    XMLParseError() = default;
    XMLParseError(XMLParseErrorCode code, QString description, qint64 lineNumber, qint64 columnNumber)
        : code_(code), description_(std::move(description)), lineNumber_(lineNumber), columnNumber_(columnNumber)
    {
    }

    bool isError() const { return code_ != XMLParseErrorCode::None; }
    XMLParseErrorCode code() const { return code_; }
    // A readable sentence naming the fault and where it is.
    const QString& description() const { return description_; }
    qint64 lineNumber() const { return lineNumber_; }
    qint64 columnNumber() const { return columnNumber_; }

private:
    XMLParseErrorCode code_ = XMLParseErrorCode::None;
    QString description_;
    qint64 lineNumber_ = 0;
    qint64 columnNumber_ = 0;
};

}  // namespace platform
