/*
 * Checks the lists of drafts, templates and recent documents, and the stored list of pinned keys
 * that decides which items come first. Cases write real outline files with chosen modification
 * times, put pins straight into the user defaults, then compare the names and order the static
 * getters return. The user defaults are the state shared between the getters and
 * togglePinnedDocumentKey, so a pin stored or toggled in one call shows in the next listing. The
 * later cases cover what a toggle does with stored entries that are malformed or whose file is
 * absent.
 */
#include "tests/shell/home/HomeFixture.h"

#include "platform/core/base/Log.h"
#include "platform/core/runtime/UserDefaults.h"
#include "platform/ui/documents/DocumentController.h"
#include "shell/home/KQDocumentAccessController.h"
#include "shell/home/KQDocumentItem.h"

namespace {

using Access = KQDocumentAccessController;

// Pinned items get a leading star, so a single list comparison checks order, names and pin state
// together.
QStringList namesOf(const std::vector<KQDocumentItemPtr>& items)
{
    QStringList names;
    for (const auto& item : items)
        names << (item->isPinned() ? QStringLiteral("*") : QString()) + item->name();
    return names;
}

// Replaces the whole stored array without going through togglePinnedDocumentKey, so a case can
// choose the stored order and put in keys that name no file.
void storePins(const QStringList& keys)
{
    platform::Array array;
    for (const QString& key : keys)
        array.append(key);
    platform::UserDefaults::standardUserDefaults().setObject(array, Access::PinnedDocumentKeysKey);
}

class KQDocumentAccessControllerTest : public HomeFixture {};

TEST_F(KQDocumentAccessControllerTest, AnEmptyOrNewFolderGivesAnEmptyList)
{
    // SetUp has just removed both folders, so these calls start without a Drafts or Templates
    // folder on disk.
    EXPECT_TRUE(Access::draftsDocumentItems().empty());
    EXPECT_TRUE(Access::templateDocumentItems().empty());
    EXPECT_TRUE(QDir(templatesFolder()).exists()) << "looking the folder up made it";
}

TEST_F(KQDocumentAccessControllerTest, OnlyTheThreeDocumentExtensionsAreListedHiddenFilesIncluded)
{
    const QString folder = draftsFolder();
    writeOutline(folder, "Plan.kq2doc", outline({"a"}), "09:00");
    writeOutline(folder, ".Hidden.kqdoc", outline({"a"}), "08:00");
    writeOutline(folder, "Old.kqoutline", outline({"a"}), "07:00");
    // The extension match is case-sensitive. This file has the newest time, so if it were accepted
    // it would lead the list.
    writeOutline(folder, "Loud.KQ2DOC", outline({"a"}), "10:00");
    kqtest::writeFile(folder, "notes.txt", "plain");
    // The document extension stands in the middle of this directory's name, so a search for it
    // anywhere in the name would wrongly list the entry.
    QDir().mkpath(folder + "/Folder.kq2doc.d");
    // The order follows the times 09:00, 08:00, 07:00. The extension is cut from the name, while
    // the leading dot of a hidden file stays.
    EXPECT_EQ(namesOf(Access::draftsDocumentItems()), (QStringList{"Plan", ".Hidden", "Old"}));
}

TEST_F(KQDocumentAccessControllerTest, FolderListsAreNewestFirstWithPinsInFrontAndTiesByName)
{
    struct Case {
        const char* name;
        QStringList pinned;
        QStringList expected;
    };
    // Pins act as a set here: they move items to the front, but their stored order does not count.
    // In the last case Nine is stored before Eleven, yet Eleven (11:00) comes before Nine (09:00),
    // and the unpinned Ten follows.
    const Case cases[] = {
        {"no pins", {}, {"Eleven", "Ten", "Nine"}},
        {"the oldest pinned", {"Nine"}, {"*Nine", "Eleven", "Ten"}},
        {"two pinned keep the date order", {"Nine", "Eleven"}, {"*Eleven", "*Nine", "Ten"}},
    };
    const QString folder = draftsFolder();
    // The files are written in neither date order nor name order, so the expected lists can't come
    // from the order of creation.
    const QString nine = writeOutline(folder, "Nine.kq2doc", outline({"a"}), "09:00");
    const QString eleven = writeOutline(folder, "Eleven.kq2doc", outline({"a"}), "11:00");
    const QString ten = writeOutline(folder, "Ten.kq2doc", outline({"a"}), "10:00");
    const QMap<QString, QString> paths{{"Nine", nine}, {"Ten", ten}, {"Eleven", eleven}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList keys;
        for (const QString& name : c.pinned)
            keys << keyOf(paths[name]);
        // Each case overwrites the pins of the one before; the first stores an empty array.
        storePins(keys);
        EXPECT_EQ(namesOf(Access::draftsDocumentItems()), c.expected);
    }

    // Files written together have the same time: their names decide, the
    // same way on every showing.
    for (const char* name : {"Cherry.kq2doc", "Apple.kq2doc", "Banana.kq2doc"})
        writeOutline(templatesFolder(), name, outline({"a"}), "12:00");
    EXPECT_EQ(namesOf(Access::templateDocumentItems()), (QStringList{"Apple", "Banana", "Cherry"}));
}

TEST_F(KQDocumentAccessControllerTest, ItemsCarryTheirKeyURLNameAndKind)
{
    const QString path = writeOutline(templatesFolder(), "Weekly Review.kq2doc", outline({"a"}), "09:00");
    const auto items = Access::templateDocumentItems();
    ASSERT_EQ(items.size(), 1u);
    // The key is the file URL in string form, not the plain path, so anything that stores or
    // compares pins has to build it the same way.
    EXPECT_EQ(items[0]->documentKey(), keyOf(path));
    EXPECT_EQ(items[0]->url()->path(), path);
    EXPECT_EQ(items[0]->name(), "Weekly Review");
    EXPECT_EQ(items[0]->type(), KQDocumentItemTypeTemplate);

    const auto draft = writeOutline(draftsFolder(), "Draft.kq2doc", outline({"a"}), "09:00");
    EXPECT_EQ(Access::draftsDocumentItems().at(0)->type(), KQDocumentItemTypeFile);
    // The kind follows from the URL: a file in Templates is a template, one in Drafts a plain
    // file, no URL gives None and a web address gives Other.
    EXPECT_EQ(KQDocumentItem("k", std::nullopt, "n", false).type(), KQDocumentItemTypeNone);
    EXPECT_EQ(KQDocumentItem("k", platform::Url::URLWithString("https://example.org/a"), "a", false).type(),
              KQDocumentItemTypeOther);
}

TEST_F(KQDocumentAccessControllerTest, RecentsKeepTheControllersOrderPinnedOnesInFrontEvenWhenDeleted)
{
    auto controller = std::make_shared<platform::DocumentController>();
    const QString folder = kqtest::makeTemporaryFolder();
    // No modification times are set, because the expected order comes from the order in which the
    // documents are noted.
    const QString a = writeOutline(folder, "A.kq2doc", outline({"a"}));
    const QString b = writeOutline(folder, "B.kq2doc", outline({"a"}));
    const QString c = writeOutline(folder, "C.kq2doc", outline({"a"}));
    const QString d = writeOutline(folder, "D.kq2doc", outline({"a"}));
    for (const QString& path : {a, b, c, d})
        controller->noteNewRecentDocumentURL(platform::Url::fileURLWithPath(path));
    // Opened last first: D, C, B, A. B and D pinned, B first.
    storePins({keyOf(b), keyOf(d)});
    // Removed only after it was noted, so the record of C outlives its file.
    QFile::remove(c);
    // D leads B although B was stored first: the pinned items keep the recents order among
    // themselves, as the unpinned C and A do.
    EXPECT_EQ(namesOf(Access::recentsDocumentItems()), (QStringList{"*D", "*B", "C", "A"}))
        << "a deleted recent document is still listed";
    // Clears the controller state so that these recents don't reach later tests. The check above
    // is an EXPECT, so a mismatch there doesn't skip this line.
    platform::DocumentController::resetForTesting();
}

TEST_F(KQDocumentAccessControllerTest, APinnedRecordOfAnotherTypeReadsAsNothingPinnedAndIsReplacedOnToggle)
{
    const QString path = writeOutline(draftsFolder(), "Plan.kq2doc", outline({"a"}), "09:00");
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("not an array"), Access::PinnedDocumentKeysKey);
    EXPECT_EQ(namesOf(Access::draftsDocumentItems()), QStringList{"Plan"});
    EXPECT_TRUE(Access::togglePinnedDocumentKey(keyOf(path)));
    // Compares the raw stored value, which shows that the string was replaced by an array with
    // just the new key.
    EXPECT_EQ(defaults.objectForKey(Access::PinnedDocumentKeysKey), platform::Value(platform::Array{keyOf(path)}));
    EXPECT_EQ(namesOf(Access::draftsDocumentItems()), QStringList{"*Plan"});

