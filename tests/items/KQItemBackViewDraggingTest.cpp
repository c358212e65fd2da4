/*
 * Drags item rows and drops things on them, then checks the editor's log. As a source, a row
 * dragged far enough starts a session holding itself and its subitems; the pasteboard gets
 * promises, and a row's uuid is produced only when someone asks. As a destination, a row turns a
 * finished drop into a move, an image or a file request to the editor. A row starts no drag while
 * another one runs, so a test drops or cancels a drag before it starts the next. DragSimulator
 * plays the pointer: moveTo, then drop or cancel.
 */
#include "ItemDragFixture.h"
#include "TestImageData.h"
#include "tests/support/Printers.h"

#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DragSimulator.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/pasteboard/PasteboardType.h"

using platform::DraggingFormation;
using platform::DraggingSession;
using platform::DragSimulator;
using platform::Point;
using platform::Rect;
namespace DragOperation = platform::DragOperation;
namespace PasteboardType = platform::PasteboardType;

namespace {

// Another window's drag, or a file manager's: pasteboard items made up front
// and a source that allows what it is told.
class PlainSource : public platform::DraggingSource {
public:
    explicit PlainSource(unsigned mask) : mask(mask) {}
    unsigned draggingSession_sourceOperationMaskForDraggingContext(DraggingSession*, platform::DraggingContext) override
    {
        return mask;
    }
    unsigned mask;
};

class RowDragTest : public ItemDragFixture {
protected:
    void SetUp() override
    {
        head = addRow(QStringLiteral("head"));
        first = addRow(QStringLiteral("first"));
        second = addRow(QStringLiteral("second"));
        target = addRow(QStringLiteral("target"));
        // head owns first and second while target stays outside the group, so a drag of head
        // carries three rows and a drag of target one.
        editor->subitems[head.item->index()] = {first.item, second.item};
        editor->calls.clear();
    }

    platform::DraggingSessionPtr dragHead()
    {
        // Two points is the shortest movement that starts a drag. The result is null if none
        // began.
        head.view->mouseDragged(dragEvent(head, 2, 0));
        return DraggingSession::current();
    }

    // Begins a drag of made-up pasteboard items from elsewhere.
    platform::DraggingSessionPtr dragFromElsewhere(const std::vector<platform::PasteboardItemPtr>& items,
                                                   unsigned mask)
    {
        // Held by the fixture so that the source outlives this function for as long as the session
        // needs it. The next call replaces it.
        source = std::make_shared<PlainSource>(mask);
        std::vector<platform::DraggingItemPtr> dragging;
        for (const auto& item : items)
            dragging.push_back(std::make_shared<platform::DraggingItem>(item));
        return DraggingSession::beginDraggingSessionWithItems(dragging, dragEvent(head, 0, 0), nullptr, source);
    }

    Row head, first, second, target;
    std::shared_ptr<PlainSource> source;
};

TEST_F(RowDragTest, TheDragStartsOnceTheMovementIsTwoPointsLong)
{
    // The straight-line distance counts, not either axis, and 2 itself is enough: 1.2 and 1.5 make
    // about 1.92 and start nothing, 1.2 and 1.6 make 2.
    struct Case {
        double dx, dy;
        bool starts;
    };
    // 1.2 and 1.6 make 2.0 only once the length is taken in single precision.
    for (const Case& c : {Case{1.5, 0, false}, Case{0, -1.5, false}, Case{1.2, 1.5, false}, Case{2, 0, true},
                          Case{0, -2, true}, Case{1.2, 1.6, true}}) {
        editor->calls.clear();
        head.view->mouseDragged(dragEvent(head, c.dx, c.dy));
        auto session = DraggingSession::current();
        EXPECT_EQ(session != nullptr, c.starts) << c.dx << ", " << c.dy;
        EXPECT_EQ(editor->calls.contains(QStringLiteral("didBeginDraggingIndividualItem: head")), c.starts);
        // A drag left running would keep the next case from starting its own.
        if (session)
            DragSimulator(session).cancel();
    }
}

TEST_F(RowDragTest, NoDragWithoutAnEditorOrWhileAnotherDragIsOn)
{
    auto lone = KQItemViewController::make();
    auto view = std::make_shared<KQItemBackView>(Rect(0, 0, 600, 30));
    view->setItem(lone);
    // Five points each way is about 7.07, well past the threshold, so the missing editor is what
    // stops this drag.
    view->mouseDragged(dragEvent(head, 5, 5));
    EXPECT_EQ(DraggingSession::current(), nullptr);

    auto session = dragHead();
    ASSERT_NE(session, nullptr);
    target.view->mouseDragged(dragEvent(target, 5, 5));
    EXPECT_EQ(DraggingSession::current(), session);
    EXPECT_EQ(session->draggingItems().size(), 3u);
}

TEST_F(RowDragTest, AnOpenGroupDragsItsRowsInListFormationWithSnapshots)
{
    auto session = dragHead();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->draggingFormation(), DraggingFormation::List);
    EXPECT_FALSE(session->animatesToStartingPositionsOnCancelOrFail());
    EXPECT_EQ(session->draggingSourceOperationMask(), DragOperation::Generic);
    ASSERT_EQ(session->draggingItems().size(), 3u);
    for (const auto& dragging : session->draggingItems()) {
        EXPECT_EQ(dragging->draggingFrame(), Rect(0, 0, 600, 30));
        EXPECT_TRUE(dragging->contents().isValid());
        EXPECT_EQ(dragging->contents().size(), (platform::Size{600, 30}));
    }
    // The editor is told once, for the row under the pointer, and not for each row that goes
    // along.
    EXPECT_EQ(editor->calls, QStringList{QStringLiteral("didBeginDraggingIndividualItem: head")});
}

