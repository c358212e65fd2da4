/*
 * Opens real files through the document controller and checks what reaches the outline editor and
 * what a save puts back on disk. The base fixture installs the outline editor, open() takes the
 * document out of the controller's completion handler, and the tests get to the rows by casting
 * the document's editor to its adapter. A round trip closes the document and reads the file with a
 * fresh one, so the result comes from disk and not from memory. Themes, removed titles, reverting
 * and zooming run through the same document and adapter pair.
 */
#include "documents/KQDocument.h"
#include "tests/documents/KQDocumentTestFixture.h"
#include "documents/KQDocumentEditorAdapter.h"
#include "documents/KQFileWriter.h"
#include "editor/KQEditorViewController.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQThemesRepository.h"
#include "items/KQItemViewController.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/documents/DocumentController.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Builds one outline row as a document file stores it. The layer is the nesting depth counted from
// 0, so "socks" with layer 1 after "pack" with layer 0 is a child of "pack".
Value item(const char* text, int layer)
{
    return Value(Dictionary{{QStringLiteral("itemText"), Value(QString::fromUtf8(text))},
                            {QStringLiteral("layer"), Value::int32(layer)}});
}

class KQDocumentEditorAdapterTest : public KQDocumentTestFixture<platform::DocumentController> {
protected:
    void SetUp() override
    {
        KQDocumentTestFixture::SetUp();
        useOutlineEditor({});
    }

    // The result is filled in by the completion handler through a reference to a local variable,
    // so this counts on the handler running before the call returns. It is null when opening fails
    // or yields a document of another class, which is why the tests assert it first.
    std::shared_ptr<KQDocument> open(const QString& path)
    {
        std::shared_ptr<KQDocument> opened;
        controller->openDocumentWithContentsOfURL(
            platform::Url::fileURLWithPath(path), true,
            [&](const platform::DocumentPtr& d, bool, const std::optional<platform::DocumentError>&) {
                opened = std::dynamic_pointer_cast<KQDocument>(d);
            });
        return opened;
    }
    // Lists the rows from top to bottom without their layers, so a child simply follows its
    // parent. The cast is used unchecked: the document must have been made with the outline
    // editor.
    static QStringList texts(const std::shared_ptr<KQDocument>& document)
    {
        auto adapter = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor());
        QStringList result;
        for (const auto& i : adapter->editorViewController()->outlineList())
            result << i->getItemString();
        return result;
    }
    // Saves the document to its file, closes it and reads the file back.
    static std::optional<Dictionary> saveCloseAndRead(const std::shared_ptr<KQDocument>& document)
    {
        // Starts as false, so a save whose handler does not run counts as failed.
        bool saved = false;
        // Copied before the document is closed, because the reader needs it afterwards. The
        // document must already have a file; an untitled one has no URL to dereference.
        const platform::Url url = *document->fileURL();
        document->saveToURL(url, KQDocument::Kq2docType, platform::SaveOperationType::Save,
                            [&](const std::optional<platform::DocumentError>& error) { saved = !error; });
        document->close();
        KQDocument reader;
        platform::DocumentError error;
        // A failed save and a failed read both give an empty result. After a failed save the old
        // file is not read at all, so its contents cannot pass for the saved ones.
        if (!saved || !reader.readFromURL(url, KQDocument::Kq2docType, &error))
            return std::nullopt;
        return *reader.dataToLoad();
    }
};

TEST_F(KQDocumentEditorAdapterTest, AnOpenedFileShowsItsItemsAndSavesThemBackWithWhatTheEditorDoesNotHold)
{
    // The title and the rows go through the editor. The statistics and the export attributes have
    // to be carried past it by the document.
    const Dictionary stored{{QStringLiteral("title"), Value(QStringLiteral("Trip"))},
                            {QStringLiteral("outlineContent"), Value(Array{item("pack", 0), item("socks", 1)})},
                            {QStringLiteral("quickStats"), Value(Array{Value("words")})},
                            {QStringLiteral("quickStatsData"), Value(Dictionary{{"time", Value::int32(42)}})},
                            {QStringLiteral("opmlExportAttributes"),
                             Value(Dictionary{{"path", Value("/tmp/trip.opml")}, {"noteOption", Value::int8(1)}})}};
    const QString folder = kqtest::makeTemporaryFolder();
    const QString path = kqtest::writeFile(folder, QStringLiteral("trip.kq2doc"),
                                           KQFileWriter::kq2docDataForDict(stored, std::nullopt).value());
    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(texts(document), QStringList({"pack", "socks"}));
    EXPECT_EQ(document->opmlExportPath(), QStringLiteral("/tmp/trip.opml"));
    EXPECT_EQ(document->lastNoteOption(), 1);

    const std::optional<Dictionary> saved = saveCloseAndRead(document);
    ASSERT_TRUE(saved);
    const Dictionary& dict = *saved;
    // Compared with the document's own key count and not with the five keys stored above: a save
    // writes its full set of keys, whatever the opened file had.
    EXPECT_EQ(dict.count(), KQDocument::DocumentDictionaryKeyCount);
    EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QStringLiteral("Trip"));
    EXPECT_EQ(dict.value(QStringLiteral("quickStatsData"))["time"].intValue(), 42);
    const Array& content = dict.value(QStringLiteral("outlineContent")).array();
    // Asserted, because the checks below index the second row.
    ASSERT_EQ(content.size(), 2);
    EXPECT_EQ(content.at(1)["itemText"].string(), QStringLiteral("socks"));
    EXPECT_EQ(content.at(1)["layer"].intValue(), 1);
    EXPECT_EQ(dict.value(QStringLiteral("opmlExportAttributes"))["path"].string(), QStringLiteral("/tmp/trip.opml"));
}

