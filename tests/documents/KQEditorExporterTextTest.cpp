/*
 * Checks the exporter's plain and styled text, the suggested outline name and the writing of
 * attached images to a folder. The text tests build items, change flags or the selection on the
 * editor and compare the complete output, as spaces and bullets are part of the result. The image
 * tests write into a temporary folder and then look at the names and contents found there.
 * Failures are observed through the alerts that the interaction broker records, and a write
 * failure can be forced through a hook in the file system.
 */
#include "tests/documents/EditorExporterFixture.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/documents/Document.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/Alert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::AttributedString;

namespace {

class EditorExporterTextTest : public EditorExporterFixture {};

TEST_F(EditorExporterTextTest, PlainTextWritesBulletsNotesCategoriesChecksAndSeparators)
{
    categories().addCategoryNamed(QStringLiteral("Home"));
    editor->setCheckBoxesShown(true);
    outline->title = AttributedString(QStringLiteral("Plan"));
    auto a = makeItem(QStringLiteral("Buy"), 0);
    // The three notes differ in the parentheses they bring along: both, none, or just the opening
    // one. Each is expected to end up inside exactly one pair.
    a->setNote(QStringLiteral("(see below)"));
    auto b = makeItem(QStringLiteral("Milk"), 1);
    b->setNote(QStringLiteral("see below"));
    b->setCategoryByID(0);
    auto c = makeItem(QStringLiteral("Eggs"), 2);
    c->setIsChecked(true);
    c->setDrawSeperatorLine(true);
    auto d = makeItem(QStringLiteral("Bread"), 3);
    d->setNote(QStringLiteral("(see below"));
    auto e = makeItem(QStringLiteral("Deep"), 4);
    auto f = makeItem(QStringLiteral("Deeper"), 6);
    replaceOutline({a, b, c, d, e, f});

    // Each level adds two spaces, and the bullet changes from level 0 to 4, after which it stays
    // the same: "Deeper" at level 6 has twelve spaces and the bullet of level 4. A note with its
    // own opening parenthesis follows two spaces, one without follows a single space. The
    // separator comes on its own line below "Eggs" and starts at two spaces, although the item
    // starts at four.
    EXPECT_EQ(exporter->exportPlainText(), QString::fromUtf8("Plan\n\n"
                                                             "- Buy  (see below)\n"
                                                             "  \u2043 Milk (see below)  [Home]\n"
                                                             "    \u2022 Eggs  \u2714\n"
                                                             "  - - - - - - - - - - - - - - - - -\n"
                                                             "      \u25E6 Bread  (see below)\n"
                                                             "        \u30FB Deep\n"
                                                             "            \u30FB Deeper\n"));
}

TEST_F(EditorExporterTextTest, HeadDependsOnTitleAndFilter)
{
    struct Case {
        const char* title;
        bool filter;
        const char* head;
    };
    // The blank line after the head appears as soon as there is a title or a filter. A filter
    // without a title still gets its colon, unlike the title of an outline created from a filter,
    // which is just "Home".
    const Case cases[] = {
        {"", false, ""},
        {"", true, ": Home\n\n"},
        {"Plan", false, "Plan\n\n"},
        {"Plan", true, "Plan: Home\n\n"},
    };
    replaceOutline({makeItem(QStringLiteral("x"))});
    for (const Case& c : cases) {
        outline->title = AttributedString(QString::fromUtf8(c.title));
        outline->filterActive = c.filter;
        outline->filterHeader = QStringLiteral("Home");
        EXPECT_EQ(exporter->exportPlainText(), QString::fromUtf8(c.head) + QStringLiteral("- x\n"))
            << c.title << " " << c.filter;
    }
}

TEST_F(EditorExporterTextTest, CheckMarkOnlyWhileCheckboxesAreShownAndHiddenItemsLeftOut)
{
    auto a = makeItem(QStringLiteral("done"));
    a->setIsChecked(true);
    auto hidden = makeItem(QStringLiteral("folded away"), 1);
    replaceOutline({a, hidden});
    editor->beginEditingOutlineOrder();
    editor->hideItem(hidden);
    editor->endEditingOutlineOrder();

    // The item stays checked throughout, so the setting alone decides whether the mark is written.
    editor->setCheckBoxesShown(false);
    EXPECT_EQ(exporter->exportPlainText(), QStringLiteral("- done\n"));
    editor->setCheckBoxesShown(true);
    EXPECT_EQ(exporter->exportPlainText(), QString::fromUtf8("- done  \u2714\n"));
    // The description holds every item, hidden or not.
    EXPECT_TRUE(exporter->exportSimpleKQXML().contains(QStringLiteral("<item level='1'>folded away</item>")));
}

TEST_F(EditorExporterTextTest, ImageMarksAreNumberedAcrossTheWholeExport)
{
    auto a = makeItem(QStringLiteral("two"));
    attach(a, pngData(10), QStringLiteral("png"));
    attach(a, pngData(20), QStringLiteral("png"));
    auto b = makeItem(QStringLiteral("one"), 1);
    attach(b, pngData(30), QStringLiteral("png"));
    replaceOutline({a, b});

    // The count goes on from item to item, so "one" gets number 2 after the two images of "two".
    EXPECT_EQ(exporter->exportPlainText(), QStringLiteral("- two <Img. 0> <Img. 1>\n"
                                                          "  \u2043 one <Img. 2>\n"));
    editor->setActiveItem(b);
    // The selection export writes the mark without a number. The item also keeps the indentation
    // of its level 1, because the outline's shallowest level is 0.
    EXPECT_EQ(exporter->plainTextOfSelectedItems(), QStringLiteral("  \u2043 one <Img.>\n"));
}

TEST_F(EditorExporterTextTest, SelectionIsIndentedAboveTheShallowestLevelOfTheOutline)
{
    auto top = makeItem(QStringLiteral("top"), 0);
    auto two = makeItem(QStringLiteral("two"), 2);
    two->setNote(QStringLiteral("see below"));
    auto three = makeItem(QStringLiteral("three"), 3);
    replaceOutline({top, makeItem(QStringLiteral("one"), 1), two, three});

    // The active item is one end of the selection and the item set next is the other, which gives
    // the two items asserted below.
    editor->setActiveItem(two);
    editor->setSelectionEndItem(three);
    ASSERT_EQ(editor->selectedItems().size(), 2u);
    // "two" is at level 2 and "top" at 0, so it starts with four spaces although nothing above it
    // is selected. The selection export puts two spaces before the parenthesis even for a note
    // without its own, where the whole export writes one.
    EXPECT_EQ(exporter->plainTextOfSelectedItems(), QString::fromUtf8("    \u2022 two  (see below)\n"
                                                                      "      \u25E6 three\n"));

    // A selected item that is hidden is left out.
    editor->beginEditingOutlineOrder();
    editor->hideItem(three);
    editor->endEditingOutlineOrder();
    EXPECT_EQ(exporter->plainTextOfSelectedItems(), QString::fromUtf8("    \u2022 two  (see below)\n"));
    // Shows the item again, as the next part needs both items in the selection.
    editor->beginEditingOutlineOrder();
    editor->makeItemPresent(three);
    editor->endEditingOutlineOrder();

    // In an outline whose shallowest item is at level 2, that level is the base.
    editor->deactivateActiveItem();
    // With levels 2 and 3 alone in the outline, the indentation shrinks to none and two spaces.
    // The bullets still follow the real level, so "two" keeps the bullet of level 2.
    replaceOutline({two, three});
    editor->setActiveItem(two);
    editor->setSelectionEndItem(three);
    EXPECT_EQ(exporter->plainTextOfSelectedItems(), QString::fromUtf8("\u2022 two  (see below)\n"
                                                                      "  \u25E6 three\n"));
}

TEST_F(EditorExporterTextTest, SelectionFallsBackToTheActiveItemAndIsEmptyWithoutEither)
{
    auto a = makeItem(QStringLiteral("alpha"));
    replaceOutline({a, makeItem(QStringLiteral("beta"))});
    // Without an active item there is nothing to fall back on, and the result is an empty string
    // rather than the whole outline.
    editor->deactivateActiveItem();
    EXPECT_EQ(exporter->plainTextOfSelectedItems(), QString());
    // No end of a selection is set here, so the active item alone has to be enough.
    editor->setActiveItem(a);
    EXPECT_EQ(exporter->plainTextOfSelectedItems(), QStringLiteral("- alpha\n"));
}

TEST_F(EditorExporterTextTest, StyledTextKeepsFacesAndTakesTheGivenSizeAndColour)
{
    // Size 13 and red differ from the size 20 and black asked for below, so a value that was not
    // replaced shows up. The bold face is the part that must survive.
    platform::Dictionary bold{{platform::NSFontAttributeName,
                               platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 13)},
                              {platform::NSForegroundColorAttributeName,
                               platform::Color::colorWithDeviceRed(1, 0, 0, 1)}};
    outline->title = AttributedString(QStringLiteral("Plan"), bold);
    auto a = makeItem(QStringLiteral("x"));
    a->setItemStringAttributed(AttributedString(QStringLiteral("Strong"), bold));
    a->setNote(QStringLiteral("quiet"));
    replaceOutline({a});

