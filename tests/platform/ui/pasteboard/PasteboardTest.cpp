/*
 * Takes data through the pasteboard in both directions: objects, items or declared types go in,
 * and the tests read them back by class, by type or as bytes. Note is an object that writes and
 * reads itself as a property list, while Provider and the local Owner hand over data only when a
 * read asks for it. The fixture gives each test the general pasteboard, which is shared state, and
 * resets all pasteboards afterwards.
 */
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"
#include "platform/ui/pasteboard/PasteboardOwner.h"
#include "platform/ui/pasteboard/PasteboardValue.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString ItemType = QStringLiteral("com.Kelquor.KQOutlineItem");

// An outline item in small: writes its own type with a dictionary and reads
// itself back from it.
class Note : public Object, public PasteboardWriting {
public:
    explicit Note(QString text) : text(std::move(text)) {}
    QString text;
    QStringList writableTypesForPasteboard(Pasteboard*) const override { return {ItemType}; }
    // The type is ignored because just one is offered. The key "text" has to match the one that
    // the closure in readingClass looks up.
    Value pasteboardPropertyListForType(const QString&) const override
    {
        return Dictionary{{QStringLiteral("text"), text}};
    }
    static PasteboardReading readingClass()
    {
        PasteboardReading cls;
        cls.name = QStringLiteral("Note");
        cls.readableTypes = {ItemType};
        cls.readingOptionsForType = [](const QString&) { return PasteboardReadingOption::AsPropertyList; };
        cls.initWithPasteboardPropertyList = [](const Value& plist, const QString&, const Dictionary&) -> ObjectPtr {
            return plist.isDictionary() ? std::make_shared<Note>(plist["text"].string()) : nullptr;
        };
        return cls;
    }
};

class Provider : public PasteboardItemDataProvider {
public:
    QStringList asked;
    int finished = 0;
    void pasteboard_item_provideDataForType(Pasteboard*, PasteboardItem* item, const QString& type) override
    {
        // Appending before reading the size numbers the answers from 1 in order of request, so the
        // string shows when it was fetched and not which item asked.
        asked << type;
        item->setString(QStringLiteral("uuid-") + QString::number(asked.size()), type);
    }
    void pasteboardFinishedWithDataProvider(Pasteboard*) override { ++finished; }
};

class PasteboardTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so pb is fetched again after this reset.
    void TearDown() override { Pasteboard::resetAllForTesting(); }
    PasteboardPtr pb = Pasteboard::generalPasteboard();
};

TEST_F(PasteboardTest, WriteObjectsMakesOneItemPerObjectInOrder)
{
    pb->clearContents();
    ASSERT_TRUE(pb->writeObjects({std::make_shared<Note>("A"), std::make_shared<Note>("B"),
                                  PasteboardValue::make(QStringLiteral("A\nB"))}));
    ASSERT_EQ(pb->pasteboardItems().size(), 3u);
    EXPECT_EQ(pb->types(), QStringList{ItemType});  // the first item's
    EXPECT_EQ(pb->pasteboardItems()[2]->types(), QStringList{PasteboardType::String});

    const auto notes = pb->readObjectsForClasses_options({Note::readingClass()});
    ASSERT_EQ(notes.size(), 2u);  // the string item is skipped
    EXPECT_EQ(std::dynamic_pointer_cast<Note>(notes[0])->text, "A");
    EXPECT_EQ(std::dynamic_pointer_cast<Note>(notes[1])->text, "B");

    // With both classes the first class that reads an item wins, per item.
    const auto mixed = pb->readObjectsForClasses_options({PasteboardValue::stringClass(), Note::readingClass()});
    // Neither Note offers a string, so the string class passes over both and Note reads them.
    // Results keep the order of the items, not of the classes, which puts the string at index 2.
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<PasteboardValue>(mixed[2])->value(), Value("A\nB"));
}

TEST_F(PasteboardTest, LazyProvidersAreAskedOnlyWhenReadAndOnce)
{
    auto provider = std::make_shared<Provider>();
    const QString dragType = QStringLiteral("com.kelquor.itemDraggingType");
    std::vector<PasteboardItemPtr> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_shared<PasteboardItem>());
        items.back()->setDataProvider(provider, {dragType});
    }
    pb->clearContents();
    pb->writeItems(items);
    EXPECT_EQ(pb->types(), QStringList{dragType});
    EXPECT_TRUE(provider->asked.isEmpty());

    // Item 1 is read first and gets number 1 although it is second in the list; item 0 then gets
    // 2. Three reads make two requests, since the item itself answers the repeated one.
    EXPECT_EQ(items[1]->stringForType(dragType), QString("uuid-1"));
    EXPECT_EQ(items[1]->stringForType(dragType), QString("uuid-1"));  // cached
    EXPECT_EQ(items[0]->stringForType(dragType), QString("uuid-2"));
    EXPECT_EQ(provider->asked.size(), 2);
    EXPECT_EQ(items[1]->providerRequestCount(), 1);
    EXPECT_EQ(items[2]->providerRequestCount(), 0);

    // The vector still holds the items here, so the finished callback comes from clearing the
    // pasteboard and not from the items being destroyed.
    pb->clearContents();
    EXPECT_EQ(provider->finished, 1);  // once per provider, not per item
    EXPECT_TRUE(pb->pasteboardItems().empty());
}

