/*
 * Checks the layout from constraint to frame: activating constraints places them on a holder,
 * layoutSubtreeIfNeeded solves what has changed and sets frames, and the views' layout hooks run.
 * The early tests verify arithmetic, priorities, conflicts and where constraints are held. The
 * later ones verify how little work a pass does, by counting solved groups and layout calls, and
 * use a document of several hundred rows to place changes far apart. Each change must be followed
 * by a layout pass before frames are read. In unflipped containers a distance from the top has to
 * be converted to a y from the bottom.
 */
#include "platform/core/base/Log.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/LayoutEngine.h"
#include "tests/platform/ui/views/LayoutTestViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace platform;
using kqtest::SizedView;

namespace {

// The frame still matters although translation is off: a part of it that no constraint determines
// is kept, as the test with a zero multiplier relies on.
std::shared_ptr<SizedView> constrainedSubview(const ViewPtr& parent, Rect frame = Rect())
{
    auto v = std::make_shared<SizedView>(frame);
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(v);
    return v;
}

}  // namespace

TEST(Layout, AnchorsCentreSizeAndAspect)
{
    auto container = std::make_shared<SizedView>(Rect(0, 0, 200, 100));
    auto dot = constrainedSubview(container);
    auto image = constrainedSubview(container);
    LayoutConstraint::activateConstraints({
        dot->centerXAnchor().constraintEqualToAnchor(container->centerXAnchor()),
        dot->centerYAnchor().constraintEqualToAnchor(container->centerYAnchor()),
        dot->widthAnchor().constraintEqualToConstant(9),
        dot->heightAnchor().constraintEqualToConstant(9),
        // An image view: height = width * (image height / image width).
        image->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), 10),
        image->topAnchor().constraintEqualToAnchor(container->topAnchor(), 15),
        image->widthAnchor().constraintEqualToConstant(80),
        image->heightAnchor().constraintEqualToAnchor(image->widthAnchor(), 30.0 / 120.0, 0),
    });
    container->layoutSubtreeIfNeeded();
    // Centred in 200 by 100: x = (200 - 9) / 2 = 95.5 and y = (100 - 9) / 2 = 45.5. Fractions are
    // kept and not rounded to whole points.
    EXPECT_EQ(dot->frame(), Rect(95.5, 45.5, 9, 9));
    // The height is 80 * 30 / 120 = 20, so y = 100 - 15 - 20 = 65.
    EXPECT_EQ(image->frame(), Rect(10, 65, 80, 20));  // unflipped: 15 below the top edge
}

TEST(Layout, SingleItemConstraintWithMultiplierZero)
{
    // height = 0 with no second item; width = a constant with multiplier 0.
    auto container = std::make_shared<SizedView>(Rect(0, 0, 200, 100), true);
    auto v = constrainedSubview(container, Rect(3, 4, 50, 60));
    auto height = LayoutConstraint::constraintWithItem(v, LayoutAttribute::Height, LayoutRelation::Equal, nullptr,
                                                       LayoutAttribute::NotAnAttribute, 0, 0);
    // Names an attribute for the second item but gives no item; with multiplier 0 only the
    // constant 120 is left.
    auto width = LayoutConstraint::constraintWithItem(v, LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
                                                      LayoutAttribute::Width, 0, 120);
    LayoutConstraint::activateConstraints({height, width});
    // With just one view involved, that view is the holder.
    EXPECT_EQ(height->holder(), v);
    container->layoutSubtreeIfNeeded();
    // Nothing constrains the position, so the origin 3, 4 comes from the starting frame while both
    // sizes are replaced.
    EXPECT_EQ(v->frame(), Rect(3, 4, 120, 0));
}

