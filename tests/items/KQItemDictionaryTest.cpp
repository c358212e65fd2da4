/*
 * Checks how an outline item is written to a dictionary, loaded back, copied and sent through the
 * pasteboard. getRepresentationDict writes the content and loadRepresenationDict_setIndex applies
 * it, its flag deciding whether the stored index is taken. Items read from the pasteboard have no
 * editor, so they keep the dictionary in representationToLoad; once an editor is set,
 * reloadRepresentationDictSetIndex applies the category and level that had to wait. The pasteboard
 * is shared between tests, so those that write to it clear it first.
 */
#include "FakeItemEditor.h"
#include "tests/support/Printers.h"
#include "TestImageData.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemViewController.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"

#include "platform/core/base/Log.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/text/TextView.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::AttributedString;
using platform::Color;
using platform::Dictionary;
using platform::Font;
using platform::Value;

namespace {

// The order counts, because the list is compared as a whole with allKeys(). A key added to or
// moved within the item's dictionary has to change here too.
const QStringList AllKeys = {"index",
                             "layer",
                             "itemText",
                             "itemTextAttributed",
                             "notesText",
                             "notesTextAttributed",
                             "category",
                             "isChecked",
                             "subitemsHidden",
                             "itemGroupLocked",
                             "imageAttachments",
                             "imageAttachmentTypes",
                             "imageAttachmentScales"};

// The fake editor is made anew for each test and knows two categories, so the ids 0 and 1 are
// valid; an item without a category reports -1.
class ItemDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_shared<FakeItemEditor>();
        editor->categories->categories = {{QStringLiteral("Work"), Color::colorWithDeviceRed(1, 0, 0, 1)},
                                          {QStringLiteral("Home"), Color::colorWithDeviceRed(0, 1, 0, 1)}};
    }

    KQItemViewControllerPtr attachedItem()
    {
        auto item = KQItemViewController::make();
        item->view();
        item->setEditor(editor);
        // Needs the editor set just before, since the appearance data is taken from it.
        item->loadAppearanceDataFromEditor();
        return item;
    }

    // An item with everything the dictionary can carry.
    KQItemViewControllerPtr fullItem()
    {
        auto item = attachedItem();
        // The values differ from those of a new item (index and level 0, category -1, flags
        // false), so one that gets lost on the way shows up. Only the group lock keeps its initial
        // state.
        item->setIndex(4);
        item->setLayerIndex(2);
        item->setItemString(QStringLiteral("Groceries"));
        item->setNoteAttributed(AttributedString(QStringLiteral("milk\neggs")));
        item->setCategoryByID(1);
        item->setIsChecked(true);
        item->setSubitemsAreHidden(true);
        // The two images differ in size, type and scale, so a mix-up of their order or of the
        // parallel arrays is noticed.
        item->attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(4, 2), QStringLiteral("png"),
                                                                        0.5f, std::nullopt, nullptr);
        item->attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(2, 2, Qt::blue),
                                                                        QStringLiteral("tiff"), 1.0f, std::nullopt,
                                                                        nullptr);
        return item;
    }

    // Lets two dictionaries be compared apart from the keys that are allowed to differ.
    static Dictionary withoutKeys(Dictionary dict, const QStringList& keys)
    {
        for (const QString& key : keys)
            dict.removeObjectForKey(key);
        return dict;
    }

    std::shared_ptr<FakeItemEditor> editor;
};

TEST_F(ItemDictionaryTest, FreshItemWritesThirteenKeysInOrder)
{
    auto item = attachedItem();
    item->setItemString(QStringLiteral("Hello"));
    const Dictionary dict = item->getRepresentationDict();
    EXPECT_EQ(dict.allKeys(), AllKeys);
    // The expected values fix the number type as well: 32-bit integers for index, layer and
    // category, booleans for the flags. A value that merely equals 0 in another type is not
    // enough.
    EXPECT_TRUE(dict.value("index").isIdenticalTo(Value::int32(0)));
    EXPECT_TRUE(dict.value("layer").isIdenticalTo(Value::int32(0)));
    EXPECT_EQ(dict.value("itemText").string(), QStringLiteral("Hello"));
    EXPECT_EQ(dict.value("itemTextAttributed").as<AttributedString>()->string(), QStringLiteral("Hello"));
    EXPECT_EQ(dict.value("notesText").string(), QString());
    // Without a note the key is still written, with an attributed string of length 0. This check
    // has to end the test on failure, since the next line dereferences the pointer.
    ASSERT_NE(dict.value("notesTextAttributed").as<AttributedString>(), nullptr);
    EXPECT_EQ(dict.value("notesTextAttributed").as<AttributedString>()->length(), 0);
    EXPECT_TRUE(dict.value("category").isIdenticalTo(Value::int32(-1)));
    for (const char* key : {"isChecked", "subitemsHidden", "itemGroupLocked"})
        EXPECT_TRUE(dict.value(key).isIdenticalTo(Value::boolean(false))) << key;
    // The three arrays run in parallel, one entry per image, and are written empty rather than
    // left out.
    for (const char* key : {"imageAttachments", "imageAttachmentTypes", "imageAttachmentScales"}) {
        EXPECT_TRUE(dict.value(key).isArray()) << key;
        EXPECT_TRUE(dict.value(key).array().isEmpty()) << key;
    }
}

