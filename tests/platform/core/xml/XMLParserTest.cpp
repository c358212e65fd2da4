/*
 * Runs XMLParser over small documents and compares the events it sends with an expected list.
 * RecordingDelegate turns its callbacks into lines of text, and parseDocument() runs one document
 * with a fresh parser and delegate and returns what there is to compare. A table of documents goes
 * through that pair, from plain markup to entities that expand without end. The later tests add
 * what such a table cannot show: files that must stay unread, the place of an error, aborting,
 * parsing twice or from within a callback, and a parser released while it runs.
 */
#include "platform/core/xml/XMLParser.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

// Readable failure output for the event lists.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace platform;

namespace {

// Writes every event as one line, so a whole parse compares as one list.
class RecordingDelegate : public XMLParserDelegate {
public:
    // Grows over the life of the delegate and is not cleared between parses, so two runs of one
    // parser leave both their events here.
    QStringList events;
    // Optional. It runs in the middle of a parse, on the parser that sent the event, so a test can
    // abort or start another parse from there.
    std::function<void(XMLParser&, const QString&)> onEvent;

    // Attributes are joined in the order in which the dictionary yields them, as in "start opml
    // {version=1.0}"; an element without attributes gets no braces. The cases list them as the
    // document does, so an order lost on the way to the delegate fails.
    void parser_didStartElement_namespaceURI_qualifiedName_attributes(XMLParser& parser, const QString& name,
                                                                      const QString& namespaceURI,
                                                                      const QString& qualifiedName,
                                                                      const Dictionary& attributes) override
    {
        QStringList parts;
        for (const auto& [key, value] : attributes)
            parts << key + "=" + value.string();
        EXPECT_TRUE(namespaceURI.isNull());
        EXPECT_TRUE(qualifiedName.isNull());
        record(parser, "start " + name + (parts.isEmpty() ? QString() : " {" + parts.join(", ") + "}"));
    }
    // Pieces are not joined, so the list shows how text was cut: a Q, a reference to an ampersand
    // and an A give the three lines "chars Q", "chars &" and "chars A".
    void parser_foundCharacters(XMLParser& parser, const QString& string) override { record(parser, "chars " + string); }
    void parser_didEndElement_namespaceURI_qualifiedName(XMLParser& parser, const QString& name, const QString&,
                                                         const QString&) override
    {
        record(parser, "end " + name);
    }
    void parserDidEndDocument(XMLParser& parser) override { record(parser, "endDocument"); }
    // Records the bare word, so the lists do not depend on the wording of the message. The kind of
    // error is compared through its code in Outcome.
    void parser_parseErrorOccurred(XMLParser& parser, const XMLParseError& error) override
    {
        EXPECT_FALSE(error.description().isEmpty());
        record(parser, "error");
    }

private:
    void record(XMLParser& parser, const QString& event)
    {
        // Stored before the hook runs, so the event on which a test aborts is itself in the list.
        events << event;
        if (onEvent)
            onEvent(parser, event);
    }
};

struct Outcome {
    bool ok;
    XMLParseErrorCode code;
    QStringList events;
};

Outcome parseDocument(const QByteArray& document)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    XMLParser parser(document);
    parser.setDelegate(delegate);
    const bool ok = parser.parse();
    // Checked for each document that comes through here: parse() returns true exactly when
    // parserError() reports no error.
    EXPECT_EQ(ok, !parser.parserError().isError());
    return {ok, parser.parserError().code(), delegate->events};
}

