/*
 * Drives one item through attaching, detaching, moving, scaling and unloading inline images, and
 * checks that its lists of data, type, scale and view stay matched by index, with the attachment
 * container stacking the views in the same order. The fixture wires a new item to a fake editor
 * before a test body runs. Direct calls on the item change its lists at once, whereas user
 * requests and newly added images are handed to the editor, which records them as strings in its
 * calls list. Tests that read that list clear it first, so that earlier calls don't mix with the
 * ones being checked.
 */
#include "FakeItemEditor.h"
#include "TestImageData.h"
#include "items/KQInlineImageView.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemViewController.h"
#include "tests/support/Printers.h"

#include "platform/core/base/Assert.h"
#include "platform/core/base/Log.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

using platform::Dictionary;
using platform::Value;

namespace {

class ItemImagesTest : public ::testing::Test {
protected:
    using ViewPtr = KQItemViewController::ImageViewPtr;

    // Replaces both the editor and the item, so a test may call it again in mid-run to get an item
    // without images.
    void SetUp() override
    {
        editor = std::make_shared<FakeItemEditor>();
        item = KQItemViewController::make();
        item->view();
        item->setEditor(editor);
        // The string identifies the item in the editor's recorded calls, as in
        // "moveImageWithView:ofItem:inDirectionDown: pictures 1".
        item->setItemString(QStringLiteral("pictures"));
    }

    // The side length serves as the image's identity: pngImageData gives equal bytes for equal
    // sides, so a test can rebuild the expected data instead of keeping it. Leaving out the
    // position appends the image, and leaving out the view to reuse lets the item supply one.
    ViewPtr attach(int side, const QString& type, float scale, std::optional<unsigned long> position = std::nullopt,
                   const ViewPtr& reuse = nullptr)
    {
        return item->attachImageData_withType_scaling_atPosition_reuseImageView(pngImageData(side, side), type, scale,
                                                                               position, reuse);
    }

    // The image views in the order the container stacks them.
    std::vector<ViewPtr> containerOrder() const
    {
        std::vector<ViewPtr> views;
        // Attachments of another kind fail the cast and are skipped, so positions in the result
        // count images alone and can be compared with attachedImageViews().
        for (const auto& view : item->attachmentContainer()->attachments())
            if (auto image = std::dynamic_pointer_cast<KQInlineImageView>(view))
                views.push_back(image);
        return views;
    }