TEST(Layout, ActivationInstallsOnTheCommonAncestorAndRemovalDeactivates)
{
    auto root = std::make_shared<View>(Rect(0, 0, 300, 100));
    auto row = constrainedSubview(root);
    auto content = constrainedSubview(row);
    auto stranger = std::make_shared<View>();
    // The three constraints differ in how far they reach: pin stays between content and row, while
    // rowPin and across both involve the root and so have to be held there.
    auto pin = content->leadingAnchor().constraintEqualToAnchor(row->leadingAnchor(), 5);
    auto rowPin = row->widthAnchor().constraintEqualToAnchor(root->widthAnchor());
    auto across = content->widthAnchor().constraintEqualToAnchor(root->widthAnchor(), 0.5, 0);
    LayoutConstraint::activateConstraints({pin, rowPin, across});
    EXPECT_EQ(pin->holder(), row);
    EXPECT_EQ(rowPin->holder(), root);
    EXPECT_EQ(across->holder(), root);

    LogCapture::clear();
    auto impossible = stranger->widthAnchor().constraintEqualToAnchor(row->widthAnchor());
    // The stranger shares no ancestor with the row, so there is no view to hold the constraint: it
    // stays inactive and one line is logged.
    impossible->setActive(true);
    EXPECT_FALSE(impossible->isActive());
    EXPECT_EQ(LogCapture::lines().size(), 1);

    // Leaving the tree drops the constraints that reach outside it only.
    row->removeFromSuperview();
    EXPECT_FALSE(rowPin->isActive());
    EXPECT_FALSE(across->isActive());
    EXPECT_TRUE(pin->isActive());
    pin->setActive(false);
    // The pin was the last constraint the row held, so nothing may be left behind after it is
    // switched off.
    EXPECT_TRUE(row->constraints().empty());
}

TEST(Layout, ChangingAConstantRelaysOutAndTheSameConstantDoesNothing)
{
    auto container = std::make_shared<SizedView>(Rect(0, 0, 300, 40));
    auto indicator = constrainedSubview(container);
    auto leading = indicator->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), 12);
    LayoutConstraint::activateConstraints({leading, indicator->widthAnchor().constraintEqualToConstant(20),
                                           indicator->topAnchor().constraintEqualToAnchor(container->topAnchor()),
                                           indicator->heightAnchor().constraintEqualToConstant(10)});
    container->layoutSubtreeIfNeeded();
    // Unflipped and 40 high: touching the top with a height of 10 gives y = 40 - 10 = 30.
    EXPECT_EQ(indicator->frame(), Rect(12, 30, 20, 10));

    int sizeChanges = 0;
    indicator->onSizeChange = [&] { ++sizeChanges; };
    // The second 40 repeats the value already set, and the last step goes negative, which must
    // move the view past the container's left edge without being clamped.
    const struct {
        double constant, x;
    } steps[] = {{40, 40}, {40, 40}, {0, 0}, {-5.5, -5.5}};
    for (const auto& step : steps) {
        leading->setConstant(step.constant);
        container->layoutSubtreeIfNeeded();
        EXPECT_EQ(indicator->frame().origin.x, step.x);
    }
    EXPECT_EQ(sizeChanges, 0);  // only the origin moved
}

TEST(Layout, APassEndsWhenAHookSetsTheSameConstantAgain)
{
    auto container = std::make_shared<SizedView>(Rect(0, 0, 300, 40));
    auto text = constrainedSubview(container);
    auto width = text->widthAnchor().constraintEqualToConstant(100);
    LayoutConstraint::activateConstraints({width, text->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor())});
    int hookCalls = 0;
    // Runs from inside the layout pass, when the text first gets its width of 100. Setting a
    // constant there could ask for another round.
    text->onSizeChange = [&] {
        ++hookCalls;
        width->setConstant(100);  // what a redraw hook does: the same value again
    };
    LogCapture::clear();
    container->layoutSubtreeIfNeeded();
    EXPECT_EQ(text->frame().size.width, 100);
    // One size change, one call: the repeated constant counted as no change, so no further round
    // was needed.
    EXPECT_EQ(hookCalls, 1);
    EXPECT_FALSE(container->needsLayout());
    EXPECT_TRUE(LogCapture::lines().isEmpty());

    // A hook that keeps changing the constant cannot make the pass loop.
    text->onSizeChange = [&] { width->setConstant(width->constant() == 100 ? 101 : 100); };
    // A width of 50 makes the hook set 100, that makes it set 101, then 100 again, and so on. The
    // pass has to give up by itself and log that.
    width->setConstant(50);
    container->layoutSubtreeIfNeeded();
    EXPECT_TRUE(LogCapture::contains(
        QStringLiteral("Layout did not settle; the remaining changes wait for the next pass")));
}

