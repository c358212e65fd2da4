/*
 * Checks the static functions that turn an array of plain text lines into item texts, check states
 * and levels. Texts and check states are tested a line at a time, since neither needs the
 * neighbouring lines. Levels depend on the lines before, so those cases feed whole sequences of
 * indentation widths. Blank lines and empty input are covered apart from the tables.
 */
#include "documents/KQPlaintextImporter.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using platform::Array;

namespace {

// Decodes as UTF-8, which the bullets and check marks in the tables need to arrive as single
// characters rather than as bytes.
Array linesOf(std::initializer_list<const char*> lines)
{
    Array a;
    for (const char* l : lines)
        a.append(QString::fromUtf8(l));
    return a;
}

struct TextCase {
    const char* line;
    const char* text;
    bool checked;
};

// Text and check state share one table because a mark can set the state and still stay in the
// text, as in "Fix [x] later".
class PlaintextLine : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlaintextLine, GivesTextAndCheckState)
{
    const TextCase& c = GetParam();
    const Array lines = linesOf({c.line});
    EXPECT_EQ(KQPlaintextImporter::itemTextsFromPlainTextStrings(lines).at(0).string(), QString::fromUtf8(c.text))
        << c.line;
    EXPECT_EQ(KQPlaintextImporter::itemCheckedFromPlainTextStrings(lines).at(0).boolValue(), c.checked) << c.line;
}

// One bullet is cut even without a space after it ("-5 degrees" gives "5 degrees"), and for "*"
// and "•" only the first goes: "* * *" leaves "* *". "◦ ◦ item" loses both. With "a ✓ b ✓" the cut
// begins at the first mark and leaves "a". A capital "[X]" is no mark. Names come from the index,
// as test names may not hold spaces or symbols.
INSTANTIATE_TEST_SUITE_P(
    KQPlaintextImporter, PlaintextLine,
    ::testing::Values(TextCase{"- Buy milk", "Buy milk", false}, TextCase{"-5 degrees", "5 degrees", false},
                      TextCase{"    [x] Buy milk", "Buy milk", true}, TextCase{"Buy milk [x]", "Buy milk", true},
                      TextCase{"Buy milk ✓", "Buy milk", true}, TextCase{"Buy milk✓", "Buy milk", true},
                      TextCase{"- [ ] Buy milk", "Buy milk", false}, TextCase{"[ ] - task", "- task", false},
                      TextCase{"◦ ◦ item", "item", false}, TextCase{"• • item", "• item", false},
                      TextCase{"* * *", "* *", false}, TextCase{"a ✓ b ✓", "a", true},
                      TextCase{"Fix [x] later", "Fix [x] later", true}, TextCase{"Done [X]", "Done [X]", false},
                      TextCase{"\tChild", " Child", false}, TextCase{"⁃ dash", "dash", false},
                      TextCase{"・ katakana dot", "katakana dot", false}, TextCase{"° degree bullet", "degree bullet", false},
                      TextCase{"[] empty box", "empty box", false}, TextCase{"✔ heavy", "heavy", true},
                      TextCase{"done ✔️", "done", true}, TextCase{"☑️ ballot", "ballot", true},
                      TextCase{"☑ plain ballot", "☑ plain ballot", false}, TextCase{"✅ green", "green", true},
                      TextCase{"   ", "   ", false}, TextCase{"", "", false},
                      TextCase{"a\tb", "a b", false},
                      // A carriage return left over from CR LF text is no whitespace: it stays, and it
                      // keeps a trailing check mark from being cut (the mark still checks the line).
                      TextCase{"Eggs \xE2\x9C\x93\r", "Eggs \xE2\x9C\x93\r", true}, TextCase{"\r", "\r", false}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

struct LevelCase {
    std::vector<int> widths;
    std::vector<int> levels;
};

class PlaintextLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PlaintextLevels, FollowIndentationWidths)
{
    Array lines;
    // The "x" is needed: a line of spaces alone has width 0 whatever its length.
    for (int w : GetParam().widths)
        lines.append(QString(w, QLatin1Char(' ')) + QStringLiteral("x"));
    const Array levels = KQPlaintextImporter::itemLevelsFromPlainTextStrings(lines);
    // Stops before the loop, which would otherwise read past the end of a result that is too
    // short.
    ASSERT_EQ(levels.size(), static_cast<qsizetype>(GetParam().levels.size()));
    for (size_t i = 0; i < GetParam().levels.size(); ++i)
        EXPECT_EQ(levels.at(static_cast<qsizetype>(i)).intValue(), GetParam().levels[i]) << "line " << i;
}

// The first line gets level 0 even when indented, as in 4, 0, 2. A wider new width goes one level
// deeper however big the step, so 0, 20 gives 0, 1. In 0, 8, 4 the unseen 4 is narrower than 8 but
// stays on level 1.
INSTANTIATE_TEST_SUITE_P(KQPlaintextImporter, PlaintextLevels,
                         ::testing::Values(LevelCase{{0, 4, 8, 4, 0, 2, 3, 2, 1}, {0, 1, 2, 1, 0, 1, 2, 1, 1}},
                                           LevelCase{{4, 0, 2}, {0, 0, 1}}, LevelCase{{0, 8, 4}, {0, 1, 1}},
                                           LevelCase{{0, 20}, {0, 1}}));

TEST(KQPlaintextImporter, WhitespaceOnlyAndEmptyLinesHaveWidthZero)
{
    const Array lines = linesOf({"a", "    b", "   ", "        c", ""});
    const Array levels = KQPlaintextImporter::itemLevelsFromPlainTextStrings(lines);
    // The inner parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(levels, (Array{0, 1, 0, 1, 0}));  // "c" is one deeper than the blank line before it
    // Width counts characters, so a tab weighs the same as one space: "\t x" has width 2.
    EXPECT_EQ(KQPlaintextImporter::indentationWidth(QStringLiteral("\t x")), 2);
    EXPECT_EQ(KQPlaintextImporter::indentationWidth(QStringLiteral(" \t ")), 0);
}

TEST(KQPlaintextImporter, EmptyInputGivesEmptyArrays)
{
    // Nothing in gives nothing out, unlike a single empty line, which is an item of its own on
    // level 0.
    EXPECT_TRUE(KQPlaintextImporter::itemTextsFromPlainTextStrings({}).isEmpty());
    EXPECT_TRUE(KQPlaintextImporter::itemLevelsFromPlainTextStrings({}).isEmpty());
    EXPECT_TRUE(KQPlaintextImporter::itemCheckedFromPlainTextStrings({}).isEmpty());
}

}  // namespace