    const AttributedString styled = exporter->exportStyledTextAtSize_Color(20, platform::Color::blackColor());
    // Styling must not change the characters, so both exports have to agree on spaces, bullets and
    // notes.
    EXPECT_EQ(styled.string(), exporter->exportPlainText());
    EXPECT_EQ(styled.string(), QStringLiteral("Plan\n\n- Strong (quiet)\n"));

    // The attribute is dereferenced directly, so every position asked for must carry a font.
    auto fontAt = [&](qint64 index) {
        return *styled.attributeAtIndex(platform::NSFontAttributeName, index).as<platform::Font>();
    };
    const qint64 strong = styled.string().indexOf(QStringLiteral("Strong"));
    // The title contains no hyphen, so the first one found is the bullet.
    const qint64 bullet = styled.string().indexOf(QLatin1Char('-'));
    EXPECT_TRUE(fontAt(0).isBold());
    EXPECT_TRUE(fontAt(strong).isBold());
    // The bullet does not belong to the item's own text, so it takes the regular face and not the
    // bold one beside it.
    EXPECT_FALSE(fontAt(bullet).isBold());
    EXPECT_EQ(fontAt(bullet).fontName(), QStringLiteral("Helvetica Neue"));
    // Goes through all characters, including line ends and the note, as a gap without the given
    // size or colour could occur between the joined pieces.
    for (qint64 i = 0; i < styled.length(); ++i) {
        EXPECT_EQ(fontAt(i).pointSize(), 20) << i;
        EXPECT_EQ(*styled.attributeAtIndex(platform::NSForegroundColorAttributeName, i).as<platform::Color>(),
                  platform::Color::blackColor())
            << i;
    }
}