TEST(Layout, UnsatisfiableConstraintsBreakOneAndKeepTheRest)
{
    auto container = std::make_shared<SizedView>(Rect(0, 0, 300, 40));
    auto v = constrainedSubview(container);
    LogCapture::clear();
    // Two conflicts at once: width 50 against 60, and a trailing edge at 7 + 50 = 57 against the
    // demand for at least 500. Each costs one constraint and logs one line.
    LayoutConstraint::activateConstraints({
        v->widthAnchor().constraintEqualToConstant(50),
        v->widthAnchor().constraintEqualToConstant(60),
        v->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), 7),
        v->trailingAnchor().constraintLessThanOrEqualToAnchor(container->trailingAnchor()),
        v->trailingAnchor().constraintGreaterThanOrEqualToAnchor(container->leadingAnchor(), 500),
    });
    container->layoutSubtreeIfNeeded();
    EXPECT_EQ(v->frame().origin.x, 7);
    // The width activated first is the one that holds.
    EXPECT_EQ(v->frame().size.width, 50);
    EXPECT_EQ(LogCapture::lines().size(), 2);
    for (const QString& line : LogCapture::lines())
        EXPECT_TRUE(line.startsWith(QStringLiteral("Unable to simultaneously satisfy constraints"))) << line.toStdString();
}

TEST(Layout, HuggingAndCompressionResistanceDecideBetweenTwoLabels)
{
    // Two labels that together do not fit: the one with the lower
    // compression resistance gives way.
    struct Case {
        LayoutPriority scale, type;
        double scaleWidth, typeWidth;
    };
    // Together the labels want 80 + 100 = 180 in 120, so 60 must go. With type weaker it shrinks
    // to 100 - 60 = 40 and scale keeps 80; with scale weaker it shrinks to 80 - 60 = 20 and type
    // keeps 100.
    const Case cases[] = {{250, 240, 80, 40}, {240, 250, 20, 100}};
    for (const Case& c : cases) {
        auto container = std::make_shared<SizedView>(Rect(0, 0, 120, 20));
        auto scale = constrainedSubview(container);
        auto type = constrainedSubview(container);
        scale->setIntrinsic({80, 15});
        type->setIntrinsic({100, 15});
        scale->setContentCompressionResistancePriority(c.scale, LayoutConstraintOrientation::Horizontal);
        type->setContentCompressionResistancePriority(c.type, LayoutConstraintOrientation::Horizontal);
        // Ties the labels to both edges and to each other without gaps, so the whole shortfall
        // must be taken from their widths.
        LayoutConstraint::activateConstraints(LayoutConstraint::constraintsWithVisualFormat(
            QStringLiteral("H:|[scale][type]|"), 0, {}, {{QStringLiteral("scale"), scale}, {QStringLiteral("type"), type}}));
        container->layoutSubtreeIfNeeded();
        EXPECT_EQ(scale->frame().size.width, c.scaleWidth);
        EXPECT_EQ(type->frame().size.width, c.typeWidth);
    }
}