struct DocumentCase {
    const char* name;
    QByteArray document;
    QStringList events;  // with "endDocument" or "error" last
    XMLParseErrorCode code = XMLParseErrorCode::None;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay in the same one as
// DocumentCase. Without it a case would be shown as raw bytes.
void PrintTo(const DocumentCase& c, std::ostream* os)
{
    *os << c.name;
}

class Documents : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(Documents, GiveTheExpectedEvents)
{
    const DocumentCase& c = GetParam();
    const Outcome outcome = parseDocument(c.document);
    EXPECT_EQ(outcome.events, c.events);
    EXPECT_EQ(outcome.code, c.code);
    // A case gives only the code; whether parse() must succeed follows from it, None being the one
    // value that stands for success.
    EXPECT_EQ(outcome.ok, c.code == XMLParseErrorCode::None);
}

// Each level repeats the one below ten times, so lol1 stands for 10 copies of "lol" and lol9 for
// 10^9, or 3,000,000,000 characters. The attribute case replaces the root element as a whole, so
// its search text has to match the last line exactly.
const QByteArray kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [
 <!ENTITY lol "lol">
 <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
 <!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">
 <!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">
 <!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">
 <!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">
]>
<lolz>&lol9;</lolz>)";

// Levels of entities, each holding ten references to the one below, the
// lowest empty: nothing to expand, but 10^levels references to follow.
QByteArray nestedEmptyEntities(int levels)
{
    // levels counts e0, the empty one declared here, and must be at least 1. With 3 levels the
    // text refers to e2 once, which leads to 10 references to e1 and 100 to e0: 111 in all, and no
    // character of text. With 11 levels the lowest alone gets 10^10.
    QByteArray doc = "<!DOCTYPE t [<!ENTITY e0 \"\">";
    for (int level = 1; level < levels; ++level) {
        doc += "<!ENTITY e" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            doc += "&e" + QByteArray::number(level - 1) + ";";
        doc += "\">";
    }
    // Several cases swap this ending for another with replace(), which changes nothing and reports
    // nothing when it finds no match. An edit here has to be repeated in their search strings.
    return doc + "]><t>&e" + QByteArray::number(levels - 1) + ";</t>";
}

// One entity just under the stream reader's own per-entity limit, used often
// enough that the total passes ours.
QByteArray repeatedEntity(int references, const QByteArray& name = "big")
{
    // Each reference yields 4000 characters: 200 references make 800,000 and must pass, 300 make
    // 1,200,000 and must be refused, so the cases place the limit between the two. The name can be
    // made long, to try references that take over 300 characters themselves.
    QByteArray doc = "<!DOCTYPE t [<!ENTITY " + name + " \"" + QByteArray(4000, 'x') + "\">]><t>";
    for (int i = 0; i < references; ++i)
        doc += "&" + name + ";";
    return doc + "</t>";
}

// Cases with this code end in "endDocument", the others in "error".
const auto E = XMLParseErrorCode::None;

