/*
 * Runs the editor's commands for splitting an item, for notes and for attached images, and checks
 * what they do to the outline, the focus and the undo stack. Commands are run inside event(), and
 * what is registered in one event is taken back by one undoStep(). Tests clear the undo stack
 * after their preparations, so that canUndo() and the action names speak only of the command under
 * test. Refused input is recognised by an unchanged item, an empty undo stack and, for images, the
 * captured log lines.
 */
#include "tests/editor/EditorCommandsFixture.h"
#include "tests/items/TestImageData.h"

#include "editor/KQEditorObjectReference.h"
#include "foundation/KQAppPrefsController.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Url.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/core/text/AttributedString.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/panels/OpenPanel.h"

#include <QTemporaryDir>

using platform::LogCapture;
using platform::Range;
using platform::Url;
using ImageViewPtr = std::shared_ptr<KQInlineImageView>;

namespace {

// Starts each test with three top-level items. Most of the work is done on "Hello World" at index
// 1, so that a neighbour on either side shows when a command hits the wrong place.
class KQEditorSplitNoteImageTest : public EditorCommandsFixture {
protected:
    void SetUp() override
    {
        EditorCommandsFixture::SetUp();
        items = fillActive({{"A", 0}, {"Hello World", 0}, {"C", 0}});
    }
    static void setNormalize(bool on)
    {
        // The setting lives in a shared controller and is written to disk, so it lasts beyond the
        // test that made it. Tests whose result depends on it set it themselves, also when they
        // want it off.
        auto prefs = KQAppPrefsController::sharedController();
        prefs->setPrefBool(on, QStringLiteral("editorNormalizeStrings"));
        prefs->writePrefsToDisk();
    }
    // The item active, its text focused and the selection set.
    void focus(const ItemPtr& item, Range selection)
    {
        // The order matters: the item is activated, then its text gets the focus, and the
        // selection is set last so that neither step before can change it.
        editor->setActiveItem(item);
        window->makeFirstResponder(item->textView());
        item->textView()->setSelectedRange(selection);
    }
    // Attaches at the end and returns the last view, which is the new one if the data was
    // accepted. For refused data it returns null only when the item had no image before; otherwise
    // it would be the view of an earlier one.
    ImageViewPtr attach(const ItemPtr& item, const QByteArray& data, float scale = 1.0f)
    {
        event([&] {
            // No position means at the end, and the null pointer means that there is no existing
            // view to use again.
            editor->addImageData_withType_scaling_toItem_atPosition_reuseImageView(data, QStringLiteral("png"), scale,
                                                                                  item, std::nullopt, nullptr);
        });
        return item->attachedImageViews().empty() ? nullptr : item->attachedImageViews().back();
    }
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        // A check that ends the function cannot be used in one that returns a value, so a failed
        // write is only recorded and the path is returned all the same.
        EXPECT_TRUE(platform::FileSystem::writeFileAtomically(path, data));
        return path;
    }

    std::vector<ItemPtr> items;
    // The directory and the files written into it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    // Three pictures with different bytes, so the order of an item's images can be read from its
    // data.
    const QByteArray red = pngImageData(3, 3, Qt::red);
    const QByteArray green = pngImageData(4, 2, Qt::green);
    const QByteArray blue = pngImageData(2, 5, Qt::blue);
};

// ---- split ----

// The text after the selection moves into a new item after the active one;
// the selection itself stays in the first. One undo step takes it all back.
TEST_F(KQEditorSplitNoteImageTest, SplittingMovesTheTextAfterTheSelection)
{
    struct Case {
        const char* name;
        // Start and length. A length of 0 is a plain cursor.
        Range selection;
        bool normalize;
        const char* first;
        const char* second;
    };
    // {2, 5} covers "llo W" and ends at 7, so the first item keeps "Hello W" and "orld" moves on.
    // With the cursor at 5 the second part is " World", and normalizing takes its leading space
    // off. At either end of the text one of the two items is empty, but there are still two.
    for (const Case& c : {Case{"cursor in the middle", {5, 0}, false, "Hello", " World"},
                          Case{"cursor in the middle, normalized", {5, 0}, true, "Hello", "World"},
                          Case{"selection stays", {2, 5}, false, "Hello W", "orld"},
                          Case{"cursor at the end", {11, 0}, true, "Hello World", ""},
                          Case{"cursor at the start", {0, 0}, false, "", "Hello World"}}) {
        SCOPED_TRACE(c.name);
        setNormalize(c.normalize);
        items = fillActive({{"A", 0}, {"Hello World", 0}, {"C", 0}});
        // Clears what the fill may have registered, so the single undo step below meets the split.
        undo().removeAllActions();
        focus(items[1], c.selection);
        event([&] { editor->splitActiveItemAtCursor(); });
        EXPECT_EQ(outline(), (QStringList{"A:0", QString::fromUtf8(c.first) + ":0", QString::fromUtf8(c.second) + ":0",
                                          "C:0"}));
        // The new item becomes the active one, so typing goes on in the text that was split off.
        EXPECT_EQ(editor->activeItem(), editor->itemAtIndex(2));
        // The rows on screen are compared with the outline as well, since a split could update one
        // and not the other.
        EXPECT_EQ(rowTexts(), displayTexts());
        undoStep();
        EXPECT_EQ(outline(), (QStringList{"A:0", "Hello World:0", "C:0"}));
    }
}

