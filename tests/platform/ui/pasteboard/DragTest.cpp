/*
 * Plays drags from a source view over several destinations and compares the exact sequence of
 * callbacks. The fixture starts the session, and a simulator then moves, drops or cancels it.
 * Source and destinations write to one log, so the order between them is checked too. The dragged
 * item only promises its data, and a provider counts how often it is really asked. A last test
 * checks that registrations end with their views.
 */
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DragSimulator.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/PasteboardItemDataProvider.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Registration, the provider's promise and the final read have to use the same string, or no
// destination would match.
const QString DragType = QStringLiteral("com.kelquor.itemDraggingType");

// A view that gives the same operation mask on entering and on each update, and accepts every
// later step. What happens to a drop therefore depends on the mask passed in.
class Target : public View, public DraggingDestination {
public:
    Target(const QString& name, Rect frame, QStringList* log, unsigned answer)
        : View(frame), name_(name), log_(log), answer_(answer)
    {
    }
    unsigned draggingEntered(DraggingSession& info) override
    {
        note("entered", info);
        return answer_;
    }
    unsigned draggingUpdated(DraggingSession& info) override
    {
        note("updated", info);
        return answer_;
    }
    void draggingExited(DraggingSession& info) override { note("exited", info); }
    bool prepareForDragOperation(DraggingSession& info) override
    {
        note("prepare", info);
        return true;
    }
    bool performDragOperation(DraggingSession& info) override
    {
        note("perform", info);
        return true;
    }
    void concludeDragOperation(DraggingSession& info) override { note("conclude", info); }
    void draggingEnded(DraggingSession& info) override
    {
        note("ended", info);
        // The drop reads the dragged data here, as the editor does.
        read = info.draggingPasteboard()->pasteboardItems()[0]->stringForType(DragType).value_or(QString());
    }
    QString read;

private:
    void note(const char* what, DraggingSession& info)
    {
        *log_ << QStringLiteral("%1 %2 %3").arg(name_, QString::fromLatin1(what)).arg(info.draggingLocation().y);
    }
    QString name_;
    // Not owned. The fixture declares the log before the window and the targets, so it is
    // destroyed after them.
    QStringList* log_;
    unsigned answer_;
};

class Source : public DraggingSource {
public:
    // Has to be set before a session begins, because willBeginAtPoint writes through it straight
    // away.
    QStringList* log;
    unsigned draggingSession_sourceOperationMaskForDraggingContext(DraggingSession*, DraggingContext) override
    {
        return DragOperation::Generic;
    }
    void draggingSession_willBeginAtPoint(DraggingSession*, Point) override { *log << "source begin"; }
    void draggingSession_endedAtPoint_operation(DraggingSession*, Point, unsigned op) override
    {
        *log << QStringLiteral("source ended %1").arg(op);
    }
};

// Supplies the data only on request. The counter lets a test show that moving over destinations
// reads nothing.
class Provider : public PasteboardItemDataProvider {
public:
    int asked = 0;
    void pasteboard_item_provideDataForType(Pasteboard*, PasteboardItem* item, const QString& type) override
    {
        ++asked;
        item->setString(QStringLiteral("item-uuid"), type);
    }
};

class DragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application::sharedApplication().resetForTesting();
        window = std::make_shared<Window>(Rect(0, 0, 300, 200), WindowStyleMask::Titled);
        auto content = std::make_shared<View>(Rect(0, 0, 300, 200));
        window->setContentView(content);
        // A covers x and y from 0 to 100, B x from 150 to 250, and P y from 120 to 170. The gaps
        // between them and the far corner of the window belong to no destination.
        a = std::make_shared<Target>("A", Rect(0, 0, 100, 100), &log, DragOperation::Generic);
        b = std::make_shared<Target>("B", Rect(150, 0, 100, 100), &log, DragOperation::Copy | DragOperation::Generic);
        plain = std::make_shared<Target>("P", Rect(0, 120, 100, 50), &log, DragOperation::Generic);
        content->addSubview(a);
        content->addSubview(b);
        content->addSubview(plain);
        DragDestinationRegistry::registerForDraggedTypes(a, {DragType});
        DragDestinationRegistry::registerForDraggedTypes(b, {PasteboardType::FileURL, DragType});
        DragDestinationRegistry::registerForDraggedTypes(plain, {PasteboardType::TIFF});  // not what is dragged
        source->log = &log;
        auto item = std::make_shared<PasteboardItem>();
        // Only the type is promised here. The string is made when somebody reads it.
        item->setDataProvider(provider, {DragType});
        auto dragging = std::make_shared<DraggingItem>(item);
        dragging->setDraggingFrame(Rect(0, 0, 100, 20));
        // The session starts in SetUp, so the log of each test opens with "source begin".
        DraggingSession::beginDraggingSessionWithItems({dragging}, Event::mouse(EventType::LeftMouseDragged, Point{10, 10}),
                                                       a, source);
    }
    void TearDown() override
    {
        DragDestinationRegistry::resetForTesting();
        Application::sharedApplication().resetForTesting();
    }

    QStringList log;
    WindowPtr window;
    std::shared_ptr<Target> a, b, plain;
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<Provider> provider = std::make_shared<Provider>();
};