TEST(Layout, ContentDecidesTheHeightOfAConstrainedContainer)
{
    // The attachment container: its subviews' heights make its own height,
    // and it keeps its distance to the row's top.
    auto row = std::make_shared<SizedView>(Rect(0, 0, 300, 200), false);
    // No height is set for the container. It follows from the vertical chain below, which links
    // its top and bottom through both attachments.
    auto container = constrainedSubview(row);
    auto a = constrainedSubview(container);
    auto b = constrainedSubview(container);
    a->setIntrinsic({50, 30});
    b->setIntrinsic({50, 20});
    LayoutConstraint::activateConstraints({container->topAnchor().constraintEqualToAnchor(row->topAnchor(), 10),
                                           container->leadingAnchor().constraintEqualToAnchor(row->leadingAnchor()),
                                           container->widthAnchor().constraintEqualToConstant(100)});
    const ViewsDictionary views{{QStringLiteral("attachment0"), a}, {QStringLiteral("attachment1"), b}};
    auto vertical = LayoutConstraint::constraintsWithVisualFormat(
        QStringLiteral("V:|-0-[attachment0]-5-[attachment1]-5-|"), 0, {}, views);
    LayoutConstraint::activateConstraints(vertical);
    row->layoutSubtreeIfNeeded();
    // The height is 0 + 30 + 5 + 20 + 5 = 60, so in the unflipped row, 200 high, y = 200 - 10 - 60
    // = 130.
    EXPECT_EQ(container->frame(), Rect(0, 130, 100, 60));
    EXPECT_EQ(a->frame().origin.y, 30);  // unflipped container: the first attachment on top
    EXPECT_EQ(b->frame().origin.y, 5);

    // Growing a text view's intrinsic height grows the container.
    a->setIntrinsic({50, 50});
    row->layoutSubtreeIfNeeded();
    // The first attachment grew by 20: the height becomes 80 and y = 200 - 10 - 80 = 110, so the
    // top edge stays where it was.
    EXPECT_EQ(container->frame(), Rect(0, 110, 100, 80));
    LayoutConstraint::deactivateConstraints(vertical);
    // The chain was held by the container and is gone. The top and leading constraints involve the
    // row and are held there, so they do not count here.
    EXPECT_EQ(container->constraints().size(), 1u);  // its own width stays
}

TEST(Layout, LayoutHooksRunOnceForViewsThatNeedIt)
{
    auto root = std::make_shared<SizedView>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<SizedView>(Rect(0, 0, 10, 10));
    root->addSubview(child);
    root->layoutSubtreeIfNeeded();
    // A new view needs layout from the start, so the first pass calls it once; the second pass
    // finds nothing to do.
    EXPECT_EQ(child->layoutCount, 1);
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(child->layoutCount, 1);
    // Only the child is marked, yet the pass starts at the root and must still find its way down
    // to it.
    child->setNeedsLayout(true);
    EXPECT_TRUE(child->needsLayout());
    root->layoutSubtreeIfNeeded();
    EXPECT_EQ(child->layoutCount, 2);
    EXPECT_FALSE(child->needsLayout());
}

TEST(Layout, ARowLaysOutItsOwnSubtreeAndTheRestWaitsForTheWholeTree)
{
    auto document = std::make_shared<SizedView>(Rect(0, 0, 300, 80), true);
    std::shared_ptr<SizedView> rows[2], texts[2];
    for (int i = 0; i < 2; ++i) {
        rows[i] = std::make_shared<SizedView>(Rect(0, 40.0 * i, 300, 40), true);
        document->addSubview(rows[i]);
        // Each text is tied to its own row alone, so the rows can be solved independently of each
        // other.
        texts[i] = constrainedSubview(rows[i]);
        texts[i]->setIntrinsic({100, 17});
        LayoutConstraint::activateConstraints(
            {texts[i]->leadingAnchor().constraintEqualToAnchor(rows[i]->leadingAnchor(), 20),
             texts[i]->topAnchor().constraintEqualToAnchor(rows[i]->topAnchor(), 4)});
    }
    document->layoutSubtreeIfNeeded();
    EXPECT_EQ(texts[0]->frame(), Rect(20, 4, 100, 17));
    EXPECT_EQ(texts[1]->frame(), Rect(20, 4, 100, 17));

    // Both texts change, but the next pass is started from the first row only.
    texts[0]->setIntrinsic({150, 34});
    texts[1]->setIntrinsic({60, 17});
    rows[0]->layoutSubtreeIfNeeded();
    EXPECT_EQ(texts[0]->frame(), Rect(20, 4, 150, 34));
    EXPECT_EQ(texts[1]->frame(), Rect(20, 4, 100, 17));  // not in that row
    document->layoutSubtreeIfNeeded();
    // The second text's change was not lost; it waited until a pass covered its row.
    EXPECT_EQ(texts[1]->frame(), Rect(20, 4, 60, 17));

    // A constraint installed by hand on the row reaches outside it: the
    // document takes part with its frame.
    rows[1]->addConstraint(texts[1]->widthAnchor().constraintEqualToAnchor(document->widthAnchor(), 0.1, 0));
    rows[1]->layoutSubtreeIfNeeded();
    // 0.1 * 300 = 30. The constraint wins over the text's own content width of 60.
    EXPECT_EQ(texts[1]->frame(), Rect(20, 4, 30, 17));
}