// Where a failing case lists just "error", the fault has to be found before any event is sent,
// even if the root element comes first: notUtf8, externalEntityInText and
// oneLargeEntityUsedTooOften do not report the start of t. malformed and undeclaredEntity show the
// other kind, met while reading, after earlier events have gone out. Attribute defaults count as
// expansion too: attributeDefaultAppliedToManyElements turns 1200 letters u into 300 elements,
// each with a default of 4000 characters, again 1,200,000 in total. In selfReferringEntity two
// entities name each other, which must end in an error, not a loop.
INSTANTIATE_TEST_SUITE_P(
    XMLParser, Documents,
    ::testing::Values(
        DocumentCase{"opmlShape",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<opml version=\"1.0\">\n<head><title>Plan</title>"
                     "</head></opml>\n",
                     {"start opml {version=1.0}", "chars \n", "start head", "start title", "chars Plan", "end title",
                      "end head", "end opml", "endDocument"},
                     E},
        DocumentCase{"realOpmlDocument",
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                     "<opml version=\"2.0\">\r\n"
                     "<head><title>Tom &amp; Jerry&#39;s list &#x2713;</title></head>\r\n"
                     "<body>\r\n"
                     "<outline text=\"Feeds &amp; more\" _note=\"\">"
                     "<outline text=\"It&#39;s &lt;new&gt;\" xmlUrl=\"http://a.example/rss?x=1&amp;y=2\"/>"
                     "<outline text=\"Done &#x2713;\" _note=\"line one&#10;line two\r\n&quot;q&quot;\"/>"
                     "</outline>\r\n"
                     "<outline/>\r\n"
                     "</body>\r\n"
                     "</opml>\r\n",
                     {"start opml {version=2.0}", "chars \n", "start head", "start title", "chars Tom ", "chars &",
                      "chars  Jerry", "chars '", "chars s list ", QStringLiteral("chars \u2713"), "end title",
                      "end head", "chars \n", "start body", "chars \n", "start outline {text=Feeds & more, _note=}",
                      "start outline {text=It's <new>, xmlUrl=http://a.example/rss?x=1&y=2}", "end outline",
                      QStringLiteral("start outline {text=Done \u2713, _note=line one\nline two \"q\"}"),
                      "end outline", "end outline", "chars \n", "start outline", "end outline", "chars \n",
                      "end body", "chars \n", "end opml", "endDocument"},
                     E},
        DocumentCase{"entityReferenceIsItsOwnPiece",
                     "<title>Q&amp;A</title>",
                     {"start title", "chars Q", "chars &", "chars A", "end title", "endDocument"},
                     E},
        DocumentCase{"everyPredefinedEntity",
                     "<t>&lt;&gt;&quot;&apos;</t>",
                     {"start t", "chars <", "chars >", "chars \"", "chars '", "end t", "endDocument"},
                     E},
        DocumentCase{"characterReferences",
                     "<t>a&#65;&#x263A;&#x1F680; b</t>",
                     {"start t", "chars a", "chars A", QStringLiteral("chars \u263A"), QStringLiteral("chars 🚀"),
                      "chars  b", "end t", "endDocument"},
                     E},
        DocumentCase{"rawNonAsciiAroundReferences",
                     "<t>\xf0\x9f\x9a\x80&amp;\xc3\xa9&#233;\xe2\x82\xac</t>",
                     {"start t", QStringLiteral("chars 🚀"), "chars &", QStringLiteral("chars é"),
                      QStringLiteral("chars é"), QStringLiteral("chars €"), "end t", "endDocument"},
                     E},
        DocumentCase{"cdataSectionIsOnePieceAndUndecoded",
                     "<t>x<![CDATA[<b>&amp;</b>]]>y</t>",
                     {"start t", "chars x", "chars <b>&amp;</b>", "chars y", "end t", "endDocument"},
                     E},
        DocumentCase{"attributesDecodedAndInOrder",
                     "<outline text=\"Tom &amp;amp; Jerry\" _note=\"a&lt;b &#x27;q&#x27;\" xmlUrl='u'/>",
                     {"start outline {text=Tom &amp; Jerry, _note=a<b 'q', xmlUrl=u}", "end outline", "endDocument"},
                     E},
        DocumentCase{"namesAsWrittenWithoutNamespaces",
                     "<x:outline xmlns:x=\"urn:a\" x:text=\"1\"><p:b/></x:outline>",
                     {"start x:outline {xmlns:x=urn:a, x:text=1}", "start p:b", "end p:b", "end x:outline",
                      "endDocument"},
                     E},
        DocumentCase{"caseKept", "<Outline/>", {"start Outline", "end Outline", "endDocument"}, E},
        DocumentCase{"lineEndsNormalised",
                     "<t>a\r\nb\rc</t>",
                     {"start t", "chars a\nb\nc", "end t", "endDocument"},
                     E},
        DocumentCase{"whitespaceInsideDeliveredOutsideNot",
                     "\n<a>\n <b/>\n</a>\n",
                     {"start a", "chars \n ", "start b", "end b", "chars \n", "end a", "endDocument"},
                     E},
        DocumentCase{"commentsAndInstructionsSplitText",
                     "<t>a<!-- c -->b<?pi x?>c</t>",
                     {"start t", "chars a", "chars b", "chars c", "end t", "endDocument"},
                     E},
        DocumentCase{"declaredEncodingIgnored",
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>caf\xc3\xa9</t>",
                     {"start t", QStringLiteral("chars café"), "end t", "endDocument"},
                     E},
        DocumentCase{"byteOrderMark", "\xef\xbb\xbf<t>x</t>", {"start t", "chars x", "end t", "endDocument"}, E},
        DocumentCase{"internalEntityIsOnePiece",
                     "<!DOCTYPE t [<!ENTITY who \"big &amp; wide &w2;\"><!ENTITY w2 \"World\">]><t>Hi &who;!</t>",
                     {"start t", "chars Hi ", "chars big & wide World", "chars !", "end t", "endDocument"},
                     E},
        DocumentCase{"internalEntityWithMarkup",
                     "<!DOCTYPE t [<!ENTITY e \"<b>in</b>\">]><t>1&e;2</t>",
                     {"start t", "chars 1", "start b", "chars in", "end b", "chars 2", "end t", "endDocument"},
                     E},
        DocumentCase{"externalDtdNotLoadedButDocumentReads",
                     "<!DOCTYPE opml SYSTEM \"http://example.invalid/opml.dtd\"><opml>x</opml>",
                     {"start opml", "chars x", "end opml", "endDocument"},
                     E},
        DocumentCase{"manyEntityReferencesUnderTheLimit",
                     repeatedEntity(200),
                     [] {
                         // References that follow one another are not merged: 200 of them must
                         // give 200 pieces of 4000 characters.
                         QStringList events{"start t"};
                         for (int i = 0; i < 200; ++i)
                             events << "chars " + QString(4000, u'x');
                         return events << "end t" << "endDocument";
                     }(),
                     E},
        // Failures: events read before the fault are delivered, then one error.
        DocumentCase{"malformed",
                     "<a><b>text</a>",
                     {"start a", "start b", "chars text", "error"},
                     XMLParseErrorCode::NotWellFormed},
        DocumentCase{"empty", "", {"error"}, XMLParseErrorCode::NotWellFormed},
        DocumentCase{"truncated", "<a><b>", {"start a", "start b", "error"}, XMLParseErrorCode::NotWellFormed},
        DocumentCase{"notUtf8", "<t>caf\xe9</t>", {"error"}, XMLParseErrorCode::InvalidEncoding},
        DocumentCase{"undeclaredEntity",
                     "<t>a&nbsp;b</t>",
                     {"start t", "chars a", "error"},
                     XMLParseErrorCode::NotWellFormed},
        DocumentCase{"undeclaredEntityWithExternalDtd",
                     "<!DOCTYPE t SYSTEM \"t.dtd\"><t>a&nbsp;b</t>",
                     {"start t", "chars a", "error"},
                     XMLParseErrorCode::UndeclaredEntity},
        DocumentCase{"externalEntityInText",
                     "<!DOCTYPE t [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]><t>a&ext;b</t>",
                     {"error"},
                     XMLParseErrorCode::ExternalEntity},
        DocumentCase{"externalEntityInAttribute",
                     "<!DOCTYPE t [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]><t a=\"&ext;\"/>",
                     {"error"},
                     XMLParseErrorCode::ExternalEntity},
        DocumentCase{"externalParameterEntityNotLoaded",
                     "<!DOCTYPE t [<!ENTITY % p SYSTEM \"file:///etc/hostname\"> %p; <!ENTITY e \"E\">]><t>&e;</t>",
                     {"start t", "error"},
                     XMLParseErrorCode::UndeclaredEntity},
        DocumentCase{"billionLaughs", kBillionLaughs, {"error"}, XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"billionLaughsInAttribute",
                     QByteArray(kBillionLaughs).replace("<lolz>&lol9;</lolz>", "<lolz a=\"&lol9;\"/>"),
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"oneLargeEntityUsedTooOften",
                     repeatedEntity(300),
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"longNamedEntityUsedTooOften",
                     repeatedEntity(300, "e" + QByteArray(300, 'n')),
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"nestedEmptyEntities", nestedEmptyEntities(11), {"error"}, XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"nestedEmptyEntitiesInAttribute",
                     nestedEmptyEntities(11).replace("<t>&e10;</t>", "<t a=\"&e10;\"/>"),
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"nestedEmptyEntitiesInAttributeDefault",
                     nestedEmptyEntities(8).replace("]><t>&e7;</t>", "<!ATTLIST t a CDATA \"&e7;\">]><t/>"),
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"attributeDefaultAppliedToManyElements",
                     "<!DOCTYPE t [<!ENTITY e \"" + QByteArray(4000, 'x') + "\"><!ATTLIST u a CDATA \"&e;\">]><t>"
                         + QByteArray(300 * 4, 'u').replace("uuuu", "<u/>") + "</t>",
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"attributeDefaultWithAnEntity",
                     "<!DOCTYPE t [<!ENTITY e \"E\"><!ATTLIST t a CDATA \"&e;>\">]><t/>",
                     {"start t {a=E>}", "end t", "endDocument"},
                     E},
        DocumentCase{"nestedEmptyParameterEntities",
                     nestedEmptyEntities(8)
                         .replace("<!ENTITY e", "<!ENTITY % p")
                         .replace("&e", "&#37;p")
                         .replace("]><t>&#37;p7;</t>", "%p7;]><t/>"),
                     {"error"},
                     XMLParseErrorCode::EntityExpansionLimit},
        DocumentCase{"parameterEntityDeclaringAnEntity",
                     "<!DOCTYPE t [<!ENTITY % d \"<!ENTITY e 'E'>\"> %d;]><t>&e;</t>",
                     {"start t", "chars E", "end t", "endDocument"},
                     E},
        DocumentCase{"fewNestedEmptyEntities",
                     nestedEmptyEntities(3),
                     {"start t", "end t", "endDocument"},
                     E},
        DocumentCase{"emptyCdataSection",
                     "<t>x<![CDATA[]]>y<u><![CDATA[]]></u></t>",
                     {"start t", "chars x", "chars y", "start u", "end u", "end t", "endDocument"},
                     E},
        DocumentCase{"selfReferringEntity",
                     "<!DOCTYPE t [<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">]><t>&a;</t>",
                     {"start t", "error"},
                     XMLParseErrorCode::NotWellFormed},
        DocumentCase{"textAfterRoot", "<a/>junk", {"start a", "end a", "error"}, XMLParseErrorCode::NotWellFormed},
        DocumentCase{"cdataTerminatorInText",
                     "<t>a]]>b</t>",
                     {"start t", "error"},
                     XMLParseErrorCode::NotWellFormed}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

TEST(XMLParser, NeverReadsAnExternalFile)
{
    // A DTD file that would declare the entity, and a file an entity would
    // pull in: neither may reach the document.
    const QString folder = kqtest::makeTemporaryFolder("xml");
    // Declares the entity with the same word that the other file holds, so one search for SECRET
    // covers both routes.
    QFile dtd(folder + "/outline.dtd");
    ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
    dtd.write("<!ENTITY secret \"SECRET\">");
    dtd.close();
    QFile secret(folder + "/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    secret.close();
    // Encoded, so that a space or another special character in the path still gives a valid URL
    // between the quotes of the declaration.
    const QByteArray dtdUrl = QUrl::fromLocalFile(dtd.fileName()).toEncoded();
    const QByteArray secretUrl = QUrl::fromLocalFile(secret.fileName()).toEncoded();

    const Outcome viaDtd = parseDocument("<!DOCTYPE t SYSTEM \"" + dtdUrl + "\"><t>&secret;</t>");
    const Outcome viaEntity =
        parseDocument("<!DOCTYPE t [<!ENTITY secret SYSTEM \"" + secretUrl + "\">]><t>&secret;</t>");
    // A failed parse is not enough: the events sent before the error must not hold the content
    // either.
    for (const Outcome& outcome : {viaDtd, viaEntity}) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.events.join('\n').contains("SECRET"));
    }
    // The codes differ because of what the document itself says: in the first the name is not
    // declared, as the DTD stays unread, while in the second it is declared as external.
    EXPECT_EQ(viaDtd.code, XMLParseErrorCode::UndeclaredEntity);
    EXPECT_EQ(viaEntity.code, XMLParseErrorCode::ExternalEntity);
}