TEST_F(RowDragTest, AFoldedGroupDragsItsHiddenRowsWithEmptyImagesAndNoFormation)
{
    // A folded group's rows have no place in the window, so there is nothing to take a snapshot
    // of. They get a 1 x 1 frame and no image, but their uuids still travel, so the whole group
    // moves.
    first.view->removeFromSuperview();
    second.view->removeFromSuperview();
    head.item->setSubitemsAreHidden(true);
    auto session = dragHead();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->draggingFormation(), DraggingFormation::None);
    const auto& items = session->draggingItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->contents().isValid());
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(items[i]->draggingFrame(), Rect(0, 0, 1, 1));
        EXPECT_FALSE(items[i]->contents().isValid());
    }
    EXPECT_EQ(draggedStrings(), (std::vector<QString>{head.item->globalUuid(), first.item->globalUuid(),
                                                      second.item->globalUuid()}));
}

TEST_F(RowDragTest, EachPasteboardItemHandsOutItsOwnItemsUuidOnlyWhenAsked)
{
    dragHead();
    const auto& items = dragPasteboard()->pasteboardItems();
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        EXPECT_EQ(item->types(), QStringList{KQItemDragging::ItemDraggingType});
        // Beginning the drag only promises the strings. A count of 0 shows that no uuid has been
        // produced yet.
        EXPECT_EQ(item->providerRequestCount(), 0);
    }
    // Asked out of order, each still answers for its own place.
    EXPECT_EQ(items[2]->stringForType(KQItemDragging::ItemDraggingType), second.item->globalUuid());
    EXPECT_EQ(items[0]->stringForType(KQItemDragging::ItemDraggingType), head.item->globalUuid());
    EXPECT_EQ(items[1]->stringForType(KQItemDragging::ItemDraggingType), first.item->globalUuid());
    // The second request for the same item is answered from the stored string, which is why the
    // count below stays at 1.
    EXPECT_EQ(items[1]->stringForType(KQItemDragging::ItemDraggingType), first.item->globalUuid());
    EXPECT_EQ(items[1]->providerRequestCount(), 1);
}

TEST_F(RowDragTest, RequestsBeyondTheQueuedItemsGetNothing)
{
    dragHead();
    // Copied, not referenced, because the next drag replaces what is on the pasteboard and these
    // items have to be asked after that.
    const std::vector<platform::PasteboardItemPtr> earlier = dragPasteboard()->pasteboardItems();
    auto stranger = std::make_shared<platform::PasteboardItem>();
    // The provider is called directly with an item that no drag queued, and it must not write
    // anything to it.
    head.view->pasteboard_item_provideDataForType(dragPasteboard().get(), stranger.get(),
                                                  KQItemDragging::ItemDraggingType);
    EXPECT_TRUE(stranger->types().isEmpty());
    // Another type of one of the drag's own items: nothing either.
    head.view->pasteboard_item_provideDataForType(dragPasteboard().get(), earlier[0].get(), PasteboardType::String);
    EXPECT_EQ(earlier[0]->stringForType(PasteboardType::String), std::nullopt);

    // A new drag from another row voids the first drag's promises: its
    // items, asked late, get nothing.
    DragSimulator().cancel();
    target.view->mouseDragged(dragEvent(target, 3, 0));
    // None of these was asked for this type before, so there is no stored string that could hide a
    // lapsed promise.
    for (const auto& item : earlier)
        EXPECT_EQ(item->stringForType(KQItemDragging::ItemDraggingType), std::nullopt);
    EXPECT_EQ(draggedStrings(), std::vector<QString>{target.item->globalUuid()});
}

