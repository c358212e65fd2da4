/*
 * Checks two ways of preparing text for XML: a plain escape of the five special characters, and a
 * stricter replacement whose result depends on whether the text is a note or a title.
 */
#include "foundation/KQHelperXML.h"

#include <gtest/gtest.h>

namespace {

TEST(KQHelperXMLTest, EscapesTheFiveSpecialCharactersAmpersandFirst)
{
    struct Case {
        QString input;
        QString expected;
    };
    // "&lt;" must become "&amp;lt;": an existing entity is escaped again, not recognized.
    const std::vector<Case> cases{
        {"a&b<c>\"d'e", "a&amp;b&lt;c&gt;&quot;d&apos;e"},
        {"&lt;", "&amp;lt;"},
        {"<<>>", "&lt;&lt;&gt;&gt;"},
        {"plain text", "plain text"},
        {"", ""},
        {QString::fromUtf8("caf\u00e9 \U0001F600 &"), QString::fromUtf8("caf\u00e9 \U0001F600 &amp;")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQHelperXML::xmlSimpleEscape(c.input), c.expected) << c.input.toStdString();
}

TEST(KQHelperXMLTest, SafeStringForNotesAndTitles)
{
    struct Case {
        QString input;
        bool forTitle;
        QString expected;
    };
    const QString control = QStringLiteral("a") + QChar(0x0001) + QStringLiteral("b");
    const QString astral = QString::fromUtf8("x\U0001F600y");
    const QString nonCharacter = QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b");
    // A note turns a space into &#160;, a tab into three of them and a line break into <br/>; a
    // title uses one space for each. A surrogate pair is replaced once, but halves that are alone
    // or in the wrong order are replaced one by one. A carriage return stays.
    const std::vector<Case> cases{
        {"a b\n\tc", false, "a&#160;b<br/>&#160;&#160;&#160;c"},
        {"a b\n\tc", true, "a b  c"},
        {control, true, "a b"},
        {control, false, "a&#160;b"},
        {astral, true, "x y"},
        {astral, false, "x&#160;y"},
        {QString::fromUtf8("\U0001F600\U0001D11E"), true, "  "},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00), true, "a b "},
        {QString(QChar(0xDC00)) + QChar(0xD800), true, "  "},
        {nonCharacter, true, "a b"},
        {"a\rb", false, "a\rb"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString() + (c.forTitle ? " (title)" : ""));
        EXPECT_EQ(KQHelperXML::evernoteXmlSafeString(c.input, c.forTitle), c.expected);
    }
}

}  // namespace
