/*
 * Checks how drafts are named, saved and deleted, using real files in the Drafts folder of the
 * documents directory. SetUp removes that folder, so a test starts without drafts and either saves
 * one or makes the folder before placing files by hand. Documents are opened through the shared
 * document controller, which the deletion tests then inspect. Where an alert is expected, its
 * answer must be scripted with the broker before the call that shows it.
 */
#include "documents/KQDraftsController.h"
#include "documents/KQDraftsDocument.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/Alert.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::FileSystem;
using platform::InteractionAnswer;
using platform::InteractionBroker;
using platform::InteractionKind;

namespace {

// An untitled outline whose contents are its name, with the notices its
// queue was given.
class DraftDocument : public platform::Document, public KQDraftsDocument {
public:
    // Inside the brackets, name is the parameter, which hides the member of the same name, so the
    // move takes from the argument.
    explicit DraftDocument(QString name) : name(std::move(name)) {}

    // Handed over raw: a name such as "a/b" reaches the controller with its slash, which has to be
    // replaced before it can be a file name.
    QString fittingNameForOutline() const override { return name; }
    void scheduleBlinkInformation(const QString& text, unsigned kind) override { notices.push_back({text, kind}); }
    // Gives the same bytes for every type and never reports an error, so a save can fail only
    // outside this method.
    std::optional<QByteArray> dataOfType(const QString&, platform::DocumentError*) override { return name.toUtf8(); }
    // Empty, so opening a document in these tests brings up no window.
    void makeWindowControllers() override {}

    QString name;
    std::vector<std::pair<QString, unsigned>> notices;
};

// The helpers work on plain paths and go round the controller under test, so a test can prepare
// the folder and read back results independently of it.
class KQDraftsControllerTest : public ::testing::Test {
protected:
    // The numbers added to names depend on what is already in the folder, so a file left by an
    // earlier test would change the expected names.
    void SetUp() override { QDir(folder()).removeRecursively(); }

    static QString folder() { return FileSystem::documentsDirectory() + QStringLiteral("/Drafts"); }
    static QString inDrafts(const QString& name) { return folder() + QLatin1Char('/') + name; }
    static void putDraft(const QString& fileName)
    {
        // ASSERT_TRUE leaves only this helper. A failed write marks the test as failed, but the
        // calling test runs on.
        ASSERT_TRUE(FileSystem::writeFileAtomically(inDrafts(fileName), "kept"));
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so comparing with a text such as "kept" also
        // fails when the file is gone.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::shared_ptr<DraftDocument> openDocument(const QString& name) const
    {
        auto document = std::make_shared<DraftDocument>(name);
        // The deletion tests look for the document in this controller's list, so it has to be
        // registered here and not just created.
        platform::DocumentController::sharedDocumentController()->addDocument(document);
        return document;
    }
    // The way a menu command asks for a draft.
    std::shared_ptr<DraftDocument> savedDraft(const QString& name) const
    {
        auto document = openDocument(name);
        // The document goes in twice, as the shared document and as its KQDraftsDocument side.
        // Callers look at fileURL right after this: a URL means the draft was saved, none means it
        // was not.
        KQDraftsController::saveDraft(document, *document);
        return document;
    }
};

TEST_F(KQDraftsControllerTest, FolderIsMadeWithItsParentsWhenAskedFor)
{
    // Removes the parent as well, so the call below has to create the documents directory before
    // Drafts.
    QDir(FileSystem::documentsDirectory()).removeRecursively();
    const platform::Url url = KQDraftsController::createDaftsFolderIfNecessary();
    EXPECT_TRUE(FileSystem::isDirectory(folder()));
    // Compared in standardized form, so a different spelling of the same path doesn't fail the
    // test.
    EXPECT_EQ(platform::path::standardized(url.path()), folder());
}

// Numbers start at 2 and the first free one is used: with "Plan A" and "Plan A 2" present the
// result is "Plan A 3". Each forbidden character becomes one space and runs are not merged, so the
// nine between x and y give nine spaces. In the last case neither another extension nor another
// letter case counts as a clash, which needs a file system that tells "plan a" from "Plan A".
TEST_F(KQDraftsControllerTest, FileNameFromTheOutlineNeverMeetsAnExistingEntry)
{
    struct Case {
        const char* fittingName;
        QStringList existing;
        const char* fileName;
    };
    const Case cases[] = {
        {"Plan A", {}, "Plan A.kq2doc"},
        {"Plan A", {"Plan A.kq2doc"}, "Plan A 2.kq2doc"},
        {"Plan A", {"Plan A.kq2doc", "Plan A 2.kq2doc"}, "Plan A 3.kq2doc"},
        {"a/b", {}, "a b.kq2doc"},
        {"a/b", {"a b.kq2doc"}, "a b 2.kq2doc"},
        // The entry the name is tested against is the one written, after
        // the replacement: "a?b" meets "a b".
        {"a?b", {"a b.kq2doc"}, "a b 2.kq2doc"},
        {"x/\\?%*|\"<>y", {}, "x         y.kq2doc"},
        {"Plan A", {"Plan A.kqdoc", "plan a.kq2doc"}, "Plan A.kq2doc"},
    };
    for (const Case& c : cases) {
        // Each case needs an empty folder, or the files of the case before would push its number
        // up.
        QDir(folder()).removeRecursively();
        KQDraftsController::createDaftsFolderIfNecessary();
        for (const QString& name : c.existing)
            putDraft(name);
        // The unique name has no extension yet. Both calls are checked together because it is the
        // finished file name that must be free.
        const QString name = KQDraftsController::getNoteHomeUniqueName(QString::fromUtf8(c.fittingName));
        EXPECT_EQ(KQDraftsController::draftFileName(name), QString::fromUtf8(c.fileName)) << c.fittingName;
    }
}

// The link's target doesn't exist, so a check that follows links would call the name free. The
// entry itself has to count, which gives "Plan A 2".
TEST_F(KQDraftsControllerTest, ADanglingLinkTakesItsName)
{
    KQDraftsController::createDaftsFolderIfNecessary();
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(inDrafts(QStringLiteral("Plan A.kq2doc"))).constData()), 0);
    EXPECT_EQ(KQDraftsController::getNoteHomeUniqueName(QStringLiteral("Plan A")), QStringLiteral("Plan A 2"));
}