TEST_F(RowDragTest, ADropOnTheLowerHalfMovesTheGroupAfterTheRowExactlyHalfIsBefore)
{
    struct Case {
        // Measured from the bottom edge of a row 30 high, so the halves meet at 15. At 14.9 the
        // group goes after the row, at 15 before it.
        double y;
        bool after;
    };
    for (const Case& c : {Case{0.5, true}, Case{14.9, true}, Case{15, false}, Case{29.5, false}}) {
        editor->calls.clear();
        dragHead();
        DragSimulator simulator;
        // The pointer enters in the upper half and then moves to y, so the last position has to
        // decide and not the first.
        EXPECT_EQ(simulator.moveTo(window, inWindow(target, Point{300, 20})), DragOperation::Generic);
        EXPECT_EQ(simulator.moveTo(window, inWindow(target, Point{300, c.y})), DragOperation::Generic);
        EXPECT_EQ(simulator.drop(), DragOperation::Generic);
        EXPECT_EQ(movesAndAttachments(),
                  QStringList{QStringLiteral("moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: 3 target %1")
                                  .arg(int(c.after))})
            << c.y;
        EXPECT_EQ(editor->movedGlobalUuids, (std::vector<QString>{head.item->globalUuid(), first.item->globalUuid(),
                                                                  second.item->globalUuid()}));
        EXPECT_FALSE(target.view->draggingDestinationCurrentlySelected());
    }
}

TEST_F(RowDragTest, ACancelledOrFailedDragThatVisitedARowMovesNothing)
{
    // Cancelled over the row.
    dragHead();
    DragSimulator cancelled;
    cancelled.moveTo(window, inWindow(target, Point{300, 5}));
    cancelled.moveTo(window, inWindow(target, Point{300, 6}));
    EXPECT_TRUE(target.view->draggingDestinationCurrentlySelected());
    cancelled.cancel();
    EXPECT_FALSE(target.view->draggingDestinationCurrentlySelected());

    // Over one row, then dropped on another: only the last one takes it.
    dragHead();
    DragSimulator passing;
    passing.moveTo(window, inWindow(target, Point{300, 5}));
    // second is itself one of the dragged rows. The row still passes the move on and leaves it to
    // the editor to judge.
    passing.moveTo(window, inWindow(second, Point{300, 5}));
    passing.drop();
    EXPECT_EQ(movesAndAttachments(),
              QStringList{QStringLiteral("moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: 3 second 1")});
    editor->calls.clear();

    // A drag that ends without a release on the row (a host that reports
    // only the end) does not drop because it once entered.
    auto session = dragHead();
    // The row is driven by hand here to leave out performDragOperation. Only that call counts as a
    // release; entering and updating do not.
    target.view->draggingEntered(*session);
    target.view->draggingUpdated(*session);
    target.view->draggingEnded(*session);
    EXPECT_FALSE(target.view->draggingDestinationCurrentlySelected());
    // Released over the row, but the end reported belongs to another drag.
    target.view->draggingUpdated(*session);
    // Performing the drop logs nothing by itself: the request waits for the end of the same
    // session, so the end of another one must not set it off.
    target.view->performDragOperation(*session);
    DragSimulator(session).cancel();
    auto image = std::make_shared<platform::PasteboardItem>();
    image->setData(pngImageData(4, 4), PasteboardType::PNG);
    auto other = dragFromElsewhere({image}, DragOperation::Copy);
    target.view->draggingEntered(*other);
    target.view->draggingEnded(*other);
    EXPECT_TRUE(movesAndAttachments().isEmpty()) << movesAndAttachments().join(QLatin1Char('\n')).toStdString();
}

TEST_F(RowDragTest, UuidsOfAnotherEditorsItemsAreHandedOnForTheEditorToRefuse)
{
    std::vector<platform::PasteboardItemPtr> items;
    // The part after the @ names another editor. The row does not compare it and passes both
    // strings on in pasteboard order.
    for (const QString& uuid : {QStringLiteral("A1@OTHER-EDITOR"), QStringLiteral("B2@OTHER-EDITOR")}) {
        auto item = std::make_shared<platform::PasteboardItem>();
        item->setString(uuid, KQItemDragging::ItemDraggingType);
        items.push_back(item);
    }
    dragFromElsewhere(items, DragOperation::Generic | DragOperation::Copy);
    DragSimulator simulator;
    EXPECT_EQ(simulator.moveTo(window, inWindow(target, Point{300, 25})), DragOperation::Generic);
    simulator.drop();
    EXPECT_EQ(editor->movedGlobalUuids,
              (std::vector<QString>{QStringLiteral("A1@OTHER-EDITOR"), QStringLiteral("B2@OTHER-EDITOR")}));
}

TEST_F(RowDragTest, ItemDragsNeedTheGenericOperation)
{
    auto item = std::make_shared<platform::PasteboardItem>();
    item->setString(QStringLiteral("A1@EDITOR-UUID"), KQItemDragging::ItemDraggingType);
    dragFromElsewhere({item}, DragOperation::Copy);
    DragSimulator simulator;
    // The row refuses while the pointer is still moving, and a drop after that refusal must leave
    // the log empty.
    EXPECT_EQ(simulator.moveTo(window, inWindow(target, Point{300, 25})), DragOperation::None);
    simulator.drop();
    EXPECT_TRUE(movesAndAttachments().isEmpty());
}