    // Stray entries of another type inside the array pin nothing either.
    defaults.setObject(platform::Array{platform::Value::int32(3), keyOf(path)}, Access::PinnedDocumentKeysKey);
    // The number is skipped on its own; the valid key after it still counts.
    EXPECT_EQ(Access::pinnedDocumentKeys(), QStringList{keyOf(path)});
}

TEST_F(KQDocumentAccessControllerTest, TogglingAPinAnswersTheNewStateAndKeepsPinsOfMissingFiles)
{
    const QString folder = draftsFolder();
    const QString plan = writeOutline(folder, "Plan.kq2doc", outline({"a"}), "09:00");
    const QString other = writeOutline(folder, "Other.kq2doc", outline({"a"}), "10:00");
    // A document on a drive that is not mounted right now.
    const QString unmounted = keyOf("/media/absent-drive/Archive.kq2doc");
    struct Step {
        const char* what;
        QString key;
        bool answer;
        QStringList stored;
    };
    storePins({unmounted, keyOf(plan)});
    // The steps depend on their order, each starting from the list the previous one left. The
    // plan's key is removed from [unmounted, plan], and when pinned again it goes after the other
    // key instead of back to its old place.
    const Step steps[] = {
        {"a key pinned before is unpinned", keyOf(plan), false, {unmounted}},
        {"a new key is appended", keyOf(other), true, {unmounted, keyOf(other)}},
        {"and again pinned at the end", keyOf(plan), true, {unmounted, keyOf(other), keyOf(plan)}},
        {"the missing file's own pin toggles off", unmounted, false, {keyOf(other), keyOf(plan)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(Access::togglePinnedDocumentKey(step.key), step.answer);
        // Checked after every step, since a toggle must leave the other keys and their order
        // alone, including the key whose file can't be found.
        EXPECT_EQ(Access::pinnedDocumentKeys(), step.stored);
    }
    EXPECT_EQ(platform::LogCapture::lines().filter("Cleaned up").size(), 0) << "nothing was cleaned away";
}

TEST_F(KQDocumentAccessControllerTest, KeysThatCanNameNoFileAreCleanedUpOnToggleWithOneLineEach)
{
    const QString plan = writeOutline(draftsFolder(), "Plan.kq2doc", outline({"a"}), "09:00");
    storePins({"not a url", "https://example.org/x", keyOf(plan)});
    // The added x makes a file URL for which no file was written. It can still be pinned, because
    // the cleanup goes by the form of the key and not by whether the file exists.
    EXPECT_TRUE(Access::togglePinnedDocumentKey(keyOf(plan) + "x"));
    // Three keys were stored: two are dropped, the plan's key stays and the toggled one is
    // appended, which leaves two.
    EXPECT_EQ(Access::pinnedDocumentKeys(), (QStringList{keyOf(plan), keyOf(plan) + "x"}));
    for (const char* key : {"not a url", "https://example.org/x"})
        EXPECT_TRUE(platform::LogCapture::contains(
            QStringLiteral("Info: Cleaned up pinned document %1, because it is no longer accessible.").arg(key)));
}

}  // namespace