TEST_F(EditorExporterTextTest, FittingNameComesFromTitleFileOrFirstItem)
{
    struct Case {
        const char* title;
        const char* firstItem;
        const char* name;
    };
    // The title wins over the first item, and without either the name is "Outline". The third text
    // has 21 characters and is kept whole, while the fourth has 23 and is cut to its first 20
    // followed by three full stops and a space. That final space is part of the expected name.
    const Case cases[] = {
        {"Plan", "whatever", "Plan"},
        {"", "", "Outline"},
        {"", "Twenty-two characters", "Twenty-two characters"},
        {"", "Exactly twenty-three ch", "Exactly twenty-three... "},
        {"", "A much longer first item text", "A much longer first ... "},
    };
    for (const Case& c : cases) {
        outline->title = AttributedString(QString::fromUtf8(c.title));
        replaceOutline({makeItem(QString::fromUtf8(c.firstItem))});
        EXPECT_EQ(exporter->fittingNameForOutline(), QString::fromUtf8(c.name)) << c.firstItem;
    }

    outline->title = AttributedString();
    // The first item still has its long text from the last case, so this shows that the file's
    // name goes before it. The folder and the extension are dropped from "/tmp/Groceries.kq2doc".
    auto saved = std::make_shared<platform::Document>();
    saved->setFileURL(platform::Url::fileURLWithPath(QStringLiteral("/tmp/Groceries.kq2doc")));
    editor->setDocument(saved);
    EXPECT_EQ(exporter->fittingNameForOutline(), QStringLiteral("Groceries"));
}