TEST_F(DragTest, DestinationsHearEnteredUpdatedExitedAndTheDropInOrder)
{
    // Picks up the session that SetUp has already begun.
    DragSimulator drag;
    ASSERT_TRUE(drag.session());
    EXPECT_EQ(drag.session()->draggingSourceOperationMask(), DragOperation::Generic);
    // The result is what source and destination both allow, here generic on either side.
    EXPECT_EQ(drag.moveTo(window, Point{20, 10}), DragOperation::Generic);
    drag.moveTo(window, Point{20, 30});
    drag.moveTo(window, Point{20, 150});  // over a view that takes other types only
    // B offers copy too; the source allows generic only.
    EXPECT_EQ(drag.moveTo(window, Point{160, 40}), DragOperation::Generic);
    drag.moveTo(window, Point{160, 50});
    EXPECT_EQ(provider->asked, 0);  // nothing read while moving
    EXPECT_EQ(drag.drop(), DragOperation::Generic);
    // The first move into a view logs entered and a further one updated. Leaving logs the new
    // point, hence 150, which lies outside A. The drop uses the last position, 50. The final 4 is
    // the generic operation as a number.
    EXPECT_EQ(log, QStringList({"source begin", "A entered 10", "A updated 30", "A exited 150", "B entered 40",
                                "B updated 50", "B prepare 50", "B perform 50", "B conclude 50", "B ended 50",
                                "source ended 4"}));
    EXPECT_EQ(b->read, "item-uuid");
    // The only read comes from B's draggingEnded, after the drop.
    EXPECT_EQ(provider->asked, 1);
    EXPECT_EQ(DraggingSession::current(), nullptr);
}

TEST_F(DragTest, CancelSendsExitedThenEndedAndNoOperation)
{
    DragSimulator drag;
    drag.moveTo(window, Point{20, 10});
    drag.cancel();
    drag.drop();  // already over: nothing more
    // Exited and ended carry the last position, and the source is told 0 for no operation. The
    // extra drop adds no entry.
    EXPECT_EQ(log, QStringList({"source begin", "A entered 10", "A exited 10", "A ended 10", "source ended 0"}));
}

TEST_F(DragTest, ReleasingOutsideEveryDestinationPerformsNothing)
{
    DragSimulator drag;
    drag.moveTo(window, Point{20, 10});
    // Right of B, which ends at x 250, and above P, which ends at y 170.
    drag.moveTo(window, Point{280, 190});
    EXPECT_EQ(drag.drop(), DragOperation::None);
    // A gets no "ended", because the pointer had left it before the release. Only the source hears
    // the end.
    EXPECT_EQ(log, QStringList({"source begin", "A entered 10", "A exited 190", "source ended 0"}));
}

TEST_F(DragTest, ADestinationRefusingTheDropIsExitedNotPerformed)
{
    // Covers the whole window and offers only move. The source allows only generic, so nothing is
    // left in common.
    auto refusing = std::make_shared<Target>("R", Rect(0, 0, 300, 200), &log, DragOperation::Move);
    window->contentView()->addSubview(refusing);  // on top of the others
    DragDestinationRegistry::registerForDraggedTypes(refusing, {DragType});
    DragSimulator drag;
    EXPECT_EQ(drag.moveTo(window, Point{20, 10}), DragOperation::None);  // move is not allowed by the source
    drag.drop();
    // Without a common operation the drop skips prepare, perform and conclude, and the view gets
    // exited and ended instead.
    EXPECT_EQ(log, QStringList({"source begin", "R entered 10", "R exited 10", "R ended 10", "source ended 0"}));
}

}  // namespace

namespace {

TEST(DragDestinationRegistryEntries, GoWithTheirResponderAndNeverPassToALaterOne)
{
    // Keeps one view per round alive, so that entries which must last exist next to ones that must
    // go.
    std::vector<std::shared_ptr<View>> kept;
    for (int round = 0; round < 40; ++round) {
        // Views that go at once free their addresses for the next ones,
        // which must start unregistered.
        for (int i = 0; i < 10; ++i) {
            auto passing = std::make_shared<View>();
            EXPECT_TRUE(DragDestinationRegistry::registeredDraggedTypes(passing.get()).isEmpty());
            // The view is destroyed at the end of this pass while still registered, which is the
            // case under test.
            DragDestinationRegistry::registerForDraggedTypes(passing, {DragType});
        }
        kept.push_back(std::make_shared<View>());
        DragDestinationRegistry::registerForDraggedTypes(kept.back(), {DragType});
        // Registering the same view again must not list the first type twice: the expected result
        // is the two types, once each.
        DragDestinationRegistry::registerForDraggedTypes(kept.back(), {DragType, PasteboardType::TIFF});
    }
    // Removes one entry by hand. The loop below expects an empty list for index 3 and both types
    // for the other 39 views.
    DragDestinationRegistry::unregisterDraggedTypes(kept[3].get());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(DragDestinationRegistry::registeredDraggedTypes(kept[i].get()),
                  i == 3 ? QStringList() : QStringList({DragType, PasteboardType::TIFF}))
            << i;
}

}  // namespace