TEST(Layout, OnlyTheGroupsAChangeTouchesAreSolvedAgain)
{
    auto document = std::make_shared<SizedView>(Rect(0, 0, 300, 120), true);
    std::vector<std::shared_ptr<SizedView>> texts;
    for (int i = 0; i < 3; ++i) {
        auto row = std::make_shared<SizedView>(Rect(0, 40.0 * i, 300, 40), true);
        // Lets the row's width follow the document when that is resized further down.
        row->setAutoresizingMask(AutoresizingMask::WidthSizable);
        document->addSubview(row);
        auto text = constrainedSubview(row);
        // Having no width of its own, the text takes it from the margins: 300 - 20 - 20 = 260.
        text->setIntrinsic({ViewNoIntrinsicMetric, 17});
        LayoutConstraint::activateConstraints(LayoutConstraint::constraintsWithVisualFormat(
            QStringLiteral("H:|-20-[text]-20-|"), 0, {}, {{QStringLiteral("text"), text}}));
        LayoutConstraint::activateConstraints(LayoutConstraint::constraintsWithVisualFormat(
            QStringLiteral("V:|-4-[text]"), 0, {}, {{QStringLiteral("text"), text}}));
        texts.push_back(text);
    }
    document->layoutSubtreeIfNeeded();
    // Each row with its text forms a separate group, as no constraint links one row to another.
    EXPECT_EQ(LayoutEngine::lastSolvedGroupCount(), 3);

    texts[1]->setIntrinsic({ViewNoIntrinsicMetric, 34});
    document->layoutSubtreeIfNeeded();
    // Only the group of the changed text is solved, and the other texts keep their frames.
    EXPECT_EQ(LayoutEngine::lastSolvedGroupCount(), 1);
    EXPECT_EQ(texts[1]->frame(), Rect(20, 4, 260, 34));
    EXPECT_EQ(texts[0]->frame(), Rect(20, 4, 260, 17));

    // A wider document widens every row, and every row is laid out again.
    document->setFrameSize(Size{400, 120});
    document->layoutSubtreeIfNeeded();
    // The new row width, 400, is an input to every group, so all three are solved again: 400 - 20
    // - 20 = 360.
    EXPECT_EQ(LayoutEngine::lastSolvedGroupCount(), 3);
    for (const auto& text : texts)
        EXPECT_EQ(text->frame().size.width, 360);
}

// A document with many rows keeps its subviews in runs; the layout walks
// skip the runs nothing changed in, so these place their changes in runs
// far apart, in runs that split while marked and in rows that come back
// already changed.
namespace {

// Builds a flipped document of equal rows, each with one text held 20 from both sides and 2 from
// the top, and lays it out once. Entry i of rows, texts and leadings belongs to the same row, so
// changes to these lists have to be made together.
struct WideDocument {
    static constexpr int Rows = 300;  // several runs of subviews

    WideDocument()
    {
        for (int i = 0; i < Rows; ++i)
            addRow(i);
        document->layoutSubtreeIfNeeded();
    }