// Two limits apply, one in UTF-16 units and one in UTF-8 bytes. With x the first decides, at 199
// units. With 0x6F22, at three bytes each, 79 characters take 237 bytes and an 80th would make
// 240; with the face, at four bytes, 59 take 236 and a 60th would also make 240. After 237 bytes
// the seven of ".kq2doc" bring the file name to 244, which leaves 11 of the 255 for a number.
TEST_F(KQDraftsControllerTest, LongNamesAreCutBeforeTheLimitAtACharacterBoundary)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        QString name;
        QString expected;
    };
    // Lengths are in UTF-16 units, where the face counts as two. After 198 x it would end at unit
    // 200 and is dropped; after 197 it ends at exactly 199 and stays.
    const Case cases[] = {
        {QString(250, QLatin1Char('x')), QString(199, QLatin1Char('x'))},
        {QString(200, QLatin1Char('x')), QString(199, QLatin1Char('x'))},
        {QString(199, QLatin1Char('x')), QString(199, QLatin1Char('x'))},
        // The pair would straddle the cut: it goes whole.
        {QString(198, QLatin1Char('x')) + face + QStringLiteral("tail"), QString(198, QLatin1Char('x'))},
        {QString(197, QLatin1Char('x')) + face + QStringLiteral("tail"), QString(197, QLatin1Char('x')) + face},
        // Three bytes each in the file name: the name stops where the
        // extension and a number still fit the file system's 255 bytes.
        {QString(250, QChar(0x6F22)), QString(79, QChar(0x6F22))},
        {face.repeated(100), face.repeated(59)},
    };
    for (const Case& c : cases) {
        const QString name = KQDraftsController::getNoteHomeUniqueName(c.name);
        EXPECT_EQ(name, c.expected) << c.name.size();
        // Fails if the cut leaves half of a surrogate pair at the end.
        EXPECT_TRUE(name.isValidUtf16());
    }
}

// Takes the same cut through a real save. The 199 units leave out the extension, so the file name
// is 206 characters long.
TEST_F(KQDraftsControllerTest, ATitleOf250CharactersSavesUnder199AndTheExtension)
{
    auto document = savedDraft(QString(250, QLatin1Char('t')));
    ASSERT_TRUE(document->fileURL());
    EXPECT_EQ(document->fileURL()->lastPathComponent(), QString(199, QLatin1Char('t')) + QStringLiteral(".kq2doc"));
}

// The characters take one, three and two bytes in UTF-8. Both titles are cut to the same name, so
// the second save must add " 2" and still fit: for 0x6F22 that is 237 + 2 + 7 = 246 bytes.
TEST_F(KQDraftsControllerTest, ALongTitleInAnyScriptSaves)
{
    for (const QChar c : {QChar(u'x'), QChar(0x6F22), QChar(0x00E9)}) {
        auto first = savedDraft(QString(250, c));
        auto second = savedDraft(QString(250, c));
        ASSERT_TRUE(first->fileURL() && second->fileURL()) << int(c.unicode());
        EXPECT_TRUE(FileSystem::fileExists(second->fileURL()->path()));
        EXPECT_TRUE(second->fileURL()->lastPathComponent().endsWith(QStringLiteral(" 2.kq2doc")));
    }
}

