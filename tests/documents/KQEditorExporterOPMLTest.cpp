/*
 * Compares the exporter's OPML and LaTeX output with exact text and checks its structure. The
 * tests build an outline with the fixture's helpers, set flags on the shared editor, then call the
 * exporter and look at the returned string. One small outline is matched character by character,
 * short ones settle escaping, flags and the empty case, and irregular level sequences are parsed
 * and counted, because there the nesting matters and not the wording.
 */
#include "tests/documents/EditorExporterFixture.h"

#include <QXmlStreamReader>

using platform::AttributedString;

namespace {

class EditorExporterOPMLTest : public EditorExporterFixture {
protected:
    // Title "Plan"; "Buy" (note, category, checked, two images) with "Milk"
    // (one image) below it, and "Eggs", folded away under "Milk"'s sibling.
    void fillSmallOutline()
    {
        categories().addCategoryNamed(QStringLiteral("Home"));
        editor->setCheckBoxesShown(true);
        outline->title = AttributedString(QStringLiteral("Plan"));
        auto buy = makeItem(QStringLiteral("Buy"), 0);
        buy->setNote(QStringLiteral("soon"));
        // Id 0 is the category added above, so that call has to come first for the "[Home]" mark
        // to appear.
        buy->setCategoryByID(0);
        buy->setIsChecked(true);
        attach(buy, pngData(10), QStringLiteral("png"));
        attach(buy, pngData(20), QStringLiteral("png"));
        auto milk = makeItem(QStringLiteral("Milk"), 1);
        attach(milk, pngData(30), QStringLiteral("png"));
        auto eggs = makeItem(QStringLiteral("Eggs"), 0);
        replaceOutline({buy, milk, eggs});
        // Items are hidden between the begin and end calls, as in the other tests that fold
        // something away.
        editor->beginEditingOutlineOrder();
        editor->hideItem(eggs);
        editor->endEditingOutlineOrder();
    }

    // The defaults include both marks, so a test that passes just the note option still gets
    // categories and check marks.
    QString opml(qint8 noteOption, bool categories = true, bool checkboxes = true) const
    {
        return exporter->exportOPMLWithNoteOption_includeCategories_includeCheckboxes(noteOption, categories,
                                                                                      checkboxes);
    }
};

// Holds the title "Plan" and stops after the opening body tag, so it fits outlines with that
// title, and the caller appends items and closing tags.
const char* const OpmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<opml version=\"1.0\">\n"
                             "  <head>\n"
                             "    <title>Plan</title>\n"
                             "  </head>\n"
                             "  <body>\n";

TEST_F(EditorExporterOPMLTest, SmallOutlineByNoteOption)
{
    fillSmallOutline();
    // Proves that "Eggs" really is hidden, since plain text leaves hidden items out. Its
    // appearance in the OPML below then shows that this writer includes them.
    ASSERT_FALSE(exporter->exportPlainText().contains(QStringLiteral("Eggs")));
    struct Case {
        qint8 noteOption;
        const char* firstItem;
    };
    // Option 0 puts the note in a separate _note attribute and 1 puts it in parentheses inside the
    // text. With 2 the note is dropped, and -1 gives the same result as 2. The image marks stay in
    // all four cases, with their angle brackets escaped.
    const Case cases[] = {
        {0, "    <outline text=\"Buy  [Home]  \u2714\uFE0E &lt;Img. 0&gt; &lt;Img. 1&gt;\" _note=\"soon\">\n"},
        {1, "    <outline text=\"Buy  [Home]  \u2714\uFE0E (soon) &lt;Img. 0&gt; &lt;Img. 1&gt;\">\n"},
        {2, "    <outline text=\"Buy  [Home]  \u2714\uFE0E &lt;Img. 0&gt; &lt;Img. 1&gt;\">\n"},
        {-1, "    <outline text=\"Buy  [Home]  \u2714\uFE0E &lt;Img. 0&gt; &lt;Img. 1&gt;\">\n"},
    };
    // Image numbers run on through the outline, so "Buy" has 0 and 1 and "Milk" has 2, and they
    // start again at 0 with each export. "Buy" stays open around its child, while items without
    // children close themselves.
    for (const Case& c : cases)
        EXPECT_EQ(opml(c.noteOption), QString::fromUtf8(OpmlHead) + QString::fromUtf8(c.firstItem)
                                          + QStringLiteral("      <outline text=\"Milk &lt;Img. 2&gt;\"/>\n"
                                                           "    </outline>\n"
                                                           "    <outline text=\"Eggs\"/>\n"
                                                           "  </body>\n"
                                                           "</opml>"))
            << int(c.noteOption);
}

TEST_F(EditorExporterOPMLTest, SmallOutlineAsLatexWithoutTitleOrImages)
{
    fillSmallOutline();
    // The note comes in parentheses followed by a tab, and neither the title nor image marks
    // appear. "Milk" at level 1 opens a nested list, which has to be closed before "Eggs" returns
    // to level 0.
    EXPECT_EQ(exporter->exportLatexWithCategories_Checkboxes(true, true),
              QString::fromUtf8("\\begin{itemize}\n"
                                "\t\\item Buy  [Home]  \u2714\uFE0E (soon)\t\n"
                                "\t\\begin{itemize}\n"
                                "\t\t\\item Milk\n"
                                "\t\\end{itemize}\n"
                                "\t\\item Eggs\n"
                                "\\end{itemize}\n"));
}

TEST_F(EditorExporterOPMLTest, CategoryAndCheckMarkOnlyWhenIncludedAndShown)
{
    categories().addCategoryNamed(QStringLiteral("Home"));
    auto item = makeItem(QStringLiteral("x"));
    item->setCategoryByID(0);
    item->setIsChecked(true);
    auto stale = makeItem(QStringLiteral("stale"));
    stale->setCategoryByID(7);
    replaceOutline({item, stale});
    struct Case {
        bool shown, categories, checkboxes;
        const char* text;
    };
    // The check mark needs both the editor's setting and the export flag: the fourth row asks for
    // check boxes while they are not shown and gets none. The category depends on its flag alone.
    const Case cases[] = {
        {true, true, true, "x  [Home]  \u2714\uFE0E"},
        {true, false, true, "x  \u2714\uFE0E"},
        {true, true, false, "x  [Home]"},
        {false, true, true, "x  [Home]"},
        {false, false, false, "x"},
    };
    for (const Case& c : cases) {
        editor->setCheckBoxesShown(c.shown);
        const QString opmlText = opml(0, c.categories, c.checkboxes);
        const QString latex = exporter->exportLatexWithCategories_Checkboxes(c.categories, c.checkboxes);
        const QString text = QString::fromUtf8(c.text);
        // The closing quote right after the text, and the line end in the LaTeX check, make an
        // unwanted extra mark fail the match.
        EXPECT_TRUE(opmlText.contains(QStringLiteral("<outline text=\"") + text + QStringLiteral("\"/>")))
            << opmlText.toStdString();
        EXPECT_TRUE(latex.contains(QStringLiteral("\\item ") + text + QLatin1Char('\n'))) << latex.toStdString();
        // An id the list does not hold is no category.
        EXPECT_TRUE(opmlText.contains(QStringLiteral("<outline text=\"stale\"/>")));
    }
}

TEST_F(EditorExporterOPMLTest, TitleIsEscapedAndAnEmptyOneIsUntitled)
{
    replaceOutline({makeItem(QStringLiteral("a < b & \"c\""))});
    EXPECT_TRUE(opml(0).contains(QStringLiteral("<title>Untitled</title>")));
    outline->title = AttributedString(QStringLiteral("Q&A"));
    const QString text = opml(0);
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Q&amp;A</title>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<outline text=\"a &lt; b &amp; &quot;c&quot;\"/>")));
    // LaTeX escapes the ampersand here but leaves the angle bracket and quotes as they are, unlike
    // the OPML above.
    EXPECT_TRUE(exporter->exportLatexWithCategories_Checkboxes(false, false)
                    .contains(QStringLiteral("\\item a < b \\& \"c\"\n")));
}

