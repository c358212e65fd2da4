/*
 * Tests how views map coordinates, clip, resize their subviews, find the view under a point and
 * keep their subviews in order. Most tests run a table of inputs and expected results over a small
 * hierarchy that mixes flipped views (y down from the top) with unflipped ones (y up from the
 * bottom). The Tree fixture adds a scrolled clip view, so that a conversion has to combine offset,
 * flip and scroll. The last test records the hooks a view calls as subviews come and go.
 */
#include "tests/platform/ui/views/LayoutTestViews.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using kqtest::SizedView;

namespace {

// root (unflipped 400 x 300)
//  └ clip (flipped, at 10,20 size 380 x 260, scrolled: bounds origin 0,50)
//     └ doc (flipped, 380 x 1000)
//        └ row (unflipped, at 0,100 size 300 x 40)
//           └ button (flipped, at 5,10 size 20 x 20)
struct Tree {
    std::shared_ptr<SizedView> root = std::make_shared<SizedView>(Rect(0, 0, 400, 300), false);
    std::shared_ptr<SizedView> clip = std::make_shared<SizedView>(Rect(10, 20, 380, 260), true);
    std::shared_ptr<SizedView> doc = std::make_shared<SizedView>(Rect(0, 0, 380, 1000), true);
    std::shared_ptr<SizedView> row = std::make_shared<SizedView>(Rect(0, 100, 300, 40), false);
    std::shared_ptr<SizedView> button = std::make_shared<SizedView>(Rect(5, 10, 20, 20), true);
    Tree()
    {
        root->addSubview(clip);
        clip->addSubview(doc);
        doc->addSubview(row);
        row->addSubview(button);
        // Scrolls the document up by 50, so document y 50 lies at the top edge of the clip.
        clip->setBoundsOrigin(Point{0, 50});
    }
    View* byName(const char* name) const
    {
        const std::string n(name);
        if (n == "root") return root.get();
        if (n == "clip") return clip.get();
        if (n == "doc") return doc.get();
        if (n == "row") return row.get();
        if (n == "button") return button.get();
        // Any other name ends up here too, so a misspelt name in a table would be taken for the
        // window.
        return nullptr;  // the window
    }
};

}  // namespace

TEST(ViewGeometry, PointsConvertBetweenFlippedAndUnflippedViews)
{
    struct Case {
        const char* from;
        const char* to;
        Point point, expected;
    };
    // For row (0, 38) to root: the flip gives 100 + (40 - 38) = 102 in the document, which is 102
    // - 50 = 52 below the top of the clip. That top is at 20 + 260 = 280 in the root, so y is 280
    // - 52 = 228, and x is 0 + 10. Going the other way undoes the same steps.
    const Case cases[] = {
        // The insert line at y = 38 in a 40-point unflipped row lies at its top edge.
        {"row", "doc", {0, 38}, {0, 102}},
        {"row", "doc", {0, 40}, {0, 100}},
        {"row", "doc", {0, 0}, {0, 140}},
        {"doc", "row", {0, 102}, {0, 38}},
        {"row", "clip", {0, 38}, {0, 102}},
        {"row", "root", {0, 38}, {10, 228}},
        {"row", "window", {0, 38}, {10, 228}},
        {"button", "row", {0, 0}, {5, 30}},
        {"button", "doc", {0, 0}, {5, 110}},
        {"button", "window", {0, 0}, {15, 220}},
        {"window", "button", {15, 220}, {0, 0}},
        {"root", "row", {10, 228}, {0, 38}},
        {"button", "button", {3, 4}, {3, 4}},
    };
    Tree t;
    for (const Case& c : cases) {
        const View* from = t.byName(c.from);
        const View* to = t.byName(c.to);
        // The window is no View to call a method on, so each direction runs only where its
        // receiver exists. With a null target, viaFrom borrows viaTo; with a null source, viaTo is
        // a mere filler and is not compared below.
        const Point viaTo = from ? from->convertPoint_toView(c.point, to) : Point{};
        const Point viaFrom = to ? to->convertPoint_fromView(c.point, from) : viaTo;
        EXPECT_EQ(viaFrom, c.expected) << c.from << " -> " << c.to;
        if (from) {
            EXPECT_EQ(viaTo, c.expected) << c.from << " -> " << c.to;
        }
    }
}