TEST_F(KQEditorSplitNoteImageTest, SplittingAFoldedItemPutsTheNewItemAfterItsGroup)
{
    items = fillActive({{"G", 0}, {"H", 1}, {"J", 0}});
    // H is hidden under G from here on. In the expected outline, [f] marks a folded item and (h) a
    // hidden one.
    foldDirectly(items[0]);
    setNormalize(false);
    // The cursor is behind the only letter, so the new item is empty. It comes after the hidden H:
    // directly below G it would cut H off from its parent.
    focus(items[0], {1, 0});
    event([&] { editor->splitActiveItemAtCursor(); });
    EXPECT_EQ(outline(), (QStringList{"G:0[f]", "H:1(h)", ":0", "J:0"}));
}

// When no new item comes to take the split-off text (the active item was
// taken out of the outline behind the editor's back), the text stays where
// it was instead of vanishing.
TEST_F(KQEditorSplitNoteImageTest, ASplitWithoutANewItemLosesNoText)
{
    setNormalize(false);
    focus(items[1], {5, 0});
    // The item leaves the outline but stays active, and its text keeps the focus. The split thus
    // gets past its first conditions and finds no place for a new item.
    editor->beginEditingOutlineOrder();
    editor->removeItemFromOutlineAtIndex(1);
    editor->endEditingOutlineOrder();
    event([&] { editor->splitActiveItemAtCursor(); });
    // Read through the fixture's own pointer, as the outline no longer holds the item.
    EXPECT_EQ(items[1]->getItemString(), QStringLiteral("Hello World"));
    EXPECT_EQ(outline(), (QStringList{"A:0", "C:0"}));
}

// Only the item's own text is split: not a note being edited, and not
// without the focus or an active item.
TEST_F(KQEditorSplitNoteImageTest, SplittingNeedsTheItemTextFocused)
{
    items[1]->setNote(QStringLiteral("note"));
    editor->setActiveItem(items[1]);
    // The three cases share one outline, since none of them should change it. The one that
    // deactivates the item has to come last, because nothing activates it again.
    for (const char* focused : {"note", "nothing", "no active item"}) {
        SCOPED_TRACE(focused);
        const QString which = QString::fromUtf8(focused);
        if (which == QStringLiteral("note"))
            window->makeFirstResponder(items[1]->notesTextView());
        else
            window->makeFirstResponder(nullptr);
        if (which == QStringLiteral("no active item"))
            editor->deactivateActiveItem();
        event([&] { editor->splitActiveItemAtCursor(); });
        EXPECT_EQ(outline(), (QStringList{"A:0", "Hello World:0", "C:0"}));
        // Setting the note directly on the item registered nothing, so an entry here could only
        // come from a split.
        EXPECT_FALSE(undo().canUndo());
    }
}

// ---- notes ----