TEST_F(KQDocumentEditorAdapterTest, AnImportedOPMLFileOpensInTheEditorUntitledAndChanged)
{
    const QString path =
        kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("list.opml"),
                          QByteArray("<opml version=\"1.0\"><body><outline text=\"a\"><outline text=\"b\"/>"
                                     "</outline></body></opml>"));
    auto document = open(path);
    ASSERT_TRUE(document);
    // The nested element comes out as a row of its own straight after its parent: "b" inside "a"
    // gives a, b.
    EXPECT_EQ(texts(document), QStringList({"a", "b"}));
    // Without a file URL the imported list is not taken for the document's own file, and the
    // edited mark tells that the outline has not been saved as a document yet.
    EXPECT_FALSE(document->fileURL().has_value());
    EXPECT_TRUE(document->isDocumentEdited());
}

// The desktop's look reaches the outline through the document: the theme
// the preferences name for that look, applied as the look flips, and the
// look of the moment for a document opened later.
TEST_F(KQDocumentEditorAdapterTest, TheDefaultThemeOfTheDesktopsLookReachesTheEditor)
{
    // Each look gets a different theme, so picking the wrong preference cannot pass. The
    // preferences are written out before the document opens, since it is not handed this
    // controller and has to find them itself.
    KQAppPrefsController prefs;
    prefs.setPrefString(QStringLiteral("Solar"), QStringLiteral("default theme dark"));
    prefs.setPrefString(QStringLiteral("Air"), QStringLiteral("default theme light"));
    prefs.writePrefsToDisk();
    const QString folder = kqtest::makeTemporaryFolder();
    const QByteArray data = KQFileWriter::kq2docDataForDict(
        Dictionary{{QStringLiteral("outlineContent"), Value(Array{item("one", 0), item("two", 0)})}}, std::nullopt).value();
    auto document = open(kqtest::writeFile(folder, QStringLiteral("a.kq2doc"), data));
    ASSERT_TRUE(document);
    auto editor = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor())->editorViewController();
    // No look has been set up to here, and the theme for the light one is expected.
    EXPECT_EQ(editor->currentThemeDict(), *KQThemesRepository::themeNamed(QStringLiteral("Air")));

    using platform::Appearance;
    struct Step {
        const char* appearance;
        const char* theme;
        KQThemeKind kind;
    };
    // Dark and light alternate, beginning with dark because the document starts out light. Each
    // step therefore has to change the theme; two dark steps in a row would let the second pass
    // without doing anything. The vibrant names must be sorted into dark and light just like the
    // plain ones.
    const Step steps[] = {{"NSAppearanceNameVibrantDark", "Solar", KQThemeKindDark},
                          {"NSAppearanceNameVibrantLight", "Air", KQThemeKindLight},
                          {"NSAppearanceNameDarkAqua", "Solar", KQThemeKindDark},
                          {"NSAppearanceNameAqua", "Air", KQThemeKindLight}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.appearance);
        document->setDefaultThemeForAppearance(Appearance::appearanceNamed(QString::fromLatin1(step.appearance)));
        EXPECT_EQ(editor->currentThemeDict(), *KQThemesRepository::themeNamed(QString::fromLatin1(step.theme)));
        EXPECT_EQ(editor->currentTheme(), step.kind);
        // A row keeps a theme kind of its own, so the second row is asked separately from the
        // editor.
        EXPECT_EQ(editor->itemAtIndex(1)->currentTheme(), step.kind) << "the rows follow";
        EXPECT_EQ(document->editor()->currentTheme(), quint32(step.kind)) << "what a save stores";
    }

    // A document opened while the desktop is dark starts out dark.
    Appearance::setSystemAppearance(Appearance::appearanceNamed(Appearance::NameDarkAqua));
    auto later = open(kqtest::writeFile(folder, QStringLiteral("b.kq2doc"), data));
    ASSERT_TRUE(later);
    // This document gets no call with an appearance: it has to take the theme from the system's
    // look while it opens.
    auto laterEditor = std::dynamic_pointer_cast<KQDocumentEditorAdapter>(later->editor())->editorViewController();
    EXPECT_EQ(laterEditor->currentThemeDict(), *KQThemesRepository::themeNamed(QStringLiteral("Solar")));
}