TEST(ViewGeometry, RectanglesConvertAsNormalisedRectangles)
{
    Tree t;
    const Rect insertLine(0, 38, 300, 2);
    // The edges 38 and 40 become 102 and 100. The result starts at the smaller one, so the height
    // stays positive.
    EXPECT_EQ(t.row->convertRect_toView(insertLine, t.doc.get()), Rect(0, 100, 300, 2));
    EXPECT_EQ(t.row->convertRect_toView(insertLine, nullptr), Rect(10, 228, 300, 2));
    EXPECT_EQ(t.doc->convertRect_fromView(Rect(10, 228, 300, 2), nullptr), Rect(0, 100, 300, 2));
    // The scrolled clip shows rows 50 to 310 of the document.
    EXPECT_EQ(t.doc->visibleRect(), Rect(0, 50, 380, 260));
    EXPECT_EQ(t.row->visibleRect(), Rect(0, 0, 300, 40));
    t.clip->setBoundsOrigin(Point{0, 125});
    // The clip now shows document y 125 to 385, and the row spans 100 to 140, so its lower 15
    // points remain. In the unflipped row these are y 0 to 15.
    EXPECT_EQ(t.row->visibleRect(), Rect(0, 0, 300, 15));
    t.row->setHidden(true);
    // The button itself is not hidden; a hidden ancestor is enough to empty its visible rectangle.
    EXPECT_EQ(t.button->visibleRect(), Rect());
}

TEST(ViewGeometry, AutoresizingFollowsTheMask)
{
    using namespace AutoresizingMask;
    struct Case {
        // The change in size is shared equally among the flexible parts, not in proportion to
        // them. Of the 50 points gained across, WidthSizable | MaxXMargin gives 25 to the width,
        // making 75.
        unsigned mask;
        Rect expected;
    };
    // The superview goes from 100 x 100 to 150 x 80; the child starts at 10,10 50 x 50.
    const Case cases[] = {
        {NotSizable, {10, 10, 50, 50}},
        {WidthSizable, {10, 10, 100, 50}},
        {MinXMargin, {60, 10, 50, 50}},
        {MaxXMargin, {10, 10, 50, 50}},
        {WidthSizable | MaxXMargin, {10, 10, 75, 50}},
        {HeightSizable, {10, 10, 50, 30}},
        // A flexible bottom margin keeps the distance to the top edge.
        {MinYMargin, {10, -10, 50, 50}},
        {MaxYMargin, {10, 10, 50, 50}},
        {WidthSizable | HeightSizable, {10, 10, 100, 30}},
    };
    for (const Case& c : cases) {
        // A fresh pair for each case, since a resize changes the frame the next case would start
        // from.
        auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
        auto child = std::make_shared<View>(Rect(10, 10, 50, 50));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrameSize(Size{150, 80});
        EXPECT_EQ(child->frame(), c.expected) << c.mask;
    }

    auto parent = std::make_shared<View>(Rect(0, 0, 90, 90));
    auto evenly = std::make_shared<View>(Rect(0, 0, 30, 30));
    // Three flexible parts share the 30 extra points, 10 each: x goes from 0 to 10 and the width
    // from 30 to 40.
    evenly->setAutoresizingMask(MinXMargin | WidthSizable | MaxXMargin);
    auto constrained = std::make_shared<View>(Rect(0, 0, 30, 30));
    constrained->setAutoresizingMask(WidthSizable);
    // Without this the mask would widen the view to 60; a view laid out by constraints must not
    // follow its mask.
    constrained->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(evenly);
    parent->addSubview(constrained);
    parent->setFrameSize(Size{120, 90});
    EXPECT_EQ(evenly->frame(), Rect(10, 0, 40, 30));
    EXPECT_EQ(constrained->frame(), Rect(0, 0, 30, 30));
    // Switched off on the parent, this holds back even a child whose mask is flexible.
    parent->setAutoresizesSubviews(false);
    parent->setFrameSize(Size{200, 90});
    EXPECT_EQ(evenly->frame(), Rect(10, 0, 40, 30));
}