// The order of the saves matters, as each one picks its name from the files already written. The
// checks on the first document show that a save also sets its type, takes the display name from
// the file without its extension, and clears the edited state.
TEST_F(KQDraftsControllerTest, OutlinesOfTheSameTitleSaveSideBySide)
{
    auto first = savedDraft(QStringLiteral("Plan A"));
    auto second = savedDraft(QStringLiteral("Plan A"));
    auto third = savedDraft(QStringLiteral("Plan A"));
    ASSERT_TRUE(first->fileURL() && second->fileURL() && third->fileURL());
    EXPECT_EQ(first->fileURL()->path(), inDrafts(QStringLiteral("Plan A.kq2doc")));
    EXPECT_EQ(second->fileURL()->path(), inDrafts(QStringLiteral("Plan A 2.kq2doc")));
    EXPECT_EQ(third->fileURL()->path(), inDrafts(QStringLiteral("Plan A 3.kq2doc")));
    EXPECT_EQ(first->fileType(), QStringLiteral("com.vantremoor.kq2doc"));
    EXPECT_EQ(first->displayName(), QStringLiteral("Plan A"));
    EXPECT_FALSE(first->isDocumentEdited());
}

// The new document's data is "a/b", so if it overwrote the existing draft the text read back would
// no longer be "kept".
TEST_F(KQDraftsControllerTest, AnExistingDraftIsKept)
{
    KQDraftsController::createDaftsFolderIfNecessary();
    putDraft(QStringLiteral("a b.kq2doc"));
    auto document = savedDraft(QStringLiteral("a/b"));
    ASSERT_TRUE(document->fileURL());
    EXPECT_EQ(document->fileURL()->path(), inDrafts(QStringLiteral("a b 2.kq2doc")));
    EXPECT_EQ(contents(inDrafts(QStringLiteral("a b.kq2doc"))), "kept");
}

// The notice depends on where the document's file lies, in the Drafts folder or elsewhere. The
// test writes neither file, so the choice rests on the URL alone. In both cases the URL must stay
// as it was and no draft may appear under the new name.
TEST_F(KQDraftsControllerTest, ASavedDocumentIsRefusedWithANotice)
{
    KQDraftsController::createDaftsFolderIfNecessary();
    struct Case {
        QString file;
        const char* notice;
    };
    const Case cases[] = {
        {inDrafts(QStringLiteral("Old.kq2doc")), "Outline has already been saved as a Draft"},
        {kqtest::makeTemporaryFolder() + QStringLiteral("/Old.kq2doc"), "Outline has already been saved"},
    };
    for (const Case& c : cases) {
        auto document = openDocument(QStringLiteral("New"));
        document->setFileURL(platform::Url::fileURLWithPath(c.file));
        KQDraftsController::saveDraft(document, *document);
        ASSERT_EQ(document->notices.size(), 1u);
        EXPECT_EQ(document->notices[0].first, QString::fromUtf8(c.notice));
        EXPECT_EQ(document->notices[0].second, 0u);
        EXPECT_EQ(document->fileURL()->path(), c.file);
        EXPECT_FALSE(FileSystem::fileExists(inDrafts(QStringLiteral("New.kq2doc"))));
    }
}

// Calls the second step directly, as if the document had been given a file after saveDraft's own
// check. This step must look at the URL again, or the document would be saved a second time as a
// draft.
TEST_F(KQDraftsControllerTest, ContinuingForADocumentThatGotAFileMeanwhileOnlyLogs)
{
    auto document = openDocument(QStringLiteral("New"));
    const QString elsewhere = kqtest::makeTemporaryFolder() + QStringLiteral("/New.kq2doc");
    document->setFileURL(platform::Url::fileURLWithPath(elsewhere));
    KQDraftsController::continueSaveDraft(document, *document);
    // The log is searched for this exact text, so the wording here and in the controller must
    // change together.
    EXPECT_TRUE(platform::LogCapture::contains(
        QStringLiteral("Attempted to save a document to drafts that has alsready been saved")));
    EXPECT_FALSE(FileSystem::fileExists(inDrafts(QStringLiteral("New.kq2doc"))));
    EXPECT_EQ(document->fileURL()->path(), elsewhere);
}

TEST_F(KQDraftsControllerTest, AFailedSaveIsShownAndLeavesTheOutlineUntitled)
{
    const QString target = inDrafts(QStringLiteral("Plan A.kq2doc"));
    // Only a write to exactly this path fails, so the target must be spelled the way the
    // controller builds it.
    FileSystem::setWriteFailureInjector([&](const QString& p) { return p == target; });
    auto& broker = InteractionBroker::shared();
    // Answers the one alert that reports the failure.
    broker.script(InteractionAnswer::button(0));
    auto document = savedDraft(QStringLiteral("Plan A"));
    EXPECT_FALSE(document->fileURL());
    EXPECT_FALSE(FileSystem::attributesOfItem(target).has_value());
    EXPECT_EQ(broker.countOf(InteractionKind::Alert), 1);
}

