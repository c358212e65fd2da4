// libFuzzer target: arbitrary bytes into the XML parser. Every parse ends
// with exactly one of "end of document" or "parse error", the error says why,
// and no event follows either.
#include "platform/core/xml/XMLParser.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace platform;

namespace {

// Checks the order of events as they arrive: depth counts the elements now open, and finished is
// set by either closing event.
class CheckingDelegate : public XMLParserDelegate {
public:
    int depth = 0;
    bool finished = false;

    void parser_didStartElement_namespaceURI_qualifiedName_attributes(XMLParser&, const QString& name,
                                                                      const QString&, const QString&,
                                                                      const Dictionary&) override
    {
        expectOpen();
        if (name.isEmpty())
            std::abort();
        ++depth;
    }
    void parser_foundCharacters(XMLParser&, const QString& string) override
    {
        expectOpen();
        if (string.isEmpty() || depth <= 0)
            std::abort();  // characters come inside an element, never empty
    }
    // The count drops before the test, so an end tag with nothing open takes depth from 0 to -1
    // and aborts.
    void parser_didEndElement_namespaceURI_qualifiedName(XMLParser&, const QString&, const QString&,
                                                         const QString&) override
    {
        expectOpen();
        if (--depth < 0)
            std::abort();
    }
    void parserDidEndDocument(XMLParser&) override
    {
        expectOpen();
        if (depth != 0)
            std::abort();
        finished = true;
    }
    // Depth is not checked here, since an error may strike while elements are still open; only a
    // normal end of document needs depth 0.
    void parser_parseErrorOccurred(XMLParser&, const XMLParseError& error) override
    {
        expectOpen();
        if (error.description().isEmpty())
            std::abort();
        finished = true;
    }

private:
    // Runs first in every callback, so a second closing event aborts just as a late element would.
    void expectOpen() const
    {
        if (finished)
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto parser = XMLParser::initWithData(bytes);
    auto delegate = std::make_shared<CheckingDelegate>();
    parser->setDelegate(delegate);
    const bool ok = parser->parse();
    // The result of parse() must be the opposite of isError(): true with an error set, or false
    // without one, makes the two sides equal and aborts.
    if (!delegate->finished || ok == parser->parserError().isError())
        std::abort();
    return 0;
}