TEST_F(KQEditorSplitNoteImageTest, AddingANoteIsUndoableOnlyWhenItIsNew)
{
    event([&] { editor->addNoteToItem(items[1]); });
    ASSERT_TRUE(items[1]->hasNote());
    EXPECT_EQ(window->firstResponder(), std::static_pointer_cast<platform::Responder>(items[1]->notesTextView()));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Add Note"));
    // Undoing runs the removal, which registers its own counterpart under its own name. The redo
    // is therefore called "Remove Note", although it brings the note back.
    undoStep();
    EXPECT_FALSE(items[1]->hasNote());
    EXPECT_EQ(undo().redoActionName(), QStringLiteral("Remove Note"));
    redoStep();
    EXPECT_TRUE(items[1]->hasNote());

    // A note that is there already only gets the cursor. (An empty note
    // goes away when it loses the focus, so this one has text.)
    items[1]->setNote(QStringLiteral("kept"));
    undo().removeAllActions();
    // Moves the focus out of the note, so finding it there again is the work of the command. The
    // note has to survive this, hence the check that follows.
    window->makeFirstResponder(items[1]->textView());
    ASSERT_TRUE(items[1]->hasNote());
    event([&] { editor->addNoteToItem(items[1]); });
    EXPECT_EQ(window->firstResponder(), std::static_pointer_cast<platform::Responder>(items[1]->notesTextView()));
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQEditorSplitNoteImageTest, TheActiveItemGetsTheNoteOrNothingDoes)
{
    // The last item is made active so that a command falling back to the first one would be
    // noticed.
    editor->setActiveItem(items[2]);
    event([&] { editor->addNoteToActiveItem(); });
    EXPECT_TRUE(items[2]->hasNote());
    editor->deactivateActiveItem();
    // The note just added to C has left an undo entry, which would hide whether the second call
    // registers anything.
    undo().removeAllActions();
    event([&] { editor->addNoteToActiveItem(); });
    EXPECT_FALSE(items[0]->hasNote());
    EXPECT_FALSE(undo().canUndo());
}

// Removing a note hands the focus back to the item's text; undoing brings
// the note back with its text.
TEST_F(KQEditorSplitNoteImageTest, RemovingANoteAndUndoingBringsItsTextBack)
{
    items[1]->setNote(QStringLiteral("remember this"));
    // The focus starts inside the note, the view that is about to go away. Only then does its
    // return to the item's text mean something.
    window->makeFirstResponder(items[1]->notesTextView());
    event([&] { editor->removeNoteFromItem(items[1]); });
    EXPECT_FALSE(items[1]->hasNote());
    EXPECT_EQ(window->firstResponder(), std::static_pointer_cast<platform::Responder>(items[1]->textView()));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Note"));
    undoStep();
    ASSERT_TRUE(items[1]->hasNote());
    // The entry has to carry the text as well. An undo that only added a note again would leave it
    // empty.
    EXPECT_EQ(items[1]->getNoteString(), QStringLiteral("remember this"));
    redoStep();
    EXPECT_FALSE(items[1]->hasNote());
}

// Removing a note that is not there registers nothing: undoing it would
// make an empty note out of nothing.
TEST_F(KQEditorSplitNoteImageTest, RemovingAMissingNoteRegistersNothing)
{
    event([&] { editor->removeNoteFromItem(items[1]); });
    EXPECT_FALSE(undo().canUndo());
    EXPECT_FALSE(items[1]->hasNote());
}

TEST_F(KQEditorSplitNoteImageTest, TheStringCommandsSetACopyOfTheText)
{
    // Both commands take their arguments from one dictionary: the item, wrapped as an object
    // reference, under "item" and the text under "string". Using it for both shows that the first
    // command leaves it usable for the second.
    platform::Dictionary dict;
    dict.set(QStringLiteral("item"), KQEditorObjectReference::value(items[0]));
    dict.set(QStringLiteral("string"), QStringLiteral("new text"));
    editor->setItemStringByData(dict);
    editor->setNotesStringByData(dict);
    EXPECT_EQ(items[0]->getItemString(), QStringLiteral("new text"));
    EXPECT_EQ(items[0]->getNoteString(), QStringLiteral("new text"));
}

// ---- images ----

TEST_F(KQEditorSplitNoteImageTest, AddingAnImageIsUndoneAndRedoneWithTheSameView)
{
    const ImageViewPtr view = attach(items[1], red, 0.5f);
    ASSERT_TRUE(view);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Add Image"));
    undoStep();
    EXPECT_FALSE(items[1]->hasAttachedImages());
    EXPECT_EQ(undo().redoActionName(), QStringLiteral("Remove Image"));
    // The scale of 0.5 and the very same view object have to come back, not just equal image data.
    // Code that still holds the view can go on using it.
    redoStep();
    EXPECT_EQ(items[1]->getAttachedImagesData(), std::vector<QByteArray>{red});
    EXPECT_EQ(items[1]->getAttachedImagesScales(), std::vector<float>{0.5f});
    EXPECT_EQ(items[1]->attachedImageViews(), std::vector<ImageViewPtr>{view});
}