TEST_F(ItemDictionaryTest, FullItemRoundTripsIntoAFreshItem)
{
    const Dictionary written = fullItem()->getRepresentationDict();
    EXPECT_EQ(written.value("imageAttachmentTypes").array(), (Array{"png", "tiff"}));
    EXPECT_TRUE(written.value("imageAttachmentScales")[0].isIdenticalTo(Value::float32(0.5f)));

    auto loaded = attachedItem();
    loaded->loadRepresenationDict_setIndex(written, true);
    // The loaded item writes its own dictionary from what it took over, so one comparison covers
    // all the keys, image data included. The view count then shows that the images became views
    // too.
    EXPECT_EQ(loaded->getRepresentationDict(), written);
    EXPECT_EQ(loaded->attachedImageViews().size(), 2u);
}

TEST_F(ItemDictionaryTest, SetIndexDecidesWhetherTheStoredIndexIsTaken)
{
    const Dictionary written = fullItem()->getRepresentationDict();
    auto item = attachedItem();
    // 9 differs both from the stored 4 and from the initial 0, so the result tells whether the
    // index was kept, taken or reset.
    item->setIndex(9);
    item->loadRepresenationDict_setIndex(written, false);
    EXPECT_EQ(item->index(), 9);
    item->loadRepresenationDict_setIndex(written, true);
    EXPECT_EQ(item->index(), 4);
}

TEST_F(ItemDictionaryTest, ImportKeysAloneLoadThePlainForm)
{
    // Only six of the thirteen keys are given. With no attributed forms the plain strings must be
    // used, and category and images fall back to none.
    const Dictionary imported{{"index", 3},           {"layer", 5000},          {"itemText", "Imported"},
                              {"notesText", "a note"}, {"isChecked", true},      {"subitemsHidden", false}};
    auto item = attachedItem();
    item->loadRepresenationDict_setIndex(imported, true);
    EXPECT_EQ(item->layer(), 1000) << "bounded by the style's highest level";
    EXPECT_EQ(item->getItemString(), QStringLiteral("Imported"));
    EXPECT_EQ(item->getNoteString(), QStringLiteral("a note"));
    EXPECT_EQ(item->getCategory(), -1);
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(item->hasAttachedImages());
    const AttributedString text = item->textView()->attributedString();
    // Plain text brings no attributes, so loading has to supply the 14 point font and the item's
    // text colour.
    EXPECT_EQ(text.attributeAtIndex(platform::NSFontAttributeName, 0).as<Font>()->pointSize(), 14.0);
    EXPECT_EQ(*text.attributeAtIndex(platform::NSForegroundColorAttributeName, 0).as<Color>(), item->itemTextColor());
}

TEST_F(ItemDictionaryTest, AttributedFormWinsOverThePlainText)
{
    // Each pair holds different words, so the loaded text shows which form was used.
    const Dictionary dict{{"itemText", "plain"},
                          {"itemTextAttributed", AttributedString(QStringLiteral("styled"))},
                          {"notesText", "plain note"},
                          {"notesTextAttributed", AttributedString(QStringLiteral("styled note"))}};
    auto item = attachedItem();
    item->loadRepresenationDict_setIndex(dict, true);
    EXPECT_EQ(item->getItemString(), QStringLiteral("styled"));
    EXPECT_EQ(item->getNoteString(), QStringLiteral("styled note"));
}

