/*
 * Checks the LaTeX list that KQParserOPML::exportLatex writes, first against exact text and then
 * by letting pdflatex compile it. Both suites build their list with latexOf, which feeds the items
 * to a fresh parser. The exact cases fix escaping, indentation and the nesting of irregular
 * levels. The compile cases wrap the list in a small article and are skipped where pdflatex is not
 * installed.
 */
#include "documents/KQParserOPML.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct Item {
    QString text;
    QString note;
    int layer;
};

QString latexOf(const std::vector<Item>& items)
{
    auto parser = std::make_shared<KQParserOPML>();
    // The title, and the image name given to each item below, are there to be ignored: neither
    // occurs in the expected texts.
    parser->setOutlineTitle(QStringLiteral("Not written"));
    int index = 0;
    for (const Item& item : items)
        parser->addItemWithText(item.text, item.note, {QStringLiteral("Img. 0")}, index++, item.layer);
    return parser->exportLatex();
}

struct LatexCase {
    const char* name;
    std::vector<Item> items;
    const char* latex;
};

// GoogleTest finds this by argument type and so prints the case's name in messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const LatexCase& c, std::ostream* os)
{
    *os << c.name;
}

class KQParserOPMLLatex : public ::testing::TestWithParam<LatexCase> {};

TEST_P(KQParserOPMLLatex, WritesExactly)
{
    EXPECT_EQ(latexOf(GetParam().items), QString::fromUtf8(GetParam().latex));
}

