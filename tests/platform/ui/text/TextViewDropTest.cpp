/*
 * Simulates drags of the string "XY" onto a text view holding "ab" and checks both the operation
 * reported by the drop and the text left behind. The helper builds an item, opens a session with a
 * copy-only source, moves the simulated pointer to one glyph and drops. A view subclass turns down
 * drags by their content and passes the others on to the ordinary text view.
 */
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DragSimulator.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextContainer.h"

#include "tests/platform/ui/text/TextViewFixture.h"
#include "tests/support/Printers.h"

using namespace platform;

namespace {

class CopySource : public DraggingSource {
public:
    unsigned draggingSession_sourceOperationMaskForDraggingContext(DraggingSession*, DraggingContext) override
    {
        return DragOperation::Copy;
    }
};

// Refuses drags that carry one type, as the item views refuse image files.
class RefusingTextView : public TextView {
public:
    using TextView::TextView;
    unsigned dragOperationForDraggingInfo_type(DraggingSession& info, const QString& type) override
    {
        // Looks at the whole pasteboard instead of the type being asked about, so a drag that also
        // offers a plain string is refused when a file URL comes with it.
        if (info.draggingPasteboard()->types().contains(QStringLiteral("public.file-url")))
            return DragOperation::None;
        return TextView::dragOperationForDraggingInfo_type(info, type);
    }
};

class TextViewDropTest : public kqtest::TextViewFixtureT<RefusingTextView> {
protected:
    void SetUp() override
    {
        // Must come before the base set-up, which builds the window and view: resetting afterwards
        // would drop whatever they register while being built.
        DragDestinationRegistry::resetForTesting();
        kqtest::TextViewFixtureT<RefusingTextView>::SetUp();
        view->setString(QStringLiteral("ab"));
    }
    unsigned dragOnto(qint64 index, const QStringList& extraTypes = {})
    {
        auto item = std::make_shared<PasteboardItem>();
        item->setString(QStringLiteral("XY"), PasteboardType::String);
        for (const QString& type : extraTypes)
            item->setString(QStringLiteral("file:///tmp/a.png"), type);
        auto session = DraggingSession::beginDraggingSessionWithItems(
            {std::make_shared<DraggingItem>(item)}, Event::mouse(EventType::LeftMouseDown, Point{}), nullptr, source);
        const Rect glyph = view->layoutManager()->boundingRectForGlyphRange_inTextContainer(
            Range{index, 1}, view->textContainer().get());
        DragSimulator simulator(session);
        // One point inside the glyph's left edge, the drop lands before that character: index 1 is
        // "b", so "XY" goes between "a" and "b". The point is handed over in window coordinates.
        simulator.moveTo(window, view->convertPoint_toView(Point{glyph.minX() + 1, glyph.midY()}, nullptr));
        return simulator.drop();
    }
    std::shared_ptr<CopySource> source = std::make_shared<CopySource>();
};

TEST_F(TextViewDropTest, DroppedTextIsInsertedWhereItLandsUnlessRefused)
{
    EXPECT_EQ(dragOnto(1), DragOperation::Copy);
    EXPECT_EQ(view->string(), QStringLiteral("aXYb"));
    undoManager().undo();
    EXPECT_EQ(view->string(), QStringLiteral("ab"));

    EXPECT_EQ(dragOnto(1, {QStringLiteral("public.file-url")}), DragOperation::None);
    view->setEditable(false);
    EXPECT_EQ(dragOnto(1), DragOperation::None);
    EXPECT_EQ(view->string(), QStringLiteral("ab"));
}

}  // namespace