TEST_F(EditorExporterOPMLTest, WithoutItemsTheListsAreEmptyButComplete)
{
    replaceOutline({});
    EXPECT_EQ(exporter->exportLatexWithCategories_Checkboxes(true, true),
              QStringLiteral("\\begin{itemize}\n\\end{itemize}\n"));
    EXPECT_TRUE(opml(0).endsWith(QStringLiteral("  <body>\n  </body>\n</opml>")));
}

// Levels as a text import can leave them: jumps of several levels down and
// up, and a first item that is not at the top.
TEST_F(EditorExporterOPMLTest, WritersStayWellFormedWhateverTheLevels)
{
    // In the first shape level 0 is followed by 3, so two levels have no item of their own. The
    // writers must still produce five outline elements and five \item lines for its five entries.
    const std::vector<std::vector<int>> shapes = {
        {0, 3, 1, 5, 0}, {2, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 15}, {4}, {0, 0, 6, 6, 1}};
    for (const auto& levels : shapes) {
        std::vector<ItemPtr> items;
        for (int level : levels)
            items.push_back(makeItem(QStringLiteral("item"), level));
        replaceOutline(items);

        // The reader reports tags that do not match or a document that ends early as an error. It
        // also gives a start and an end for a self-closing element, so depth returns to its former
        // value after each leaf.
        QXmlStreamReader reader(opml(0));
        int outlines = 0;
        int depth = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QStringLiteral("outline")) {
                ++outlines;
                ++depth;
            }
            if (reader.isEndElement() && reader.name() == QStringLiteral("outline"))
                --depth;
            EXPECT_GE(depth, 0);
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " " << levels.size();
        EXPECT_EQ(outlines, int(levels.size()));

        const QString latex = exporter->exportLatexWithCategories_Checkboxes(false, false);
        int open = 0;
        bool balanced = true;
        // Lines are trimmed because nested lists are indented with tabs. Once an end comes without
        // a begin, balanced stays false and open is no longer lowered, so a later begin cannot
        // hide the mistake.
        for (const QString& line : latex.split(QLatin1Char('\n'))) {
            if (line.trimmed() == QStringLiteral("\\begin{itemize}"))
                ++open;
            if (line.trimmed() == QStringLiteral("\\end{itemize}"))
                balanced = balanced && --open >= 0;
        }
        EXPECT_TRUE(balanced && open == 0) << latex.toStdString();
        // The trailing space keeps the count to item lines, one for each level in the shape.
        EXPECT_EQ(latex.count(QStringLiteral("\\item ")), qsizetype(levels.size()));
    }
}

}  // namespace
