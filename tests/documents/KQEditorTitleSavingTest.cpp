/*
 * Takes a stored outline through opening, editing, saving and reverting, and looks at both the
 * editor and the file afterwards. SetUp registers document types whose factory attaches an editor
 * maker, and writes one small outline to a temporary path that the tests share. Each test opens
 * that path through the controller and edits inside a run loop event. It then checks that a
 * removed title stays away after a save, or that a revert restores the file's content and empties
 * the undo stack.
 */
#include "documents/KQDocument.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQFileWriter.h"
#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/documents/DocumentController.h"
#include "tests/documents/KQDocumentTestFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Documents opened from files, with their editors, saved and opened again.
class KQEditorTitleSavingTest : public KQDocumentTestFixture<platform::DocumentController> {
protected:
    void SetUp() override
    {
        KQDocumentTestFixture::SetUp();
        std::vector<platform::DocumentType> types = KQDocument::documentTypes();
        for (auto& type : types)
            type.documentClass = [] {
                // editorOf casts the document's editor to KQDocumentEditorAdapter, so the maker
                // set here has to produce that type.
                auto document = std::make_shared<KQDocument>();
                document->setEditorMaker(KQDocumentEditorAdapter::maker({}));
                return document;
            };
        controller->setDocumentTypes(types);
        const Dictionary stored{
            {QStringLiteral("title"), Value(QStringLiteral("Trip"))},
            {QStringLiteral("outlineContent"),
             Value(Array{Value(Dictionary{{QStringLiteral("itemText"), Value(QStringLiteral("pack"))}}),
                         Value(Dictionary{{QStringLiteral("itemText"), Value(QStringLiteral("go"))}})})}};
        path = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("trip.kq2doc"),
                                 KQFileWriter::kq2docDataForDict(stored, std::nullopt).value());
    }

    std::shared_ptr<KQDocument> open()
    {
        // The callback fills this local by reference, so it has to run before open returns. A
        // failed opening or a document of another class leaves it null, which callers must check.
        std::shared_ptr<KQDocument> opened;
        controller->openDocumentWithContentsOfURL(
            platform::Url::fileURLWithPath(path), true,
            [&](const platform::DocumentPtr& d, bool, const std::optional<platform::DocumentError>&) {
                opened = std::dynamic_pointer_cast<KQDocument>(d);
            });
        return opened;
    }
    static std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& document)
    {
        return std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor())->editorViewController();
    }
    static void save(const std::shared_ptr<KQDocument>& document)
    {
        // Starting from false makes a callback that is not called count as a failed save. The
        // assertion leaves only this helper; the calling test goes on.
        bool saved = false;
        document->saveToURL(*document->fileURL(), KQDocument::Kq2docType, platform::SaveOperationType::Save,
                            [&](const std::optional<platform::DocumentError>& error) { saved = !error; });
        ASSERT_TRUE(saved);
    }
    static void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }

    QString path;
};

TEST_F(KQEditorTitleSavingTest, ARemovedTitleIsNotSavedAndDoesNotComeBack)
{
    auto document = open();
    ASSERT_TRUE(document);
    auto editor = editorOf(document);
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Trip"));
    event([&] { editor->removeTitle(); });
    save(document);
    document->close();

    // A bare document without controller or editor reads the file, so the checks below see the
    // stored dictionary and not what an editor made of it.
    KQDocument reader;
    platform::DocumentError error;
    ASSERT_TRUE(reader.readFromURL(platform::Url::fileURLWithPath(path), KQDocument::Kq2docType, &error));
    const Dictionary& dict = *reader.dataToLoad();
    EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QString());
    // The styled title may be absent or empty; either counts as removed.
    const auto* styled = dict.value(QStringLiteral("titleAttributed")).as<platform::AttributedString>();
    EXPECT_TRUE(!styled || styled->string().isEmpty());

    auto reopened = open();
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(editorOf(reopened)->titleIsShown());
    EXPECT_EQ(editorOf(reopened)->getTitle(), QString());
}

TEST_F(KQEditorTitleSavingTest, RevertingReloadsTheFileAndForgetsTheUndoSteps)
{
    auto document = open();
    ASSERT_TRUE(document);
    auto editor = editorOf(document);
    event([&] { editor->removeTitle(); });
    // Without a recorded step here, the last check of canUndo would prove nothing.
    ASSERT_TRUE(editor->docWindow()->undoManager()->canUndo());
    platform::DocumentError error;
    ASSERT_TRUE(document->revertToContentsOfURL(*document->fileURL(), KQDocument::Kq2docType, &error));
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Trip"));
    EXPECT_EQ(editor->getItemCount(), 2);
    EXPECT_FALSE(editor->docWindow()->undoManager()->canUndo());
}

}  // namespace