// A title the user removed is gone from the file too, and reverting reads
// the file again without the undo steps of what was thrown away.
class KQDocumentEditorTitleTest : public KQDocumentEditorAdapterTest {
protected:
    // Only writes the file. The tests open it themselves, which lets them open it a second time or
    // revert to it.
    void SetUp() override
    {
        KQDocumentEditorAdapterTest::SetUp();
        const Dictionary stored{{QStringLiteral("title"), Value(QStringLiteral("Trip"))},
                                {QStringLiteral("outlineContent"), Value(Array{item("pack", 0), item("go", 0)})}};
        path = kqtest::writeFile(kqtest::makeTemporaryFolder(), QStringLiteral("trip.kq2doc"),
                                 KQFileWriter::kq2docDataForDict(stored, std::nullopt).value());
    }
    static std::shared_ptr<KQEditorViewController> editorOf(const std::shared_ptr<KQDocument>& document)
    {
        return std::dynamic_pointer_cast<KQDocumentEditorAdapter>(document->editor())->editorViewController();
    }
    // Runs an edit as an event of the main run loop, the way a user's action arrives, and not
    // straight from the test body. The undo test asks for its undo step right after such an event.
    static void event(const std::function<void()>& fn) { platform::RunLoop::main().dispatchEvent(fn); }

    QString path;
};

TEST_F(KQDocumentEditorTitleTest, ARemovedTitleIsNotSavedAndDoesNotComeBack)
{
    auto document = open(path);
    ASSERT_TRUE(document);
    auto editor = editorOf(document);
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Trip"));
    event([&] { editor->removeTitle(); });
    const std::optional<Dictionary> saved = saveCloseAndRead(document);
    ASSERT_TRUE(saved);
    const Dictionary& dict = *saved;
    // A missing key and an empty string both pass here.
    EXPECT_EQ(dict.value(QStringLiteral("title")).string(), QString());
    // The title has a styled form under a second key. It may be absent or empty, but it must not
    // still hold the removed text.
    const auto* styled = dict.value(QStringLiteral("titleAttributed")).as<platform::AttributedString>();
    EXPECT_TRUE(!styled || styled->string().isEmpty());

    auto reopened = open(path);
    ASSERT_TRUE(reopened);
    // The title is hidden and not just blank, while the rows of the same file are unharmed.
    EXPECT_FALSE(editorOf(reopened)->titleIsShown());
    EXPECT_EQ(texts(reopened), QStringList({"pack", "go"}));
}

TEST_F(KQDocumentEditorTitleTest, RevertingReloadsTheFileAndForgetsTheUndoSteps)
{
    auto document = open(path);
    ASSERT_TRUE(document);
    auto editor = editorOf(document);
    event([&] { editor->removeTitle(); });
    // Makes sure there is a step to forget; otherwise the last check would hold even if reverting
    // left the undo manager alone.
    ASSERT_TRUE(editor->docWindow()->undoManager()->canUndo());
    platform::DocumentError error;
    ASSERT_TRUE(document->revertToContentsOfURL(*document->fileURL(), KQDocument::Kq2docType, &error));
    // The removal was not saved, so the file still has the title. The editor fetched before the
    // revert is asked again, so the revert has to refill that one.
    EXPECT_EQ(editor->getTitle(), QStringLiteral("Trip"));
    EXPECT_EQ(texts(document), QStringList({"pack", "go"}));
    EXPECT_FALSE(editor->docWindow()->undoManager()->canUndo());
}

TEST_F(KQDocumentEditorTitleTest, TheZoomCommandsStepTheEditorsTextByOnePoint)
{
    auto document = open(path);
    ASSERT_TRUE(document);
    auto editor = editorOf(document);
    // Text of 14 points enlarged by 14 steps of one point is 28 points, a factor of 2.0.
    for (int i = 0; i < 14; ++i)
        document->pushTextZoomBigger(nullptr);
    EXPECT_FLOAT_EQ(editor->textSizeZoomfactor(), 2.0f);
    // Fourteen steps lead back to 1.0. The other six must change nothing, which shows that zooming
    // out stops at the normal size.
    for (int i = 0; i < 20; ++i)
        document->pushTextZoomSmaller(nullptr);
    EXPECT_FLOAT_EQ(editor->textSizeZoomfactor(), 1.0f);
}

}  // namespace