TEST(ViewGeometry, HitTestingFindsTheTopmostVisibleView)
{
    auto root = std::make_shared<SizedView>(Rect(0, 0, 200, 200), false);
    auto a = std::make_shared<SizedView>(Rect(0, 0, 100, 100), false);
    auto a1 = std::make_shared<SizedView>(Rect(10, 10, 20, 20), false);
    auto b = std::make_shared<SizedView>(Rect(50, 50, 100, 100), true);
    auto b1 = std::make_shared<SizedView>(Rect(0, 0, 10, 10), true);
    auto hidden = std::make_shared<SizedView>(Rect(0, 150, 50, 50), false);
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    b->addSubview(b1);
    root->addSubview(hidden);
    hidden->setHidden(true);
    struct Case {
        Point point;
        View* expected;
    };
    // b covers y 50 to 150 in the root and is flipped, so root y 145 is 150 - 145 = 5 in b and
    // falls in b1, while 140 becomes 10, just past b1. An edge shared by two views thus belongs to
    // only one of them.
    const Case cases[] = {
        {{15, 15}, a1.get()},
        {{5, 5}, a.get()},
        {{60, 60}, b.get()},       // b lies above a where they overlap
        {{55, 145}, b1.get()},     // the top-left corner of the flipped b
        {{55, 150}, b1.get()},     // b's top edge belongs to b in unflipped coordinates
        {{55, 140}, b.get()},      // b1's bottom edge is outside it in flipped b
        {{10, 175}, root.get()},   // the hidden view takes nothing
        {{0, 100}, a.get()},
        {{100, 50}, root.get()},   // a's right edge and b's bottom edge are outside them
        {{0, 0}, nullptr},         // the bottom edge of an unflipped frame is outside
        {{250, 250}, nullptr},
    };
    for (const Case& c : cases) {
        const ViewPtr hit = root->hitTest(c.point);
        EXPECT_EQ(hit.get(), c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST(ViewGeometry, SubviewsKeepTheirOrderAndHooksRun)
{
    // The casts to Recorder are unchecked, so every view added to or removed from a Recorder must
    // be one as well.
    struct Recorder : View {
        std::vector<std::string>* log;
        std::string name;
        Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void viewWillMoveToSuperview(View* s) override { log->push_back(name + (s ? " will move" : " will leave")); }
        // This hook has no argument and reads superview(), so the link must already be updated
        // when it runs.
        void viewDidMoveToSuperview() override { log->push_back(name + (superview() ? " moved" : " left")); }
        void didAddSubview(View* v) override { log->push_back(name + " added " + static_cast<Recorder*>(v)->name); }
        void willRemoveSubview(View* v) override
        {
            log->push_back(name + " removes " + static_cast<Recorder*>(v)->name);
        }
    };
    // Declared before the views, so it is destroyed after them and their pointers to it stay
    // valid.
    std::vector<std::string> log;
    auto parent = std::make_shared<Recorder>(&log, "parent");
    std::shared_ptr<Recorder> v[5];
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i)
        v[i] = std::make_shared<Recorder>(&log, names[i]);
    parent->addSubview(v[0]);
    parent->addSubview(v[1]);
    parent->addSubview(v[2]);
    // From a, b, c the calls give d a b c, then d a e b c, then d c a e b; adding null changes
    // nothing.
    parent->addSubview(v[3], WindowOrderingMode::Below, nullptr);
    parent->addSubview(v[4], WindowOrderingMode::Above, v[0]);
    parent->addSubview(v[2], WindowOrderingMode::Below, v[0]);
    parent->addSubview(nullptr);
    auto order = [&] {
        std::string s;
        for (const auto& sub : parent->subviews())
            s += static_cast<Recorder*>(sub.get())->name;
        return s;
    };
    EXPECT_EQ(order(), "dcaeb");
    EXPECT_EQ(log[0], "a will move");
    EXPECT_EQ(log[1], "parent added a");
    EXPECT_EQ(log[2], "a moved");
    // Drops the entries from the setup so that the removal can be compared as a whole.
    log.clear();
    v[4]->removeFromSuperview();
    EXPECT_EQ(order(), "dcab");
    EXPECT_EQ(log, (std::vector<std::string>{"e will leave", "parent removes e", "e left"}));
    EXPECT_EQ(v[4]->superview(), nullptr);
    v[4]->removeFromSuperview();  // not in a superview: nothing
    // No cycles.
    v[0]->addSubview(parent);
    // Adding the parent under its own subview is refused, and the existing tree stays as it was.
    EXPECT_EQ(parent->superview(), nullptr);
    EXPECT_TRUE(v[0]->isDescendantOf(parent.get()));
    EXPECT_EQ(v[0]->ancestorSharedWithView(v[1].get()), parent);
}