TEST_F(EditorExporterTextTest, IndentationIsTwoSpacesPerLevel)
{
    EXPECT_EQ(KQEditorExporter::indentationStringForLayer(0), QString());
    EXPECT_EQ(KQEditorExporter::indentationStringForLayer(3), QStringLiteral("      "));
}

// Image files.

class EditorExporterImagesTest : public EditorExporterFixture {
protected:
    void SetUp() override
    {
        EditorExporterFixture::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so no test writes to a
        // folder that could not be created.
        ASSERT_TRUE(folder.isValid());
    }
    // The hook is global, and the function one test installs refers to that test's local
    // variables, so it must not stay in place afterwards.
    void TearDown() override { platform::FileSystem::setWriteFailureInjector(nullptr); }

    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    // The default content "keep" marks a file that existed before the export, so overwriting it
    // can be noticed.
    void touch(const QString& name, const QByteArray& content = "keep") const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened reads as empty, which then fails the comparison with the
    // expected bytes.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sorted by name so that the expected lists have a fixed order: a space sorts before a full
    // stop, which puts "0 (1).png" ahead of "0.png".
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name); }
    void exportImages() const { exporter->exportImageAttachmentsToURL(platform::Url::fileURLWithPath(folder.path())); }

    QTemporaryDir folder;
};

TEST_F(EditorExporterImagesTest, NamesCountEveryImageAndStepAroundTakenNames)
{
    // Both the plain name and the first numbered one are taken, so the first image has to move on
    // to "0 (2).png".
    touch(QStringLiteral("0.png"));
    touch(QStringLiteral("0 (1).png"));
    auto a = makeItem(QStringLiteral("a"));
    attach(a, pngData(10), QStringLiteral("png"));
    auto hidden = makeItem(QStringLiteral("hidden"), 1);
    attach(hidden, pngData(20), QStringLiteral("jpeg"));
    attach(hidden, pngData(30), QString());
    replaceOutline({a, hidden});
    editor->beginEditingOutlineOrder();
    editor->hideItem(hidden);
    editor->endEditingOutlineOrder();

    exportImages();
    // The images of the hidden item are exported and counted too. The number before the extension
    // is the image's place in the whole outline, and the image without a type gets the bare name
    // "2".
    EXPECT_EQ(entries(), (QStringList{"0 (1).png", "0 (2).png", "0.png", "1.jpeg", "2"}));
    EXPECT_EQ(read(QStringLiteral("0 (2).png")), pngData(10));
    EXPECT_EQ(read(QStringLiteral("0.png")), "keep");
    EXPECT_EQ(read(QStringLiteral("2")), pngData(30));
}

TEST_F(EditorExporterImagesTest, ImageWithoutTypeGetsNumberedNamesWithoutFullStop)
{
    auto a = makeItem(QStringLiteral("a"));
    attach(a, pngData(10), QString());
    replaceOutline({a});
    // Each export starts counting at 0 again and finds the names of the earlier ones, so the three
    // runs leave "0", "0 (1)" and "0 (2)".
    exportImages();
    exportImages();
    exportImages();
    EXPECT_EQ(entries(), (QStringList{"0", "0 (1)", "0 (2)"}));
}

