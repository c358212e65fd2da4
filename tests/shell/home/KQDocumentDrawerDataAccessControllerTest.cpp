/*
 * Checks how outline files become the small previews on the document tiles, and which tiles the
 * template and draft strips are made of. Preview cases write a file, load it through an access
 * object and read the title and item dictionaries that object then holds. Loading is tested both
 * as a direct call and as many asynchronous loads that share a limit on concurrent reads. The
 * strip case asks the shared controller for finished tiles and compares their order, labels and
 * flags.
 */
#include "tests/shell/home/HomeFixture.h"

#include "platform/core/base/Log.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/text/Color.h"
#include "shell/home/KQDocumentDrawerDataAccessController.h"
#include "shell/home/KQDocumentDrawerDisplayRequestHandler.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"

namespace {

using Access = KQDocumentDrawerDataAccessController;
using platform::Color;
using platform::Value;

class KQDocumentDrawerDataAccessControllerTest : public HomeFixture {
protected:
    // Inline dispatch is set globally, so it is switched off here, which also happens when an
    // ASSERT has left the test early. This override hides the fixture's own TearDown, so it has to
    // call it for the folders to be emptied.
    void TearDown() override
    {
        platform::setDispatchInline(false);
        HomeFixture::TearDown();
    }
    // Uses a fresh access object for each file, so no result of an earlier load can show up in the
    // next one.
    static std::shared_ptr<Access> readPreview(const QString& path)
    {
        auto access = std::make_shared<Access>();
        access->loadOutlineTitleAndItemsFromURL(platform::Url::fileURLWithPath(path));
        return access;
    }
    // Preview dictionaries have keys of their own: the file's itemText, layer and imageAttachments
    // are read back as text, level and numberImages.
    static QStringList textsOf(const platform::Array& previews)
    {
        QStringList texts;
        for (const Value& preview : previews)
            texts << preview[QStringLiteral("text")].string();
        return texts;
    }
};

TEST_F(KQDocumentDrawerDataAccessControllerTest, APreviewHoldsTheTitleAndTheFirstSixItemsWithTheirCategoryColours)
{
    const Color red = Color::colorWithDeviceRed(1, 0, 0, 1);
    const Color green = Color::colorWithDeviceRed(0, 1, 0, 1);
    platform::Array content;
    // A colour takes two lookups: the category picks a record, and its colorId picks an entry of
    // categoryColors. Item 1 has category 2, whose colorId 1 is green; item 2 has category 0,
    // whose colorId 0 is red. Category 1 has colorId 5, beyond the two colours, but only items 6
    // to 9 use it and the preview stops before them.
    const int categories[] = {-1, 2, 0, 7, -1, -1, 1, 1, 1, 1};
    for (int i = 0; i < 10; ++i) {
        platform::Dictionary item{{QStringLiteral("itemText"), QStringLiteral("Item %1").arg(i)},
                                  {QStringLiteral("layer"), Value::int32(i % 3)},
                                  {QStringLiteral("category"), Value::int32(categories[i])}};
        // One item carries two attachments, because the preview reports only how many images there
        // are.
        if (i == 4)
            item.set(QStringLiteral("imageAttachments"), platform::Array{QByteArray("a"), QByteArray("b")});
        content.append(item);
    }
    platform::Dictionary document{
        {QStringLiteral("title"), QStringLiteral("Groceries")},
        {QStringLiteral("outlineContent"), content},
        // Category 2 names colour 1; category 0 colour 0; category 7 does not exist.
        {QStringLiteral("categories"),
         platform::Array{platform::Dictionary{{QStringLiteral("colorId"), Value::uint32(0)}},
                         platform::Dictionary{{QStringLiteral("colorId"), Value::uint32(5)}},
                         platform::Dictionary{{QStringLiteral("colorId"), Value::uint32(1)}}}},
        {QStringLiteral("categoryColors"), platform::Array{red, green}}};
    const QString path = writeOutline(draftsFolder(), "Groceries.kq2doc", document);

    auto access = readPreview(path);
    EXPECT_EQ(access->fetchedTitle(), "Groceries");
    const platform::Array& previews = access->fetchedItemDicts();
    // Ten items were written; the preview keeps the first six in document order.
    EXPECT_EQ(textsOf(previews), (QStringList{"Item 0", "Item 1", "Item 2", "Item 3", "Item 4", "Item 5"}));
    EXPECT_FALSE(previews[0].dictionary().contains("color")) << "category -1 has no colour";
    EXPECT_EQ(*previews[1]["color"].as<Color>(), green);
    EXPECT_EQ(*previews[2]["color"].as<Color>(), red);
    EXPECT_FALSE(previews[3].dictionary().contains("color")) << "a category that names no record";
    // Layers were written as i % 3, so item 2 has level 2.
    EXPECT_EQ(previews[2]["level"].intValue(), 2);
    EXPECT_EQ(previews[4]["numberImages"].intValue(), 2);
    EXPECT_EQ(previews[0]["numberImages"].intValue(), 0);
    EXPECT_EQ(access->lastFilePath(), "") << "the one-file cache is emptied after the load";

    // With fewer than six items the preview holds just those. outline() leaves the title key out
    // when no title is given, and that reads back as an empty string.
    const QString shortOne = writeOutline(draftsFolder(), "Short.kq2doc", outline({"a", "b", "c"}));
    EXPECT_EQ(textsOf(readPreview(shortOne)->fetchedItemDicts()), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(readPreview(shortOne)->fetchedTitle(), "");
}

TEST_F(KQDocumentDrawerDataAccessControllerTest, MissingDamagedAndOversizedFilesPreviewAsAnEmptyPage)
{
    const QString folder = kqtest::makeTemporaryFolder();
    // The text starts with the header of a binary property list, so looking at the first bytes
    // alone would not reveal the damage.
    const QString damaged = kqtest::writeFile(folder, "Damaged.kq2doc", "bplist00 not really");
    // Sparse: one byte over the limit costs no disk.
    const QString large = writeOutline(folder, "Large.kq2doc", outline({"big"}, "Big"));
    ASSERT_TRUE(QFile::resize(large, Access::MaximumPreviewFileSize + 1));
    const QString link = folder + "/Link.kq2doc";
    // The link itself is tiny, so the size limit has to be applied to the file it points to.
    ASSERT_TRUE(QFile::link(large, link));
    const QString small = writeOutline(folder, "Small.kq2doc", outline({"one"}, "Small"));
    const QString smallLink = folder + "/SmallLink.kq2doc";
    ASSERT_TRUE(QFile::link(small, smallLink));

    for (const QString& path : {folder + "/Missing.kq2doc", damaged, large, link}) {
        SCOPED_TRACE(path.toStdString());
        auto access = readPreview(path);
        // A failed load leaves an empty title and no items, so a caller can read the results
        // without a separate error check.
        EXPECT_EQ(access->fetchedTitle(), "");
        EXPECT_TRUE(access->fetchedItemDicts().isEmpty());
    }
    // Exactly one line may mention the file, so a single failed load must not be reported twice.
    EXPECT_EQ(platform::LogCapture::lines().filter("Missing.kq2doc").size(), 1)
        << "the missing file's attribute error is logged";
    // A link to a small outline is read through.
    EXPECT_EQ(readPreview(smallLink)->fetchedTitle(), "Small");
}

TEST_F(KQDocumentDrawerDataAccessControllerTest, ManyPreviewLoadsRunAtMostTwoAtOnceAndAllCallBack)
{
    const QString folder = draftsFolder();
    std::vector<QString> paths;
    for (int i = 0; i < 24; ++i)
        paths.push_back(writeOutline(folder, QStringLiteral("Draft %1.kq2doc").arg(i),
                                     outline({QStringLiteral("Line of %1").arg(i)})));
    std::vector<std::shared_ptr<Access>> loads;
    QStringList answered;
    for (const QString& path : paths) {
        auto access = std::make_shared<Access>();
        // Keeps each access object alive until the test ends, well past its callback.
        loads.push_back(access);
        // The callbacks arrive on the main thread, which is why they can append to the shared list
        // without a lock.
        access->loadOutlineTitleAndItemsFromURLAsync(platform::Url::fileURLWithPath(path),
                                                     [&answered](const std::shared_ptr<Access>& sender) {
                                                         EXPECT_TRUE(platform::isMainThread());
                                                         answered << textsOf(sender->fetchedItemDicts());
                                                     });
    }
    // Has to come before the checks, and before the test returns: the callbacks hold a reference
    // to the local list.
    platform::waitForIdle();
    // Each draft has one item, so 24 loads give 24 texts. The loop below looks for each text
    // because completion order is not fixed.
    EXPECT_EQ(answered.size(), qsizetype(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_TRUE(answered.contains(QStringLiteral("Line of %1").arg(i)));
    // The upper bound is the limit itself; the lower one keeps the check from passing on a counter
    // that never moved.
    EXPECT_LE(Access::peakConcurrentPreviewReads(), Access::MaximumConcurrentPreviewReads);
    EXPECT_GE(Access::peakConcurrentPreviewReads(), 1);
}

// Stands in where tiles need a request handler, and ignores both calls so that creating tiles has
// no further effect.
class NullHandler : public KQDocumentDrawerDisplayRequestHandler {
public:
    void requestItemViewController(KQDocumentDrawerItemViewController*) override {}
    void itemDidChange(KQDocumentDrawerItemViewController*) override {}
};

TEST_F(KQDocumentDrawerDataAccessControllerTest, TheStripsTilesCarryTheFlagsOfTheirKind)
{
    platform::setDispatchInline(true);
    writeOutline(templatesFolder(), "Weekly.kq2doc", outline({"a"}), "09:00");
    writeOutline(templatesFolder(), "Daily.kq2doc", outline({"a"}), "10:00");
    auto handler = std::make_shared<NullHandler>();
    auto access = Access::sharedController();
    const auto create = access->templateItemsUsingRequestHandler(handler);
    // The two template files sit between two fixed tiles, the blank document first and the
    // Templates tile last. Daily (10:00) precedes Weekly (09:00), as the newest comes first.
    ASSERT_EQ(create.size(), 4u);
    EXPECT_EQ(create[0]->documentKey(), "newEmpty");
    EXPECT_EQ(create[0]->labelText(), QString::fromUtf8("Blank (\u2318N)"));
    EXPECT_EQ(create[0]->itemDictionaries().size(), 1);
    EXPECT_EQ(create[1]->labelText(), "Daily");
    EXPECT_EQ(create[2]->labelText(), "Weekly");
    EXPECT_EQ(create[3]->documentKey(), "addTemplate");
    EXPECT_EQ(create[3]->labelText(), "Templates");
    struct Flags {
        bool draft, templ, pin, reveal, del;
    };
    // The tuple order is draft, template, pinning, reveal in Finder, delete; the expected values
    // below rely on it.
    auto flagsOf = [](const KQDocumentDrawerItemViewController& t) {
        return std::tuple{t.representsDraft(), t.representsTemplate(), t.allowsPinning(), t.allowsRevealInFinder(),
                          t.allowsDelete()};
    };
    EXPECT_EQ(flagsOf(*create[0]), std::tuple(false, false, false, false, false));
    // A template can be pinned and revealed but not deleted, whereas a draft, checked further
    // down, allows all three. The fixed tiles allow none of them.
    EXPECT_EQ(flagsOf(*create[1]), std::tuple(false, true, true, true, false));
    EXPECT_EQ(flagsOf(*create[3]), std::tuple(false, false, false, false, false));
    EXPECT_EQ(create[0]->requestHandler(), handler);

    // Drafts from the 101st on read no preview.
    for (int i = 0; i < 102; ++i)
        writeOutline(draftsFolder(), QStringLiteral("D%1.kq2doc").arg(i, 3, 10, QLatin1Char('0')), outline({"a"}),
                     "09:00");
    // All 102 drafts, D000 to D101, share one modification time.
    const auto drafts = access->draftsItemsUsingRequestHandler(handler);
    ASSERT_EQ(drafts.size(), 102u);
    EXPECT_EQ(flagsOf(*drafts[0]), std::tuple(true, false, true, true, true));
    for (size_t i = 0; i < drafts.size(); ++i) {
        // The skip flag is read through the file-backed tile class, so the cast must succeed
        // before the next check uses the pointer.
        auto file = std::dynamic_pointer_cast<KQFileBackedDocumentDrawerItemViewController>(drafts[i]);
        ASSERT_TRUE(file);
        // Counting from zero, tiles 0 to 99 load their content, while 100 and 101 are still listed
        // but skip it.
        EXPECT_EQ(file->skipLoadingFileContent(), i >= 100) << i;
    }
}

}  // namespace