TEST(XMLParser, ErrorTellsWhereTheFaultIs)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    XMLParser parser("<a>\n  <b>\n</a>");
    parser.setDelegate(delegate);
    ASSERT_FALSE(parser.parse());
    EXPECT_EQ(parser.parserError().lineNumber(), 3);
    EXPECT_TRUE(parser.parserError().description().contains("line 3")) << parser.parserError().description().toStdString();
}

TEST(XMLParser, AbortStopsEverythingAtOnce)
{
    struct Case {
        const char* abortOn;
        QStringList events;
    };
    // The expected lists stop at the event that aborted: neither "error" nor "endDocument"
    // follows, and the failure shows only in the return value and the code. The last case aborts
    // at the final end tag, when no element is left to read, and parse() must still return false.
    const Case cases[] = {
        {"start b", {"start a", "start b"}},
        {"chars Q", {"start a", "start b", "end b", "chars Q"}},  // the rest of the same text is not sent either
        {"end a", {"start a", "start b", "end b", "chars Q", "chars &", "chars A", "end a"}},
    };
    for (const Case& c : cases) {
        auto delegate = std::make_shared<RecordingDelegate>();
        delegate->onEvent = [&](XMLParser& parser, const QString& event) {
            if (event == c.abortOn)
                parser.abortParsing();
        };
        XMLParser parser("<a><b/>Q&amp;A</a>");
        parser.setDelegate(delegate);
        EXPECT_FALSE(parser.parse()) << c.abortOn;
        EXPECT_EQ(parser.parserError().code(), XMLParseErrorCode::DelegateAborted);
        EXPECT_EQ(delegate->events, c.events) << c.abortOn;
    }
}

