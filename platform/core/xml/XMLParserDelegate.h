#pragma once

#include "platform/core/base/Value.h"

#include <QString>

namespace platform {

class XMLParser;
class XMLParseError;

// Receives the events of an XMLParser. Every operation does nothing by
// default, so a delegate overrides only what it needs. The selectors all start
// with "parser:", so their keywords are joined to keep the names apart.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;

    // parser:didStartElement:namespaceURI:qualifiedName:attributes:
    // The name is as written (no namespace processing, so namespaceURI and
    // qualifiedName are null strings); attribute values have their entities decoded.
    virtual void parser_didStartElement_namespaceURI_qualifiedName_attributes(
        XMLParser& /*parser*/, const QString& /*elementName*/, const QString& /*namespaceURI*/,
        const QString& /*qualifiedName*/, const Dictionary& /*attributes*/)
    {
    }

    // parser:foundCharacters: — text may come in several pieces: one per run
    // of literal text, per entity or character reference and per CDATA section.
    virtual void parser_foundCharacters(XMLParser& /*parser*/, const QString& /*string*/) {}

    // parser:didEndElement:namespaceURI:qualifiedName:
    virtual void parser_didEndElement_namespaceURI_qualifiedName(XMLParser& /*parser*/, const QString& /*elementName*/,
                                                                 const QString& /*namespaceURI*/,
                                                                 const QString& /*qualifiedName*/)
    {
    }

    // Sent once, only after the whole document has parsed without error.
    virtual void parserDidEndDocument(XMLParser& /*parser*/) {}

    // parser:parseErrorOccurred: — the parse stops after this.
    virtual void parser_parseErrorOccurred(XMLParser& /*parser*/, const XMLParseError& /*parseError*/) {}
};

}  // namespace platform