    // Inserts a row at index at, which may be at most the present number of rows: behind all
    // others for 0, otherwise just above row at - 1. It relies on the document's subviews being in
    // the same order as rows. Existing rows are not moved, so a row inserted in the middle
    // overlaps one already there; the tests look at text frames, which are relative to the row.
    std::shared_ptr<SizedView> addRow(int at)
    {
        auto row = std::make_shared<SizedView>(Rect(0, 20.0 * at, 300, 20), true);
        document->addSubview(row, at == 0 ? WindowOrderingMode::Below : WindowOrderingMode::Above,
                             at == 0 ? nullptr : document->subviews()[size_t(at - 1)]);
        auto text = constrainedSubview(row);
        text->setIntrinsic({ViewNoIntrinsicMetric, 17});
        // Kept apart from the others so that a test can later change its constant through
        // leadings.
        auto leading = text->leadingAnchor().constraintEqualToAnchor(row->leadingAnchor(), 20);
        LayoutConstraint::activateConstraints(
            {leading, text->trailingAnchor().constraintEqualToAnchor(row->trailingAnchor(), -20),
             text->topAnchor().constraintEqualToAnchor(row->topAnchor(), 2)});
        rows.insert(rows.begin() + at, row);
        texts.insert(texts.begin() + at, text);
        leadings.insert(leadings.begin() + at, leading);
        return row;
    }

    // Initialised before the constructor's body runs, so the document is ready when the first row
    // is added.
    std::shared_ptr<SizedView> document = std::make_shared<SizedView>(Rect(0, 0, 300, 20.0 * Rows), true);
    std::vector<std::shared_ptr<SizedView>> rows, texts;
    LayoutConstraints leadings;
};

}  // namespace

TEST(Layout, AWideDocumentSolvesAndLaysOutExactlyTheRowsThatChanged)
{
    // The constructor has already run one pass, so what is measured below comes only from the
    // changes made here.
    WideDocument wide;
    for (const auto& text : wide.texts)
        ASSERT_EQ(text->frame(), Rect(20, 2, 260, 17));

    // First, middle and last run, and the same run twice.
    const std::vector<size_t> changed{0, 150, 151, WideDocument::Rows - 1};
    for (size_t i : changed) {
        wide.leadings[i]->setConstant(30);
        // The changed constant has to be solved and this mark has to bring a layout call; frames
        // and call counts are checked separately below.
        wide.rows[i]->setNeedsLayout(true);
    }
    // Building the document has laid the rows out already, so only the difference from these
    // counts belongs to the next pass.
    std::vector<int> hooksBefore;
    for (const auto& row : wide.rows)
        hooksBefore.push_back(row->layoutCount);
    wide.document->layoutSubtreeIfNeeded();
    // One group for each changed row, 4 out of 300.
    EXPECT_EQ(LayoutEngine::lastSolvedGroupCount(), int(changed.size()));
    for (size_t i = 0; i < wide.rows.size(); ++i) {
        const bool isChanged = std::find(changed.begin(), changed.end(), i) != changed.end();
        // Leading 30 and trailing 20 leave 300 - 50 = 250. The unchanged rows are checked too, so
        // work done in a wrong row shows up.
        EXPECT_EQ(wide.texts[i]->frame(), isChanged ? Rect(30, 2, 250, 17) : Rect(20, 2, 260, 17)) << i;
        EXPECT_EQ(wide.rows[i]->layoutCount - hooksBefore[i], isChanged ? 1 : 0) << i;
    }

    // Nothing left over for the next pass.
    wide.document->layoutSubtreeIfNeeded();
    EXPECT_EQ(wide.rows[150]->layoutCount - hooksBefore[150], 1);
    wide.leadings[151]->setConstant(40);
    wide.document->layoutSubtreeIfNeeded();
    // Marks from the earlier pass must be gone: only row 151 is solved, with a width of 300 - 40 -
    // 20 = 240.
    EXPECT_EQ(LayoutEngine::lastSolvedGroupCount(), 1);
    EXPECT_EQ(wide.texts[151]->frame(), Rect(40, 2, 240, 17));
}