TEST_F(KQEditorSplitNoteImageTest, DataThatIsNoImageIsRefused)
{
    // The helper's result is not needed: no view is attached, so it is null.
    attach(items[1], QByteArray("no image at all"));
    EXPECT_FALSE(items[1]->hasAttachedImages());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(LogCapture::lines(), QStringList{"Error! Data passed is no valid image"});
}

// Undoing a removal puts the image back where it was, with its scale and view.
TEST_F(KQEditorSplitNoteImageTest, UndoingARemovalRestoresPositionScaleAndView)
{
    attach(items[1], red, 1.0f);
    // The image in the middle has a scale of its own. One put back at the end or with the default
    // scale would fail the checks after the undo.
    const ImageViewPtr middle = attach(items[1], green, 0.25f);
    attach(items[1], blue, 1.0f);
    // Three attachments were registered. Without this, the later check for an empty stack would
    // say nothing about the removal.
    undo().removeAllActions();

    event([&] { editor->removeAttachedImageWithView_fromItem(middle, items[1]); });
    EXPECT_EQ(items[1]->getAttachedImagesData(), (std::vector<QByteArray>{red, blue}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Image"));
    undoStep();
    EXPECT_EQ(items[1]->getAttachedImagesData(), (std::vector<QByteArray>{red, green, blue}));
    EXPECT_EQ(items[1]->getAttachedImagesScales(), (std::vector<float>{1.0f, 0.25f, 1.0f}));
    // Compares pointers at index 1: the removed view itself returns to its place and no new one is
    // made from the data.
    EXPECT_EQ(items[1]->attachedImageViews()[1], middle);
    redoStep();
    EXPECT_EQ(items[1]->getAttachedImagesData(), (std::vector<QByteArray>{red, blue}));

    // A view that is not the item's is not removed, and nothing is registered.
    undo().removeAllActions();
    // After the redo the view belongs to no item, and C never had an image, so there is nothing to
    // find and nothing to undo.
    event([&] { editor->removeAttachedImageWithView_fromItem(middle, items[2]); });
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(KQEditorSplitNoteImageTest, RescalingIsUndoneToTheFormerScale)
{
    const ImageViewPtr view = attach(items[1], red, 1.0f);
    undo().removeAllActions();
    // The former scale of 1.0 has to be read before the new one is set, as it is the value that
    // undo goes back to.
    event([&] { editor->changeScaleOfAttachedImageWithView_ofItem_to(view, items[1], 0.3f); });
    EXPECT_EQ(items[1]->getAttachedImagesScaleForImageView(view), 0.3f);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Scale Image"));
    undoStep();
    EXPECT_EQ(items[1]->getAttachedImagesScaleForImageView(view), 1.0f);
    redoStep();
    EXPECT_EQ(items[1]->getAttachedImagesScaleForImageView(view), 0.3f);

    // Another item's view changes nothing and registers nothing.
    undo().removeAllActions();
    // The view belongs to the item at index 1, but C is passed with it. The pair does not match,
    // so the scale stays at 0.3 and does not become 0.7.
    event([&] { editor->changeScaleOfAttachedImageWithView_ofItem_to(view, items[2], 0.7f); });
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(items[1]->getAttachedImagesScaleForImageView(view), 0.3f);
}

TEST_F(KQEditorSplitNoteImageTest, MovingAnImageOnePlaceAndBack)
{
    const ImageViewPtr first = attach(items[1], red);
    attach(items[1], green);
    undo().removeAllActions();

    // The first image cannot go further up.
    event([&] { editor->moveImageWithView_ofItem_inDirectionDown(first, items[1], false); });
    // False asks for the way up, and the image is already at index 0. A move without effect must
    // not leave an undo step that does nothing.
    EXPECT_FALSE(undo().canUndo());

    // True moves it one place down, which swaps it with its neighbour: red, green becomes green,
    // red. The undo is the same move in the other direction.
    event([&] { editor->moveImageWithView_ofItem_inDirectionDown(first, items[1], true); });
    EXPECT_EQ(items[1]->getAttachedImagesData(), (std::vector<QByteArray>{green, red}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Move Image"));
    undoStep();
    EXPECT_EQ(items[1]->getAttachedImagesData(), (std::vector<QByteArray>{red, green}));
    redoStep();
    EXPECT_EQ(items[1]->getAttachedImagesData(), (std::vector<QByteArray>{green, red}));
}

// Files: only the attachable extensions, as they are spelt; only files that
// are there; and at half scale on a display of twice the density.
TEST_F(KQEditorSplitNoteImageTest, AttachingImageFiles)
{
    struct Case {
        const char* name;
        QString path;
        // Pixels per point of the window. The image scale is its inverse, so 2.0 gives 0.5.
        double backingScale;
        // The exact lines expected in the log. For a double density window this is the factor
        // itself, written with six decimals.
        QStringList log;
        // Empty when the file is refused. It then also stands for "nothing to undo".
        std::vector<float> scales;
    };
    const QString good = writeFile(QStringLiteral("good.png"), red);
    const QString jpeg = writeFile(QStringLiteral("also.jpeg"), red);
    const QString capital = writeFile(QStringLiteral("capital.PNG"), red);
    // The extension is accepted and the file is there, so this one gets as far as the check of its
    // contents.
    const QString text = writeFile(QStringLiteral("text.png"), QByteArray("just text"));
    // The order of the checks shows in the messages. The path without an extension does not exist
    // either, but only its type is reported, so the extension is looked at before the file. The
    // missing file has a good extension and gets to the second check.
    const std::vector<Case> cases{
        {"png", good, 1.0, {}, {1.0f}},
        {"any attachable extension", jpeg, 1.0, {}, {1.0f}},
        {"double density", good, 2.0, {"2.000000"}, {0.5f}},
        {"extension in capitals", capital, 1.0, {"Attaching type PNG not supported"}, {}},
        {"no extension", dir.path() + QStringLiteral("/none"), 1.0, {"Attaching type  not supported"}, {}},
        {"missing file", dir.path() + QStringLiteral("/missing.png"), 1.0, {"File at url does not exist!"}, {}},
        {"no image inside", text, 1.0, {"Error! Data passed is no valid image"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item for each case, so its scales start out empty and list only this case's image.
        items = fillActive({{"A", 0}});
        undo().removeAllActions();
        LogCapture::clear();
        // Set in each case, also when it is 1.0, because the window keeps the factor from the case
        // before.
        window->setBackingScaleFactor(c.backingScale);
        event([&] { editor->addImageFile_toItem(Url::fileURLWithPath(c.path), items[0]); });
        EXPECT_EQ(LogCapture::lines(), c.log);
        EXPECT_EQ(items[0]->getAttachedImagesScales(), c.scales);
        EXPECT_EQ(undo().canUndo(), !c.scales.empty());
    }
}

// The chosen files are attached in the panel's order, each with its own
// undo entry, all in the one event of the panel's completion: one Undo
// takes back what one choice attached. Cancelling attaches nothing.
TEST_F(KQEditorSplitNoteImageTest, ChoosingImageFilesInThePanel)
{
    const std::vector<Url> urls{Url::fileURLWithPath(writeFile(QStringLiteral("1.png"), red)),
                                Url::fileURLWithPath(writeFile(QStringLiteral("2.png"), green)),
                                Url::fileURLWithPath(writeFile(QStringLiteral("3.png"), blue))};
    auto& broker = platform::InteractionBroker::shared();
    // The answer has to be waiting before the command opens the panel, which then takes it in
    // place of a user's choice.
    broker.script(platform::InteractionAnswer::cancel());
    editor->setActiveItem(items[2]);
    event([&] { editor->addImageFileToActiveItem(); });
    // The panel completes later through the run loop, not within the command. Without this turn
    // the check for no images would pass before the answer had arrived.
    platform::RunLoop::main().runFor(0.1);
    EXPECT_FALSE(items[2]->hasAttachedImages());

    broker.script(platform::InteractionAnswer::ok(urls));
    event([&] { editor->addImageFileToActiveItem(); });
    platform::RunLoop::main().runFor(0.1);
    // Read after the run loop has turned, when the completion has attached all three.
    EXPECT_EQ(items[2]->getAttachedImagesData(), (std::vector<QByteArray>{red, green, blue}));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Add Image"));
    // A single step takes back three entries, because they were registered in the same event.
    undoStep();
    EXPECT_FALSE(items[2]->hasAttachedImages());
}

}  // namespace
