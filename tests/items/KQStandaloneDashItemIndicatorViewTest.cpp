/*
 * These tests set up an indicator view, draw it into a recording painter and compare the recorded
 * shape and colour with tables of expected values. The level picks the mark, the accent and theme
 * pick its colour, and the level from which marks are hidden, together with the item's text,
 * decides whether it is drawn fully, faintly or not at all. The helpers below make a fresh view
 * for a level and return what it painted, so settings do not leak from one case to the next.
 */
#include "FakeOutline.h"
#include "items/KQStandaloneDashItemIndicatorView.h"
#include "platform/ui/drawing/RecordingPainter.h"

#include <gtest/gtest.h>

using platform::BezierPath;
using platform::Color;
using platform::PaintOperation;
using platform::Rect;
using platform::RecordingPainter;

namespace {

// Displays the whole bounds into a painter of the same size as the helper's views. The operations
// are returned by value, as the painter is gone once the function ends.
std::vector<PaintOperation> draw(KQStandaloneDashItemIndicatorView& view)
{
    RecordingPainter painter(platform::Size{20, 20});
    view.displayRectIgnoringOpacity(view.bounds(), painter);
    return painter.operations();
}

// Sets just the level; accent, theme and hiding keep their initial values, under which a mark is
// drawn in opaque black.
std::shared_ptr<KQStandaloneDashItemIndicatorView> vectorIndicator(unsigned long level)
{
    auto view = KQStandaloneDashItemIndicatorView::make(Rect(0, 0, 20, 20));
    view->setLevel(level);
    return view;
}

Color blue()
{
    return Color::colorWithDeviceRed(0, 0, 1, 1);
}

}  // namespace

TEST(KQStandaloneDashItemIndicatorViewTest, EachLevelDrawsItsMark)
{
    struct Case {
        unsigned long level;
        PaintOperation::Kind kind;
        BezierPath::ShapeKind shape;
        Rect rect;
    };
    // Levels from 4 up share one small square, and 999 checks that a large level does not run past
    // the last mark. The ring of level 3 is inset by half its line width: a 5 wide oval at 7.5
    // with a stroke of 1 reaches from 7 to 13, the same outline as the filled dot of level 2.
    const Case cases[] = {
        {0, PaintOperation::Kind::FillPath, BezierPath::ShapeKind::Rect, Rect(6, 9, 7, 2)},
        {1, PaintOperation::Kind::FillPath, BezierPath::ShapeKind::Rect, Rect(7, 9, 5, 2)},
        {2, PaintOperation::Kind::FillPath, BezierPath::ShapeKind::Oval, Rect(7, 7, 6, 6)},
        {3, PaintOperation::Kind::StrokePath, BezierPath::ShapeKind::Oval, Rect(7.5, 7.5, 5, 5)},
        {4, PaintOperation::Kind::FillPath, BezierPath::ShapeKind::Rect, Rect(9, 8, 3, 3)},
        {5, PaintOperation::Kind::FillPath, BezierPath::ShapeKind::Rect, Rect(9, 8, 3, 3)},
        {999, PaintOperation::Kind::FillPath, BezierPath::ShapeKind::Rect, Rect(9, 8, 3, 3)},
    };
    for (const Case& c : cases) {
        auto view = vectorIndicator(c.level);
        const auto ops = draw(*view);
        // A failed count ends the test here, before the first operation is read from a list that
        // may be empty.
        ASSERT_EQ(ops.size(), 1u) << c.level;
        EXPECT_EQ(ops[0].kind, c.kind) << c.level;
        EXPECT_EQ(ops[0].path.shapeKind(), c.shape) << c.level;
        EXPECT_EQ(ops[0].path.shapeRect(), c.rect) << c.level;
        EXPECT_EQ(ops[0].color(), Color::blackColor()) << c.level;
        if (c.kind == PaintOperation::Kind::StrokePath) {
            EXPECT_EQ(ops[0].path.lineWidth(), 1.0);
        }
    }
}