TEST_F(RowDragTest, DroppedImagesAttachOneImagePerKindAndFilesGoToTheEditor)
{
    auto both = std::make_shared<platform::PasteboardItem>();
    const QByteArray png = pngImageData(4, 4);
    const QByteArray tiff = platform::BitmapImageRep(QImage(3, 3, QImage::Format_ARGB32))
                                .representationUsingType(platform::BitmapImageFileType::TIFF);
    // One pasteboard item holds the same drop in two kinds. Each kind gives its own call, and the
    // log names the data by its byte count, so the two calls can be told apart by kind and size.
    both->setData(tiff, PasteboardType::TIFF);
    both->setData(png, PasteboardType::PNG);
    dragFromElsewhere({both}, DragOperation::Copy);
    DragSimulator images;
    EXPECT_EQ(images.moveTo(window, inWindow(target, Point{300, 25})), DragOperation::Copy);
    EXPECT_EQ(images.drop(), DragOperation::Copy);
    EXPECT_EQ(movesAndAttachments(),
              (QStringList{QStringLiteral("addImageData:withType:scaling:toItem:atPosition:reuseImageView: %1 tiff 1 "
                                          "target nil nil")
                               .arg(tiff.size()),
                           QStringLiteral("addImageData:withType:scaling:toItem:atPosition:reuseImageView: %1 png 1 "
                                          "target nil nil")
                               .arg(png.size())}));

    editor->calls.clear();
    std::vector<platform::PasteboardItemPtr> files;
    // The second address holds %20, and it must reach the editor still encoded.
    for (const QString& url : {QStringLiteral("file:///tmp/a.png"), QStringLiteral("file:///tmp/b%20c.jpg")}) {
        auto file = std::make_shared<platform::PasteboardItem>();
        file->setString(url, PasteboardType::FileURL);
        files.push_back(file);
    }
    dragFromElsewhere(files, DragOperation::Copy);
    DragSimulator fileDrag;
    EXPECT_EQ(fileDrag.moveTo(window, inWindow(target, Point{300, 5})), DragOperation::Copy);
    fileDrag.drop();
    EXPECT_EQ(movesAndAttachments(),
              (QStringList{QStringLiteral("addImageFile:toItem: file:///tmp/a.png target"),
                           QStringLiteral("addImageFile:toItem: file:///tmp/b%20c.jpg target")}));
}

// An editor that attaches dropped image data to the item, as the real one does.
class AttachingEditor : public FakeItemEditor {
public:
    void addImageData_withType_scaling_toItem_atPosition_reuseImageView(
        const QByteArray& data, const QString& type, float scaling, const ItemPtr& item,
        std::optional<unsigned long> position, const std::shared_ptr<KQInlineImageView>& reuse) override
    {
        // The base call keeps the log; the attach after it lets the test look at the images the
        // item really took.
        FakeItemEditor::addImageData_withType_scaling_toItem_atPosition_reuseImageView(data, type, scaling, item,
                                                                                      position, reuse);
        item->attachImageData_withType_scaling_atPosition_reuseImageView(data, type, scaling, position, reuse);
    }
};

TEST_F(RowDragTest, DroppedDataThatIsNoImageAttachesNothing)
{
    // Swapped before addRow so that the new row belongs to the attaching editor. The rows made in
    // SetUp were added under the earlier one, so the test drops on its own row.
    editor = std::make_shared<AttachingEditor>();
    Row row = addRow(QStringLiteral("images"));
    auto item = std::make_shared<platform::PasteboardItem>();
    // These bytes do not decode as a picture. They must be skipped without stopping the valid PNG
    // beside them.
    item->setData(QByteArray("not a picture"), PasteboardType::TIFF);
    item->setData(pngImageData(5, 5), PasteboardType::PNG);
    dragFromElsewhere({item}, DragOperation::Copy);
    DragSimulator simulator;
    simulator.moveTo(window, inWindow(row, Point{300, 5}));
    simulator.drop();
    EXPECT_EQ(row.item->getAttachedImagesTypes(), std::vector<QString>{QStringLiteral("png")});
}

TEST_F(RowDragTest, TheSourceAllowsTheGenericOperationEverywhere)
{
    // No session is passed, so the answer cannot depend on one. Generic is also the operation a
    // row demands when items are dropped on it.
    for (auto context : {platform::DraggingContext::OutsideApplication, platform::DraggingContext::WithinApplication})
        EXPECT_EQ(head.view->draggingSession_sourceOperationMaskForDraggingContext(nullptr, context),
                  DragOperation::Generic);
}

}  // namespace