TEST(Layout, RowsInsertedIntoAWideDocumentAreSolvedWhereverTheyLand)
{
    WideDocument wide;
    // Enough rows into one place that its run splits while it is marked.
    for (int i = 0; i < 100; ++i)
        wide.addRow(120);
    // A row changed while out of the document comes back with its change.
    auto moved = wide.rows[10];
    // From here the document's order no longer matches rows, so addRow must not be used after this
    // point.
    moved->removeFromSuperview();
    wide.document->layoutSubtreeIfNeeded();
    // The row itself holds this constraint, so it stays active while the row is outside the
    // document, and the change is recorded there.
    wide.leadings[10]->setConstant(50);
    wide.document->addSubview(moved, WindowOrderingMode::Above, wide.rows[250]);

    // This pass has to discover the change that the returning row brought with it, though it was
    // made outside the document.
    wide.document->layoutSubtreeIfNeeded();
    for (size_t i = 0; i < wide.rows.size(); ++i)
        EXPECT_EQ(wide.texts[i]->frame(), i == 10 ? Rect(50, 2, 230, 17) : Rect(20, 2, 260, 17)) << i;
    // Every insertion at 120 pushes the earlier ones up, so the new rows end at 120 to 219. Two
    // passes have run, but each row may be laid out only in the first.
    for (size_t i = 120; i < 220; ++i)
        EXPECT_EQ(wide.rows[i]->layoutCount, 1) << i;
}

TEST(Layout, AHookAskingAnEarlierRowForLayoutIsServedInTheSamePass)
{
    WideDocument wide;
    auto early = wide.rows[5];
    auto late = wide.rows[280];
    // Marks another view as needing layout from within its own layout call. The pointer is cleared
    // before use, so it asks once and cannot keep the pass going; it does not own the view, which
    // rows keeps alive.
    struct AskingView : SizedView {
        using SizedView::SizedView;
        void layout() override
        {
            SizedView::layout();
            if (ask)
                std::exchange(ask, nullptr)->setNeedsLayout(true);
        }
        View* ask = nullptr;
    };
    auto asking = std::make_shared<AskingView>(late->frame(), true);
    // Puts the asking view in the place of row 280, far behind row 5, so a walk in order has
    // passed the early row by the time the request is made.
    wide.document->replaceSubview(late, asking);
    wide.document->layoutSubtreeIfNeeded();
    const int before = early->layoutCount;

    asking->ask = early.get();
    asking->setNeedsLayout(true);
    wide.document->layoutSubtreeIfNeeded();
    // Served exactly once and in the same pass: a request to a row already passed is neither lost
    // nor left for later.
    EXPECT_EQ(early->layoutCount, before + 1);
    EXPECT_FALSE(early->needsLayout());
}

TEST(Layout, AConstraintFromTheDocumentReachesARowFarAwayFromTheChange)
{
    WideDocument wide;
    // The last row's text follows the first row's text: the document holds
    // the constraint and nothing in the last row itself changes.
    auto follow = wide.texts.back()->widthAnchor().constraintEqualToAnchor(wide.texts.front()->widthAnchor());
    // With both margins active the last text would be fixed at 260 and conflict once the first
    // text changes. Without its leading margin, only the trailing edge at 280 and the followed
    // width decide its place.
    wide.leadings.back()->setActive(false);
    follow->setActive(true);
    wide.document->layoutSubtreeIfNeeded();
    // Nothing moves yet: the width of 260 followed from the first text puts the left edge at 280 -
    // 260 = 20, as before.
    EXPECT_EQ(wide.texts.back()->frame(), Rect(20, 2, 260, 17));

    wide.leadings.front()->setConstant(100);
    wide.document->layoutSubtreeIfNeeded();
    EXPECT_EQ(wide.texts.front()->frame(), Rect(100, 2, 180, 17));
    // The first text shrinks to 300 - 100 - 20 = 180. The last takes that width and starts at 280
    // - 180 = 100, although its own row was never touched.
    EXPECT_EQ(wide.texts.back()->frame(), Rect(100, 2, 180, 17));
}