TEST(XMLParser, ParsesAgainFromTheStartAndRefusesToNest)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    XMLParser parser("<a>x</a>");
    parser.setDelegate(delegate);
    // Starts as true, so the check below fails if the callback never ran, as well as if the inner
    // parse() was accepted.
    bool nested = true;
    delegate->onEvent = [&](XMLParser& p, const QString& event) {
        if (event == "start a")
            nested = p.parse();
    };
    EXPECT_TRUE(parser.parse());
    EXPECT_FALSE(nested);
    // The refusal must leave the outer run whole and the parser usable; a second run begins at the
    // first character again.
    EXPECT_TRUE(parser.parse());
    // One "chars x" from each accepted run; a nested run that got through would have added more.
    EXPECT_EQ(delegate->events.count("chars x"), 2);
}

TEST(XMLParser, SurvivesTheDelegateReleasingIt)
{
    // The import keeps the only reference and drops it at the end of the document.
    struct Owner : RecordingDelegate {
        std::shared_ptr<XMLParser> xmlParser;
        void parserDidEndDocument(XMLParser& parser) override
        {
            // Recorded first: the parser argument is not used again once the reference has been
            // dropped.
            RecordingDelegate::parserDidEndDocument(parser);
            // This happens inside the callback, while parse() is still running on that same
            // object, so the parser has to stay usable until parse() returns.
            xmlParser.reset();
        }
    };
    auto owner = std::make_shared<Owner>();
    owner->xmlParser = XMLParser::initWithData("<a>x</a>");
    owner->xmlParser->setDelegate(owner);
    // Taken before the run, since xmlParser is null afterwards, and weak, so as not to keep the
    // parser alive itself.
    std::weak_ptr<XMLParser> weak = owner->xmlParser;
    EXPECT_TRUE(owner->xmlParser->parse());
    // Whatever keeps the parser going during the run must be let go at its end; otherwise the
    // object would live on.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(owner->events.last(), "endDocument");
}

TEST(XMLParser, WorksWithoutADelegate)
{
    // With no delegate to tell, the result is left to the return value and parserError(), both for
    // a good document and for an element that is not closed.
    EXPECT_TRUE(XMLParser("<a>x</a>").parse());
    XMLParser broken("<a>");
    EXPECT_FALSE(broken.parse());
    EXPECT_EQ(broken.parserError().code(), XMLParseErrorCode::NotWellFormed);
}

}  // namespace