TEST_F(ItemDictionaryTest, StoredFontsStayStoredColoursGive)
{
    // Size 20 and red both differ from what plain text is given on loading, so the checks can tell
    // a stored attribute from a supplied one.
    const Dictionary red{{platform::NSFontAttributeName, Font::fontWithName(QStringLiteral("Times New Roman"), 20)},
                         {platform::NSForegroundColorAttributeName, Color::colorWithDeviceRed(1, 0, 0, 1)}};
    const Dictionary dict{{"itemTextAttributed", AttributedString(QStringLiteral("styled"), red)},
                          {"notesTextAttributed", AttributedString(QStringLiteral("note"), red)}};
    auto item = attachedItem();
    item->loadRepresenationDict_setIndex(dict, true);
    const AttributedString text = item->textView()->attributedString();
    EXPECT_EQ(text.attributeAtIndex(platform::NSFontAttributeName, 0).as<Font>()->fontName(),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(text.attributeAtIndex(platform::NSFontAttributeName, 0).as<Font>()->pointSize(), 20.0);
    // The stored red gives way to the item's own colour. Title and note each have their own:
    // itemTextColor here, itemNoteColor below.
    EXPECT_EQ(*text.attributeAtIndex(platform::NSForegroundColorAttributeName, 0).as<Color>(), item->itemTextColor());
    const AttributedString note = item->notesTextView()->attributedString();
    EXPECT_EQ(note.attributeAtIndex(platform::NSFontAttributeName, 0).as<Font>()->pointSize(), 20.0);
    EXPECT_EQ(*note.attributeAtIndex(platform::NSForegroundColorAttributeName, 0).as<Color>(), item->itemNoteColor());
}

TEST_F(ItemDictionaryTest, MissingAndMistypedValuesReadAsAbsent)
{
    struct Case {
        const char* name;
        Dictionary dict;
    };
    // The second dictionary uses known keys with values of the wrong type. They are not converted:
    // "7" does not become index 7, nor "YES" a checked item.
    const Case cases[] = {
        {"empty", Dictionary{}},
        {"mistyped", Dictionary{{"index", "7"},
                                {"layer", "3"},
                                {"itemText", 12},
                                {"itemTextAttributed", "not attributed"},
                                {"notesText", Array{}},
                                {"category", "1"},
                                {"isChecked", "YES"},
                                {"subitemsHidden", Dictionary{}},
                                {"imageAttachments", "none"},
                                {"imageAttachmentTypes", 3},
                                {"imageAttachmentScales", "x"}}},
    };
    for (const Case& c : cases) {
        // Starting from a full item shows what loading resets: the index goes from 4 to 0, the
        // level from 2 to 0 and the category from 1 to -1. Note and images are removed, but the
        // title stays.
        auto item = fullItem();
        item->loadRepresenationDict_setIndex(c.dict, true);
        EXPECT_EQ(item->index(), 0) << c.name;
        EXPECT_EQ(item->layer(), 0) << c.name;
        EXPECT_EQ(item->getItemString(), QStringLiteral("Groceries")) << c.name << ": an empty text is not applied";
        EXPECT_FALSE(item->hasNote()) << c.name;
        EXPECT_EQ(item->getCategory(), -1) << c.name;
        EXPECT_FALSE(item->isChecked()) << c.name;
        EXPECT_FALSE(item->subitemsAreHidden()) << c.name;
        EXPECT_FALSE(item->hasAttachedImages()) << c.name << ": images are replaced by none";
    }
}

TEST_F(ItemDictionaryTest, ImageArraysOfUnequalLengthTakeDefaultsForMissingEntries)
{
    struct Case {
        const char* name;
        Dictionary dict;
        std::vector<QString> types;
        std::vector<float> scales;
    };
    const Array twoImages{pngImageData(2, 2), pngImageData(3, 3)};
    // The images set the count. In the short arrays the first image gets "png" and 0.25 while the
    // second falls back to the default type and scale 1.0; in the long ones the third entries, "c"
    // and 4.0, belong to no image and are ignored.
    const Case cases[] = {
        {"no types or scales", Dictionary{{"imageAttachments", twoImages}}, {"", ""}, {1.0f, 1.0f}},
        {"short arrays",
         Dictionary{{"imageAttachments", twoImages},
                    {"imageAttachmentTypes", Array{"png"}},
                    {"imageAttachmentScales", Array{Value::float32(0.25f)}}},
         {"png", ""},
         {0.25f, 1.0f}},
        {"long arrays",
         Dictionary{{"imageAttachments", twoImages},
                    {"imageAttachmentTypes", Array{"a", "b", "c"}},
                    {"imageAttachmentScales", Array{2.0, 3.0, 4.0}}},
         {"a", "b"},
         {2.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        auto item = attachedItem();
        item->loadRepresenationDict_setIndex(c.dict, true);
        EXPECT_EQ(item->getAttachedImagesTypes(), c.types) << c.name;
        EXPECT_EQ(item->getAttachedImagesScales(), c.scales) << c.name;
        EXPECT_EQ(item->attachedImageViews().size(), 2u) << c.name;
    }
}

TEST_F(ItemDictionaryTest, InvalidImageDataIsSkippedAndTheRestLoads)
{
    // The bad image comes first on purpose for the type check: the second image must still get
    // "tiff", the entry at its own position. Counting only the images that loaded would give it
    // "png".
    const Dictionary dict{{"imageAttachments", Array{QByteArray("plain text bytes"), pngImageData(2, 2)}},
                          {"imageAttachmentTypes", Array{"png", "tiff"}}};
    // The captured log outlasts a single test, so it is emptied for the count of 1 to mean this
    // load alone.
    platform::LogCapture::clear();
    auto item = attachedItem();
    item->loadRepresenationDict_setIndex(dict, true);
    EXPECT_EQ(item->getAttachedImagesTypes(), std::vector<QString>{"tiff"});
    EXPECT_EQ(platform::LogCapture::count(QStringLiteral("Error! Data passed is no valid image")), 1);
}

TEST_F(ItemDictionaryTest, CategoryIsAppliedOnlyWithAnEditor)
{
    const Dictionary dict{{"itemText", "x"}, {"category", 1}};
    auto withEditor = attachedItem();
    withEditor->loadRepresenationDict_setIndex(dict, true);
    EXPECT_EQ(withEditor->getCategory(), 1);
    // The same dictionary goes into an item that has no editor, and so no category list for the id
    // 1 to refer to.
    auto lone = KQItemViewController::make();
    lone->view();
    lone->loadRepresenationDict_setIndex(dict, true);
    EXPECT_EQ(lone->getCategory(), -1);
}

TEST_F(ItemDictionaryTest, CopyHasNewUuidsAndTheSameContent)
{
    auto source = fullItem();
    auto copy = source->copy();
    EXPECT_NE(copy->localUuid(), source->localUuid());
    EXPECT_NE(copy->globalUuid(), source->globalUuid());
    EXPECT_TRUE(copy->globalUuid().endsWith(QStringLiteral("@EDITOR-UUID")));
    EXPECT_EQ(copy->editor(), source->editor());
    EXPECT_EQ(copy->getRepresentationDict(), source->getRepresentationDict());
    ASSERT_EQ(copy->attachedImageViews().size(), 2u);
    // The copy needs image views of its own, since a view has one superview and one item. The next
    // check makes sure the new view points to the copy and not to the source.
    EXPECT_NE(copy->attachedImageViews()[0], source->attachedImageViews()[0]);
    EXPECT_EQ(copy->attachedImageViews()[0]->item().get(), copy.get());
}

// Sends items out through writeObjects and reads them back as new items, using the full items and
// the editor of the base fixture.
class ItemPasteboardTest : public ItemDictionaryTest {
protected:
    std::vector<KQItemViewControllerPtr> readItems()
    {
        std::vector<KQItemViewControllerPtr> items;
        // An object that is not an item stays in the list as a null pointer, so the size still
        // equals the number of objects read and callers check the entries.
        for (const auto& object : pasteboard->readObjectsForClasses_options({KQItemViewController::pasteboardReading()}))
            items.push_back(std::dynamic_pointer_cast<KQItemViewController>(object));
        return items;
    }
    // What reading may change: the index is not applied, and neither the
    // category nor a level above 0 while the item has no editor (and so no
    // style allowing any level).
    static Dictionary comparable(const Dictionary& dict)
    {
        return withoutKeys(dict, {"index", "category", "layer"});
    }

    std::shared_ptr<platform::Pasteboard> pasteboard = platform::Pasteboard::generalPasteboard();
};

TEST_F(ItemPasteboardTest, ItemOffersOnlyItsOwnType)
{
    auto item = fullItem();
    // Writing and reading have to name the same type, or an item could not be pasted where it was
    // copied.
    EXPECT_EQ(item->writableTypesForPasteboard(pasteboard.get()), QStringList{"com.Kelquor.KQOutlineItem"});
    EXPECT_EQ(KQItemViewController::readableTypesForPasteboard(pasteboard.get()),
              QStringList{"com.Kelquor.KQOutlineItem"});
    EXPECT_TRUE(item->pasteboardPropertyListForType(QStringLiteral("public.utf8-plain-text")).isNull());
    EXPECT_TRUE(item->pasteboardPropertyListForType(QStringLiteral("com.Kelquor.KQOutlineItem")).isData());
}

TEST_F(ItemPasteboardTest, OneAndSeveralItemsRoundTrip)
{
    for (int count : {1, 3}) {
        std::vector<KQItemViewControllerPtr> written;
        std::vector<std::shared_ptr<platform::PasteboardWriting>> objects;
        for (int i = 0; i < count; ++i) {
            auto item = fullItem();
            // Numbered titles make the items distinct, so the comparison by position also checks
            // that the order is kept.
            item->setItemString(QStringLiteral("item %1").arg(i));
            written.push_back(item);
            objects.push_back(item);
        }
        pasteboard->clearContents();
        ASSERT_TRUE(pasteboard->writeObjects(objects));
        const auto read = readItems();
        ASSERT_EQ(read.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            ASSERT_NE(read[i], nullptr);
            EXPECT_EQ(comparable(read[i]->getRepresentationDict()), comparable(written[i]->getRepresentationDict()))
                << i;
            EXPECT_EQ(read[i]->index(), 0) << "the index is not applied on reading";
            EXPECT_EQ(read[i]->editor(), nullptr);
            ASSERT_TRUE(read[i]->representationToLoad().has_value());
            // The kept dictionary is complete, including the index, level and category that were
            // not applied on reading.
            EXPECT_EQ(*read[i]->representationToLoad(), written[i]->getRepresentationDict());
        }
    }
}

TEST_F(ItemPasteboardTest, PastedItemGetsItsCategoryOnceItHasAnEditor)
{
    pasteboard->clearContents();
    pasteboard->writeObjects({fullItem()});
    auto pasted = readItems().at(0);
    EXPECT_EQ(pasted->getCategory(), -1);
    EXPECT_EQ(pasted->layer(), 0);
    // The order matters: first the editor, then its appearance data, then the reload, which can
    // now apply category 1 and level 2. Passing false leaves the index at 0 although the
    // dictionary says 4.
    pasted->setEditor(editor);
    pasted->loadAppearanceDataFromEditor();
    pasted->reloadRepresentationDictSetIndex(false);
    EXPECT_EQ(pasted->getCategory(), 1);
    EXPECT_EQ(pasted->layer(), 2);
    EXPECT_EQ(pasted->index(), 0);
}

TEST_F(ItemPasteboardTest, DamagedPayloadsGiveNoItem)
{
    const std::optional<QByteArray> stringArchive = platform::KeyedArchiver::archivedData(Value("just a string"));
    ASSERT_TRUE(stringArchive.has_value());
    QByteArray truncated = *platform::KeyedArchiver::archivedData(fullItem()->getRepresentationDict());
    truncated.chop(truncated.size() / 2);
    // In turn: no bytes at all, bytes that are no archive, a valid archive holding a string
    // instead of a dictionary, and a real item archive cut to half its length.
    const QByteArray payloads[] = {QByteArray(), QByteArray("garbage"), *stringArchive, truncated};
    for (const QByteArray& payload : payloads) {
        auto good = std::make_shared<platform::PasteboardItem>();
        good->setData(fullItem()->pasteboardPropertyListForType(KQItemViewController::PasteboardType).data(),
                      KQItemViewController::PasteboardType);
        auto damaged = std::make_shared<platform::PasteboardItem>();
        damaged->setData(payload, KQItemViewController::PasteboardType);
        pasteboard->clearContents();
        // The damaged entry goes first, so a reader that gave up on it would miss the good one.
        // The size of 1 also shows that it is dropped and not returned as a null item.
        pasteboard->writeItems({damaged, good});
        const auto read = readItems();
        ASSERT_EQ(read.size(), 1u) << payload.size();
        EXPECT_EQ(read[0]->getItemString(), QStringLiteral("Groceries"));
    }
    EXPECT_EQ(KQItemViewController::initWithPasteboardPropertyList_ofType(Value("text"), QString()), nullptr);
}

}  // namespace