// A deeper level opens one list however far it jumps: levels 0, 2, 0 put b a single list below a.
// A first item at 3 or a later one at -1 lands in the top list. The empty braces after a command
// such as \ss keep it from running into the next letter. An opening bracket right after \item
// would be taken as its optional label, so {} is put before it; in "a [b]" nothing is needed.
INSTANTIATE_TEST_SUITE_P(
    Outlines, KQParserOPMLLatex,
    ::testing::Values(
        LatexCase{"nested",
                  {{"A", "", 0}, {"B", "\u00DF", 1}, {"C", "", 1}, {"D", "", 0}},
                  "\\begin{itemize}\n\t\\item A\t\n\t\\begin{itemize}\n\t\t\\item B (\\ss{})\n\t\t\\item C\n"
                  "\t\\end{itemize}\n\t\\item D\n\\end{itemize}\n"},
        LatexCase{"ampersand", {{"Tom & Jerry", "", 0}}, "\\begin{itemize}\n\t\\item Tom \\& Jerry\n\\end{itemize}\n"},
        LatexCase{"umlauts",
                  {{"Gr\u00F6\u00DFe & Co", "\u00E4\u00FC \u00C4\u00D6\u00DC", 0}},
                  "\\begin{itemize}\n\t\\item Gr\\\"o\\ss{}e \\& Co (\\\"a\\\"u \u00C4\u00D6\u00DC)\n\\end{itemize}\n"},
        LatexCase{"every special character",
                  {{"# $ % & ~ _ ^ \\ { }", "", 0}},
                  "\\begin{itemize}\n\t\\item \\# \\$ \\% \\& \\textasciitilde{} \\_ \\textasciicircum{} "
                  "\\textbackslash{} \\{ \\}\n\\end{itemize}\n"},
        LatexCase{"a command stays text",
                  {{"\\input{secret}", "", 0}},
                  "\\begin{itemize}\n\t\\item \\textbackslash{}input\\{secret\\}\n\\end{itemize}\n"},
        LatexCase{"bracket at the start",
                  {{"[x] done", "", 0}, {"a [b]", "", 0}},
                  "\\begin{itemize}\n\t\\item {}[x] done\n\t\\item a [b]\n\\end{itemize}\n"},
        LatexCase{"jump of two levels",
                  {{"a", "", 0}, {"b", "", 2}, {"c", "", 0}},
                  "\\begin{itemize}\n\t\\item a\t\n\t\\begin{itemize}\n\t\t\\item b\n\t\\end{itemize}\n"
                  "\t\\item c\n\\end{itemize}\n"},
        LatexCase{"first item below level 0",
                  {{"a", "", 3}, {"b", "", -1}},
                  "\\begin{itemize}\n\t\\item a\n\t\\item b\n\\end{itemize}\n"},
        LatexCase{"ends deep",
                  {{"a", "", 0}, {"b", "", 1}, {"c", "", 2}},
                  "\\begin{itemize}\n\t\\item a\t\n\t\\begin{itemize}\n\t\t\\item b\t\t\n\t\t\\begin{itemize}\n"
                  "\t\t\t\\item c\n\t\t\\end{itemize}\n\t\\end{itemize}\n\\end{itemize}\n"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "ends deep" becomes
        // ends_deep. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// ---- the written lists compile ----

// Every LaTeX special character, in texts and notes, and outlines whose
// levels jump by more than one.
const std::vector<Item> specials = {{"Costs: 100% of $5 & #3_a ~ ^{x} \\\\ \\end{itemize}", "note with % and }", 0},
                                    {"[unclosed bracket", "", 1},
                                    {"Gr\u00F6\u00DFe \u00E4\u00FC", "\\input{/nonexistent}", 2},
                                    {"back", "", 0},
                                    {"jump", "", 3},
                                    {"ends one level down", "", 1}};

// Sixteen levels, 0 to 15, each one deeper than the last, then a fall back to 0 and a jump to 12.
// The braces and underscore in the texts need escaping at every depth.
std::vector<Item> deepOutline()
{
    std::vector<Item> items;
    for (int level = 0; level < 16; ++level)
        items.push_back({QStringLiteral("level %1 {_}").arg(level), "", level});
    items.push_back({"jump down to the top", "", 0});
    items.push_back({"and far down again", "", 12});
    return items;
}

// A minimal article around the list. LaTeX nests itemize four deep at most,
// so the deep outline goes into one where itemize is a plain group.
QString documentAround(const QString& list, bool deep)
{
    QString preamble = QStringLiteral("\\documentclass{article}\n");
    // \item has to be redefined along with itemize, because LaTeX's own \item is an error outside
    // a real list.
    if (deep)
        preamble += QStringLiteral(
            "\\renewenvironment{itemize}{\\par\\advance\\leftskip 1em\\relax}{\\par}\n"
            "\\renewcommand{\\item}{\\par\\noindent\\textbullet\\ }\n");
    return preamble + QStringLiteral("\\begin{document}\n") + list + QStringLiteral("\\end{document}\n");
}

struct CompileCase {
    const char* name;
    std::vector<Item> items;
    // Has to be set for outlines that open more than four lists inside each other.
    bool deep;
};

void PrintTo(const CompileCase& c, std::ostream* os)
{
    *os << c.name;
}

class KQParserOPMLLatexCompiles : public ::testing::TestWithParam<CompileCase> {};

TEST_P(KQParserOPMLLatexCompiles, WithPdflatex)
{
    const QString pdflatex = QStandardPaths::findExecutable(QStringLiteral("pdflatex"));
    if (pdflatex.isEmpty())
        GTEST_SKIP() << "pdflatex is not installed (Debian package texlive-latex-base; scripts/setup.sh installs it)";
    const QString folder = kqtest::makeTemporaryFolder(QStringLiteral("latex"));
    const QString tex = kqtest::writeFile(folder, QStringLiteral("outline.tex"),
                                          documentAround(latexOf(GetParam().items), GetParam().deep).toUtf8());
    // Nonstop mode keeps pdflatex from waiting for input, and halting on the first error turns it
    // into a failing exit code. The output folder is the one where the PDF is looked for below.
    const kqtest::ProgramRun run =
        kqtest::runProgram(pdflatex, {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"),
                                      QStringLiteral("-no-shell-escape"), QStringLiteral("-output-directory"), folder,
                                      tex});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/outline.pdf")));
}

// The specials use the levels 0, 1, 2, 0, 3, 1. They open at most three lists at once and so
// compile with the real itemize.
INSTANTIATE_TEST_SUITE_P(Fixtures, KQParserOPMLLatexCompiles,
                         ::testing::Values(CompileCase{"specials", specials, false},
                                           CompileCase{"deep", deepOutline(), true},
                                           CompileCase{"single", {{"only", "", 0}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