// A second draft stays open throughout, to show that only the document whose file matches the URL
// is closed and only that file is moved.
TEST_F(KQDraftsControllerTest, DeletingAnOpenDraftClosesItWithoutAskingAndTrashesTheFile)
{
    auto document = savedDraft(QStringLiteral("Plan A"));
    auto other = savedDraft(QStringLiteral("Plan B"));
    ASSERT_TRUE(document->fileURL());
    // An edited document would normally ask about its changes when it closes. The single alert
    // counted below is the delete question, so the close must have skipped its own.
    document->updateChangeCount(platform::DocumentChangeType::ChangeDone);
    // Copied, because the path is still needed after the document has been closed.
    const platform::Url url = *document->fileURL();

    auto& broker = InteractionBroker::shared();
    broker.script(InteractionAnswer::buttonTitled(QStringLiteral("Delete")));
    KQDraftsController::deleteDraftWithFileURL(url);

    // Asserted before the record is read, as without an alert there might be none to dereference.
    ASSERT_EQ(broker.countOf(InteractionKind::Alert), 1);
    const auto& alert = *broker.lastRecord();
    EXPECT_EQ(alert["messageText"].string(), QStringLiteral("Are you sure you want to move \"Plan A\" to the Trash?"));
    EXPECT_EQ(alert["alertStyle"].intValue(), int(platform::AlertStyle::Warning));
    EXPECT_EQ(alert["buttons"].array().size(), 2);
    EXPECT_EQ(alert["buttons"].array()[0].string(), QStringLiteral("Delete"));
    EXPECT_EQ(alert["buttons"].array()[1].string(), QStringLiteral("Cancel"));

    const auto& open = platform::DocumentController::sharedDocumentController()->documents();
    EXPECT_EQ(std::count(open.begin(), open.end(), document), 0);
    EXPECT_EQ(std::count(open.begin(), open.end(), other), 1);
    EXPECT_FALSE(FileSystem::attributesOfItem(url.path()).has_value());
    EXPECT_TRUE(FileSystem::fileExists(inDrafts(QStringLiteral("Plan B.kq2doc"))));
    // Looks for the file in the Trash too, since its absence from Drafts alone would also fit a
    // permanent deletion.
    const QStringList trashed =
        FileSystem::contentsOfDirectory(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files"));
    EXPECT_TRUE(trashed.contains(QStringLiteral("Plan A.kq2doc"))) << trashed.join(u',').toStdString();
}

// After Cancel both halves of the deletion must be left undone: the document stays in the
// controller's list and its file stays on disk.
TEST_F(KQDraftsControllerTest, CancelChangesNothing)
{
    auto document = savedDraft(QStringLiteral("Plan A"));
    ASSERT_TRUE(document->fileURL());
    InteractionBroker::shared().script(InteractionAnswer::buttonTitled(QStringLiteral("Cancel")));
    KQDraftsController::deleteDraftWithFileURL(*document->fileURL());
    const auto& open = platform::DocumentController::sharedDocumentController()->documents();
    EXPECT_EQ(std::count(open.begin(), open.end(), document), 1);
    EXPECT_TRUE(FileSystem::fileExists(document->fileURL()->path()));
}

// A link gets its own question and a Remove button in place of Delete, since only the entry in
// Drafts goes. The file it points to lies in another folder and must keep its contents.
TEST_F(KQDraftsControllerTest, DeletingALinkRemovesTheLinkOnly)
{
    KQDraftsController::createDaftsFolderIfNecessary();
    const QString target = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("Elsewhere.kq2doc"), "mine");
    const QString link = inDrafts(QStringLiteral("Elsewhere.kq2doc"));
    // symlink takes bytes, so both paths are first converted to the file system's encoding.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

    auto& broker = InteractionBroker::shared();
    broker.script(InteractionAnswer::buttonTitled(QStringLiteral("Remove")));
    KQDraftsController::deleteDraftWithFileURL(platform::Url::fileURLWithPath(link));

    ASSERT_EQ(broker.countOf(InteractionKind::Alert), 1);
    EXPECT_EQ((*broker.lastRecord())["messageText"].string(),
              QStringLiteral("Are you sure you want to remove \"Elsewhere\" from the drafts menu?"));
    EXPECT_EQ((*broker.lastRecord())["buttons"].array()[0].string(), QStringLiteral("Remove"));
    EXPECT_FALSE(FileSystem::attributesOfItem(link).has_value());
    EXPECT_EQ(contents(target), "mine");
}

}  // namespace