TEST_F(EditorExporterImagesTest, TypeFromTheFileCannotLeaveTheFolderOrAddParts)
{
    struct Case {
        const char* type;
        const char* name;
    };
    // The extension ends at the first slash or full stop, so "jpg.sh" gives "jpg" and a type that
    // starts with a full stop gives nothing. The last case is cut to 16 characters.
    const Case cases[] = {
        {"png/../../escaped", "0.png"},
        {"../../escaped", "0"},
        {"tiff\u0000x", "0.tiff"},
        {"jpg.sh", "0.jpg"},
        {"averyveryverylongtypename", "0.averyveryverylon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Taking the name from its third character on removes "0." and leaves the extension. For
        // the bare "0" that yields an empty string.
        EXPECT_EQ(KQEditorExporter::safeImageFileExtension(QString::fromUtf8(c.type)),
                  QString::fromUtf8(c.name).mid(2));
    }

    // The chosen folder lies inside another temporary one, so a file that went up from "chosen"
    // would land where the last check sees it. With the type used as it stands,
    // "chosen/0.png/../../escaped" would lead there.
    QTemporaryDir outer;
    ASSERT_TRUE(outer.isValid());
    const QString inner = outer.path() + QStringLiteral("/chosen");
    ASSERT_TRUE(QDir().mkpath(inner + QStringLiteral("/sub")));
    auto a = makeItem(QStringLiteral("a"));
    attach(a, pngData(10), QStringLiteral("png/../../escaped"));
    replaceOutline({a});
    exporter->exportImageAttachmentsToURL(platform::Url::fileURLWithPath(inner));
    EXPECT_EQ(QDir(inner).entryList(QDir::Files), QStringList{"0.png"});
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::Files), QStringList());
}

TEST_F(EditorExporterImagesTest, WhenEveryNumberedNameIsTakenTheImageIsSkippedAndReported)
{
    // Together with the loop this takes 101 names, the plain one and those numbered 1 to 100,
    // after which the exporter gives up on the image.
    touch(QStringLiteral("0.png"));
    for (int k = 1; k <= 100; ++k)
        touch(QStringLiteral("0 (%1).png").arg(k));
    auto a = makeItem(QStringLiteral("a"));
    attach(a, pngData(10), QStringLiteral("png"));
    attach(a, pngData(20), QStringLiteral("png"));
    replaceOutline({a});

    auto& broker = platform::InteractionBroker::shared();
    exportImages();
    EXPECT_EQ(read(QStringLiteral("0 (100).png")), "keep");
    // The skipped image still uses up number 0, so the second one is written as "1.png" and the
    // export does not stop at the failure.
    EXPECT_EQ(read(QStringLiteral("1.png")), pngData(20));
    ASSERT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    EXPECT_EQ((*broker.lastRecord())["messageText"].string(),
              QStringLiteral("Error: Could not export image to this location. Try another export location in the "
                             "file system."));
    // The alert names the last file that was tried.
    EXPECT_TRUE((*broker.lastRecord())["informativeText"].string().contains(QStringLiteral("0 (100).png")));
}

TEST_F(EditorExporterImagesTest, FailedWriteShowsOneAlertPerImageAndGoesOn)
{
    auto a = makeItem(QStringLiteral("a"));
    attach(a, pngData(10), QStringLiteral("png"));
    attach(a, pngData(20), QStringLiteral("png"));
    attach(a, pngData(30), QStringLiteral("png"));
    replaceOutline({a});
    // Only the write to this path fails, so the images before and after it show whether the export
    // goes on.
    const QString failing = path(QStringLiteral("1.png"));
    platform::FileSystem::setWriteFailureInjector([&](const QString& p) { return p == failing; });

    auto& broker = platform::InteractionBroker::shared();
    exportImages();
    // Number 1 is left as a gap and is not given to the third image, so the names still match the
    // image numbers in the exported text.
    EXPECT_EQ(entries(), (QStringList{"0.png", "2.png"}));
    ASSERT_EQ(broker.countOf(platform::InteractionKind::Alert), 1);
    const auto& alert = *broker.lastRecord();
    EXPECT_EQ(alert["alertStyle"].intValue(), int(platform::AlertStyle::Warning));
    EXPECT_FALSE(alert["informativeText"].string().isEmpty());
}

}  // namespace