    std::shared_ptr<FakeItemEditor> editor;
    KQItemViewControllerPtr item;
};

TEST_F(ItemImagesTest, AttachingAtAPositionInsertsInEveryListAndTheContainer)
{
    struct Case {
        const char* name;
        std::optional<unsigned long> position;
        size_t expectedIndex;
    };
    // Two images are present before the third is attached, so 2 is the count and appends. A
    // missing position appends too, and 7 is brought back to index 2 instead of being refused or
    // leaving a gap.
    const Case cases[] = {{"first", 0ul, 0}, {"middle", 1ul, 1}, {"at the count", 2ul, 2}, {"none", std::nullopt, 2},
                          {"past the end", 7ul, 2}};
    for (const Case& c : cases) {
        // Without a new item the images of earlier cases would pile up: by the "none" case there
        // would be nine plus two, and the new one would land at index 11 instead of 2.
        SetUp();
        attach(2, "a", 1.0f);
        attach(3, "b", 1.0f);
        // Size, type and scale all differ from those of the two neighbours, so a value inserted at
        // the wrong index in just one list makes a check fail.
        ViewPtr added = attach(4, "new", 0.5f, c.position);
        ASSERT_NE(added, nullptr) << c.name;
        EXPECT_EQ(item->getAttachedImagesTypes()[c.expectedIndex], QStringLiteral("new")) << c.name;
        EXPECT_EQ(item->getAttachedImagesScales()[c.expectedIndex], 0.5f) << c.name;
        EXPECT_EQ(item->getAttachedImagesData()[c.expectedIndex], pngImageData(4, 4)) << c.name;
        EXPECT_EQ(item->attachedImageViews()[c.expectedIndex], added) << c.name;
        EXPECT_EQ(containerOrder(), item->attachedImageViews()) << c.name;
        EXPECT_EQ(added->item().get(), item.get());
        EXPECT_EQ(added->scalingFactor(), 0.5f);
    }
}

TEST_F(ItemImagesTest, ImageViewsShowTheImageTopLeftWithLowCompressionResistance)
{
    ViewPtr view = attach(4, "png", 1.0f);
    EXPECT_EQ(view->imageAlignment(), platform::ImageAlignment::TopLeft);
    EXPECT_EQ(view->imageScaling(), platform::ImageScaling::ProportionallyUpOrDown);
    // The low priority lets the layout squeeze the image's height before content that resists more
    // strongly.
    EXPECT_EQ(view->contentCompressionResistancePriorityForOrientation(platform::LayoutConstraintOrientation::Vertical),
              250);
    EXPECT_TRUE(item->hasAttachedImages());
}

TEST_F(ItemImagesTest, InvalidDataAttachesNothingAndLogsOnce)
{
    // The count further down covers whatever has been captured so far, so messages from earlier
    // tests have to go first.
    platform::LogCapture::clear();
    EXPECT_EQ(item->attachImageData_withType_scaling_atPosition_reuseImageView(QByteArray("plain text"),
                                                                              QStringLiteral("png"), 1.0f,
                                                                              std::nullopt, nullptr),
              nullptr);
    EXPECT_FALSE(item->hasAttachedImages());
    EXPECT_TRUE(item->attachedImageViews().empty());
    EXPECT_EQ(platform::LogCapture::count(QStringLiteral("Error! Data passed is no valid image")), 1);
}

TEST_F(ItemImagesTest, DetachedRecordBringsTheImageBackInPlace)
{
    attach(2, "a", 1.0f);
    ViewPtr second = attach(3, "b", 0.25f);
    attach(4, "c", 1.0f);
    // This is a copy, so the detach below can't alter it and it can serve as the expected order at
    // the end.
    const std::vector<ViewPtr> before = item->attachedImageViews();

    const std::optional<Dictionary> record = item->detachImageView(second);
    ASSERT_TRUE(record.has_value());
    // List equality depends on order, so the keys must come out in this sequence as well as being
    // complete.
    EXPECT_EQ(record->allKeys(), (QStringList{"image", "type", "scaling", "position"}));
    // The position is the index held before removal: "b" stood between "a" and "c", hence 1. Taken
    // after the removal it would no longer be known.
    EXPECT_TRUE(record->value("position").isIdenticalTo(Value::uint64(1)));
    EXPECT_TRUE(record->value("scaling").isIdenticalTo(Value::float32(0.25f)));
    EXPECT_EQ(record->value("type").string(), QStringLiteral("b"));
    EXPECT_EQ(item->attachedImageViews().size(), 2u);
    EXPECT_EQ(second->superview(), nullptr);

    // Feeding the record straight back must undo the detach. Passing the old view for reuse
    // matters, because the comparison with the earlier order is by pointer and a newly made view
    // would not match.
    item->attachImageData_withType_scaling_atPosition_reuseImageView(
        record->value("image").data(), record->value("type").string(), record->value("scaling").floatValue(),
        record->value("position").unsignedLongLongValue(), second);
    EXPECT_EQ(item->attachedImageViews(), before);
    EXPECT_EQ(containerOrder(), before);
    EXPECT_EQ(item->getAttachedImagesTypes(), (std::vector<QString>{"a", "b", "c"}));
}

TEST_F(ItemImagesTest, ForeignViewsChangeNoList)
{
    // One image of the item's own is attached so that a call with a stranger's view has something
    // it could wrongly change.
    attach(2, "a", 1.0f);
    auto foreign = std::make_shared<KQInlineImageView>();
    EXPECT_FALSE(item->detachImageView(foreign).has_value());
    EXPECT_FALSE(item->moveAttachedImageWithView_inDirectionDown(foreign, true));
    EXPECT_FALSE(item->canMoveImageWithView(foreign, true));
    EXPECT_FALSE(item->getImageAndTypeInImageView(foreign).has_value());
    // For a view the item doesn't hold, the scale reads as the neutral 1.0 and not as an error or
    // zero.
    EXPECT_EQ(item->getAttachedImagesScaleForImageView(foreign), 1.0f);
    // 3.0 differs from the stored 1.0, so a write to the wrong entry would show in the list of
    // scales below.
    item->scaleImageWithView_to(foreign, 3.0f);
    EXPECT_FALSE(item->detachImageView(nullptr).has_value());
    EXPECT_EQ(item->getAttachedImagesScales(), std::vector<float>{1.0f});
    EXPECT_EQ(item->attachedImageViews().size(), 1u);
}

TEST_F(ItemImagesTest, MovesKeepEachImagesValuesTogether)
{
    ViewPtr first = attach(2, "a", 0.5f);
    ViewPtr last = attach(3, "b", 2.0f);
    struct Case {
        ViewPtr view;
        bool down;
        bool moves;
    };
    // The refused moves come first, while the order is still first, last: the top image can't go
    // up and the bottom one can't go down. The third case then swaps the two, and the checks after
    // the loop rely on exactly that one swap.
    const Case cases[] = {{first, false, false}, {last, true, false}, {first, true, true}};
    for (const Case& c : cases) {
        // Asked before the move is made, so the answer has to predict the result; afterwards the
        // positions may have changed.
        EXPECT_EQ(item->canMoveImageWithView(c.view, c.down), c.moves);
        EXPECT_EQ(item->moveAttachedImageWithView_inDirectionDown(c.view, c.down), c.moves);
    }
    EXPECT_EQ(item->attachedImageViews(), (std::vector<ViewPtr>{last, first}));
    EXPECT_EQ(containerOrder(), (std::vector<ViewPtr>{last, first}));
    EXPECT_EQ(item->getAttachedImagesTypes(), (std::vector<QString>{"b", "a"}));
    EXPECT_EQ(item->getAttachedImagesScales(), (std::vector<float>{2.0f, 0.5f}));
    EXPECT_EQ(item->getAttachedImagesData()[1], pngImageData(2, 2));
    // The image bytes are stored under "data" here, while the record returned by detachImageView
    // uses "image" for them.
    EXPECT_EQ(item->getImageAndTypeInImageView(first),
              (Dictionary{{"data", pngImageData(2, 2)}, {"type", "a"}}));
}

TEST_F(ItemImagesTest, ScalingStoresTheScaleTheViewShows)
{
    // The three images have the same size and so the same data, which means the scale can be found
    // by the view alone. The target is the last one, so a lookup that stops at the first entry
    // would read 1.0 instead of 0.75.
    attach(2, "a", 1.0f);
    attach(2, "b", 1.0f);
    ViewPtr third = attach(2, "c", 0.75f);
    EXPECT_EQ(item->getAttachedImagesScaleForImageView(third), 0.75f);
    item->scaleImageWithView_to(third, 1.5f);
    EXPECT_EQ(item->getAttachedImagesScaleForImageView(third), 1.5f);
    EXPECT_EQ(third->scalingFactor(), 1.5f);
    // NaN needs its own case because it compares false with everything, so a test like "scale <=
    // 0" would let it through. Refused values leave both the stored scale and the shown one at
    // 1.5.
    for (float ignored : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        item->scaleImageWithView_to(third, ignored);
        EXPECT_EQ(item->getAttachedImagesScaleForImageView(third), 1.5f) << ignored;
        EXPECT_EQ(third->scalingFactor(), 1.5f);
    }
}

TEST_F(ItemImagesTest, NewImagesStartAtHalfScaleOnHighResolutionWindows)
{
    struct Case {
        double backingScale;
        const char* scale;
    };
    // The starting scale is one divided by the window's backing scale, 1 / 2.0 = 0.5, written the
    // way the editor's record prints it.
    const Case cases[] = {{2.0, "0.5"}, {1.0, "1"}};
    for (const Case& c : cases) {
        editor->window = std::make_shared<platform::Window>(platform::Rect{0, 0, 400, 300}, 0);
        editor->window->setBackingScaleFactor(c.backingScale);
        editor->calls.clear();
        item->addImageDataAttachment_withType(pngImageData(2, 2), QStringLiteral("tiff"));
        ASSERT_EQ(editor->calls.size(), 1);
        // The record holds the byte count of the data, not the bytes. The two nils are the
        // position and the view to reuse, both left open for a new image.
        EXPECT_EQ(editor->calls[0], QStringLiteral("addImageData:withType:scaling:toItem:atPosition:reuseImageView: "
                                                   "%1 tiff %2 pictures nil nil")
                                        .arg(pngImageData(2, 2).size())
                                        .arg(QLatin1String(c.scale)));
    }
    editor->calls.clear();
    item->addImageDataAttachment_withType(pngImageData(2, 2), QString());
    item->addImageDataAttachment_withType(QByteArray(), QStringLiteral("png"));
    EXPECT_TRUE(editor->calls.isEmpty()) << "both data and type must be given";
}

TEST_F(ItemImagesTest, UserRequestsGoThroughTheEditor)
{
    ViewPtr view = attach(2, "a", 1.0f);
    editor->calls.clear();
    item->removeAttachedImageWithView(view);
    item->requestMoveImageWithView(view, true);
    item->imageScalingDidChange(view, 0.5f);
    item->addImageFileAttachment(platform::Url::fileURLWithPath(QStringLiteral("/tmp/photo.png")));
    // Comparing the whole list also fixes the order and rules out extra calls. The 1 after the
    // move is the downward flag.
    EXPECT_EQ(editor->calls, (QStringList{"removeAttachedImageWithView:fromItem: pictures",
                                          "moveImageWithView:ofItem:inDirectionDown: pictures 1",
                                          "changeScaleOfAttachedImageWithView:ofItem:to: pictures 0.5",
                                          "addImageFile:toItem: file:///tmp/photo.png pictures"}));
    EXPECT_EQ(item->attachedImageViews().size(), 1u) << "the item itself changes nothing";
}

TEST_F(ItemImagesTest, LoadingADictionaryWithoutImagesRemovesThemAll)
{
    ViewPtr view = attach(2, "a", 1.0f);
    attach(3, "b", 1.0f);
    // A dictionary that says nothing about images means the item has none; the present ones are
    // not kept.
    item->loadRepresenationDict_setIndex(Dictionary{{"itemText", "no pictures"}}, true);
    EXPECT_FALSE(item->hasAttachedImages());
    EXPECT_TRUE(item->attachedImageViews().empty());
    EXPECT_TRUE(containerOrder().empty());
    // The test still holds this view, so it outlives the removal and must have been taken out of
    // its parent.
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(ItemImagesTest, ReleasedItemIsNotKeptAliveByItsViewsOrTheStyle)
{
    // The image view and the note, added, removed and added again, are places where a strong
    // reference back to the item could arise. One such reference would keep the item alive after
    // the reset below.
    attach(2, "a", 1.0f);
    item->setNote(QStringLiteral("note"));
    item->removeNote();
    item->addNote();
    std::weak_ptr<KQItemViewController> weak = item;
    item.reset();
    EXPECT_TRUE(weak.expired());
    editor->style->setLevelDepth(30);  // tells its observers; the gone item is skipped
}

}  // namespace