TEST(KQStandaloneDashItemIndicatorViewTest, ColourFollowsAccentCategoryAndTheme)
{
    struct Case {
        std::optional<Color> accent;  // nothing: keep the set-up's black
        // When set, the accent is ignored and the mark falls back to black or white by theme.
        bool dontUseAccent;
        KQThemeKind theme;
        Color expected;
    };
    // The untouched black gives way to white in the dark theme, while a colour that was set stays
    // as it is in both themes. The last case shows that the two blacks are told apart by colour
    // space, not just by their components.
    const Case cases[] = {
        {std::nullopt, false, KQThemeKindLight, Color::blackColor()},
        {std::nullopt, false, KQThemeKindDark, Color::whiteColor()},
        {std::nullopt, false, 7, Color::whiteColor()},  // every kind but 0 draws as dark
        {blue(), false, KQThemeKindLight, blue()},
        {blue(), false, KQThemeKindDark, blue()},
        {blue(), true, KQThemeKindLight, Color::blackColor()},  // an item with a category
        {blue(), true, KQThemeKindDark, Color::whiteColor()},
        // A black made in another colour space is an accent.
        {Color::colorWithDeviceRed(0, 0, 0, 1), false, KQThemeKindDark, Color::colorWithDeviceRed(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        auto view = vectorIndicator(1);
        if (c.accent)
            view->setAccentColor(*c.accent);
        view->setDontUseAccentColor(c.dontUseAccent);
        view->setTheme(c.theme);
        // The colour is checked both as reported and as painted, so the two cannot drift apart.
        EXPECT_EQ(view->markColor(), c.expected);
        const auto ops = draw(*view);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].color(), c.expected);
    }
}

TEST(KQStandaloneDashItemIndicatorViewTest, HiddenLevelsDrawNothingWithTextAndAFaintMarkWhenEmpty)
{
    struct Case {
        unsigned long level;
        long hiddenFrom;
        bool hasText;
        bool draws;
        double alpha;
    };
    // A level counts as hidden once it reaches the limit: with a limit of 3, level 2 is drawn in
    // full and level 3 is not. A limit of 0 hides even level 0. Hidden items with text draw
    // nothing, and hidden empty ones get a mark at a quarter opacity.
    const Case cases[] = {
        {2, 3, true, true, 1.0},    {2, 3, false, true, 1.0},   {3, 3, true, false, 0},
        {3, 3, false, true, 0.25},  {8, 3, false, true, 0.25},  {0, 0, true, false, 0},
        {0, 0, false, true, 0.25},  {50, 10000, true, true, 1.0},
    };
    for (const Case& c : cases) {
        auto view = vectorIndicator(c.level);
        view->setHiddenFromLevel(c.hiddenFrom);
        // The item is given the same level as the view, so updating from it brings in the text
        // without changing the level under test.
        view->updateForItem(std::make_shared<FakeItem>(int(c.level), c.hasText ? QStringLiteral("x") : QString()), nullptr);
        const auto ops = draw(*view);
        ASSERT_EQ(ops.size(), c.draws ? 1u : 0u) << c.level << " from " << c.hiddenFrom << " text " << c.hasText;
        // Nothing was recorded for these cases, so there is no colour to read and their alpha of 0
        // is not compared.
        if (!c.draws)
            continue;
        const Color color = ops[0].color();
        EXPECT_DOUBLE_EQ(color.alphaComponent(), c.alpha) << c.level;
        if (c.alpha < 1) {
            // A faint mark is expected in sRGB whatever space its base colour came from; marks at
            // full strength are not held to this.
            EXPECT_EQ(color.colorSpace(), Color::Space::SRGB);
        }
    }
}

TEST(KQStandaloneDashItemIndicatorViewTest, FaintRingOnAnEmptyHiddenItemIsAQuarterOpaqueRing)
{
    auto view = vectorIndicator(3);
    // No item has been given to the view, and it then counts as empty, so level 3 at a limit of 3
    // yields the faint mark instead of none.
    view->setHiddenFromLevel(3);
    view->setAccentColor(blue());
    const auto ops = draw(*view);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, PaintOperation::Kind::StrokePath);
    EXPECT_EQ(ops[0].path.shapeKind(), BezierPath::ShapeKind::Oval);
    // The accent was made as a device colour, but the faint version has the same components in
    // sRGB with alpha 0.25.
    EXPECT_EQ(ops[0].color(), Color::colorWithSRGBRed(0, 0, 1, 0.25));
}

TEST(KQStandaloneDashItemIndicatorViewTest, ChangesAskForARedraw)
{
    auto view = vectorIndicator(0);
    // The changes run in order on one view, and each sets a value that differs from the one before
    // it.
    const std::vector<std::function<void()>> changes = {
        [&] { view->setLevel(2); },
        [&] { view->setTheme(KQThemeKindDark); },
        [&] { view->setAccentColor(blue()); },
    };
    for (const auto& change : changes) {
        // Displaying first clears the pending redraw, so the flag checked afterwards comes from
        // this change and not from an earlier one.
        view->display();
        change();
        EXPECT_TRUE(view->needsDisplay());
    }
    // The level set by the first change is still in force, so the label names 2 and not the 0 the
    // view started with.
    EXPECT_EQ(view->accessibilityLabel(), QStringLiteral("Indicator: Level 2"));
}