TEST_F(PasteboardTest, DeclaredTypesAreFilledByTheOwnerOnDemand)
{
    struct Owner : PasteboardOwner {
        int asked = 0;
        // The owner answers by writing to the pasteboard during the callback, not by returning a
        // value; the read that triggered it then finds the string there.
        void pasteboard_provideDataForType(Pasteboard* pasteboard, const QString& type) override
        {
            ++asked;
            pasteboard->setString_forType(QStringLiteral("late"), type);
        }
    };
    auto owner = std::make_shared<Owner>();
    const long before = pb->changeCount();
    pb->declareTypes_owner({PasteboardType::String}, owner);
    EXPECT_GT(pb->changeCount(), before);
    EXPECT_EQ(owner->asked, 0);
    EXPECT_EQ(pb->stringForType(PasteboardType::String), QString("late"));
    EXPECT_EQ(owner->asked, 1);

    // Without an owner the declared type waits for setString.
    pb->declareTypes_owner({PasteboardType::String}, nullptr);
    // Declaring again drops the earlier "late". The type is listed at once, but reading it gives
    // nullopt, not an empty string, until a value is set.
    EXPECT_EQ(pb->types(), QStringList{PasteboardType::String});
    EXPECT_EQ(pb->stringForType(PasteboardType::String), std::nullopt);
    pb->setString_forType(QStringLiteral("now"), PasteboardType::String);
    EXPECT_EQ(pb->stringForType(PasteboardType::String), QString("now"));
}

TEST_F(PasteboardTest, ContentConvertsBetweenDataStringAndPropertyList)
{
    pb->clearContents();
    // The é takes two bytes in UTF-8, so a Latin-1 conversion would fail the comparison below. The
    // 0x89 that starts the next value cannot begin a UTF-8 sequence, so those bytes would not
    // survive a detour through a string.
    pb->setString_forType(QStringLiteral("héllo"), PasteboardType::String);
    pb->setData_forType(QByteArray("\x89PNG"), PasteboardType::PNG);
    pb->setPropertyList_forType(Array{1, QStringLiteral("two")}, ItemType);
    EXPECT_EQ(pb->dataForType(PasteboardType::String), QString("héllo").toUtf8());
    EXPECT_EQ(pb->dataForType(PasteboardType::PNG), QByteArray("\x89PNG"));
    EXPECT_EQ(pb->propertyListForType(ItemType), Value(Array{1, QStringLiteral("two")}));
    // Property lists travel as bytes and read back as property lists.
    auto bytes = pb->dataForType(ItemType);
    ASSERT_TRUE(bytes);
    // The second pasteboard knows nothing of how the value was set on the first, so the bytes
    // alone must be enough to rebuild the list.
    auto other = Pasteboard::pasteboardWithUniqueName();
    other->clearContents();
    other->setData_forType(*bytes, ItemType);
    EXPECT_EQ(other->propertyListForType(ItemType), Value(Array{1, QStringLiteral("two")}));
    EXPECT_EQ(pb->dataForType(QStringLiteral("public.missing")), std::nullopt);
    EXPECT_EQ(pb->types(), QStringList({PasteboardType::String, PasteboardType::PNG, ItemType}));
}

TEST_F(PasteboardTest, URLReadingHonoursFileURLsOnly)
{
    pb->clearContents();
    pb->writeObjects({PasteboardValue::make(Url::fileURLWithPath(QStringLiteral("/tmp/a.png"))),
                      PasteboardValue::make(*Url::URLWithString(QStringLiteral("https://example.org/x")))});
    EXPECT_EQ(pb->pasteboardItems()[0]->types(), QStringList({PasteboardType::FileURL, PasteboardType::String}));
    EXPECT_EQ(pb->readObjectsForClasses_options({PasteboardValue::urlClass()}).size(), 2u);
    // The option drops the web address, which the same class read without it: two results become
    // one.
    const auto files = pb->readObjectsForClasses_options(
        {PasteboardValue::urlClass()}, Dictionary{{PasteboardReadingOptionKey::URLReadingFileURLsOnly, true}});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<PasteboardValue>(files[0])->value().url()->path(), "/tmp/a.png");
}

TEST_F(PasteboardTest, NamedPasteboardsAreSharedAndDistinct)
{
    EXPECT_EQ(Pasteboard::generalPasteboard(), Pasteboard::pasteboardWithName(Pasteboard::NameGeneral));
    EXPECT_NE(Pasteboard::generalPasteboard(), Pasteboard::pasteboardWithName(Pasteboard::NameDrag));
    EXPECT_NE(Pasteboard::pasteboardWithUniqueName(), Pasteboard::pasteboardWithUniqueName());
}

}  // namespace
