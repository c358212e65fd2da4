/*
 * Checks visual format strings from parsing to the finished frames. Each table case builds a
 * container with named subviews, turns its format into constraints, activates them, runs layout
 * and compares position and length along the format's axis. Two more tests look at the constraints
 * before activation and at the strings that must be rejected. A new layout case needs only a new
 * table entry.
 */
#include "platform/core/base/Log.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "tests/platform/ui/views/LayoutTestViews.h"

#include <gtest/gtest.h>

using namespace platform;
using kqtest::SizedView;

namespace {

struct ViewSetup {
    const char* name;
    // Stands in for content: it sets the length a view takes when the format gives none.
    Size intrinsic;  // -1: none
    Rect frame;      // the frame before layout
};

struct Expected {
    const char* name;
    // In an unflipped container y counts from the bottom: 10 from the top with height 14 is 100 -
    // 10 - 14 = 76. In a flipped one, 6 from the top is simply 6.
    double position;  // x for H:, y (in the container) for V:
    double length;    // width or height
};

struct FormatCase {
    const char* format;
    bool flippedContainer;
    std::vector<ViewSetup> views;
    std::vector<Expected> expected;
    // Defaulted so that cases without named numbers can leave it out.
    MetricsDictionary metrics = {};
};

constexpr double None = ViewNoIntrinsicMetric;

// The container is 300 x 100; each case's views are its subviews.
const std::vector<FormatCase>& formatCases()
{
    // Built on the first call and then shared. Many expected values show which constraint wins: a
    // 200-wide label capped at 160 and flush right starts at 300 - 160 = 140. A required trailing
    // gap squeezes a 400-wide view to 300, but at priority 490 the gap yields and the view keeps
    // 400. When lengths do not fill the container, one view stretches: filterlabel starts at 8 +
    // 20 + 8 + 15 + 4 = 55 and takes 100 - 8 - 55 = 37. Standard spacing is 20 at the container's
    // edge and 8 between views, so b starts at 20 + 50 + 8 = 78.
    static const std::vector<FormatCase> cases = {
        // A category label: at most 160 wide, flush right, full height.
        {"H:|->=0-[label(<=160)]-0-|", false, {{"label", {50, 15}, {}}}, {{"label", 250, 50}}},
        {"H:|->=0-[label(<=160)]-0-|", false, {{"label", {200, 15}, {}}}, {{"label", 140, 160}}},
        {"V:|-0-[label]-0-|", false, {{"label", {50, 15}, {}}}, {{"label", 0, 100}}},
        // The inline image overlay.
        {"H:|-10-[button(14.0)]->=0-[labelScale]-<=8-[labelType]-<=10-|", false,
         {{"button", {None, None}, {}}, {"labelScale", {40, 15}, {}}, {"labelType", {30, 15}, {}}},
         {{"button", 10, 14}, {"labelScale", 212, 40}, {"labelType", 260, 30}}},
        {"V:|-10-[button(14.0)]", false, {{"button", {None, None}, {}}}, {{"button", 76, 14}}},
        {"V:|-9-[label]", false, {{"label", {40, 15}, {}}}, {{"label", 76, 15}}},
        {"V:|-6-[label]", true, {{"label", {30, 15}, {}}}, {{"label", 6, 15}}},
        // Attachments.
        {"H:|-0-[newAttachment]-0-|", false, {{"newAttachment", {120, 40}, {}}}, {{"newAttachment", 0, 300}}},
        {"H:|-0-[newAttachment]->=0-|", false, {{"newAttachment", {120, 40}, {}}}, {{"newAttachment", 0, 120}}},
        {"V:|-0-[attachment0]-5-[attachment1]-5-[attachment2]-5-|", true,
         {{"attachment0", {10, 20}, {}}, {"attachment1", {10, 30}, {}}, {"attachment2", {10, 35}, {}}},
         {{"attachment0", 0, 20}, {"attachment1", 25, 30}, {"attachment2", 60, 35}}},
        {"V:|-0-[attachment0]-5-|", false, {{"attachment0", {10, 95}, {}}}, {{"attachment0", 5, 95}}},
        // Editor rows: edge to edge, and a trailing edge that may give way.
        {"H:|-0-[view]-0-|", false, {{"view", {400, 24}, {}}}, {{"view", 0, 300}}},
        {"H:|-0-[view]-0@490-|", false, {{"view", {400, 24}, {}}}, {{"view", 0, 400}}},
        {"V:|-0-[view]-0-|", true, {{"view", {400, 24}, {}}}, {{"view", 0, 100}}},
        {"V:|-0-[themeSelectorView]-0-|", false, {{"themeSelectorView", {None, None}, {}}},
         {{"themeSelectorView", 0, 100}}},
        {"H:|-0-[themeSelectorView]-0-|", false, {{"themeSelectorView", {None, None}, {}}},
         {{"themeSelectorView", 0, 300}}},
        // Without "|": relative to a sibling that keeps its frame.
        {"V:[topItemView]-0-[itemView]", false,
         {{"topItemView", {None, None}, {0, 80, 300, 20}}, {"itemView", {300, 30}, {}}},
         {{"topItemView", 80, 20}, {"itemView", 50, 30}}},
        // Statistics popover labels.
        {"H:|-8-[namelabel(>=50)]-8-|", false, {{"namelabel", {20, 20}, {}}}, {{"namelabel", 8, 284}}},
        {"V:|-8-[namelabel]-8-[infolabel]-4-[filterlabel]-8-|", true,
         {{"namelabel", {60, 20}, {}}, {"infolabel", {60, 15}, {}}, {"filterlabel", {60, 15}, {}}},
         {{"namelabel", 8, 20}, {"infolabel", 36, 15}, {"filterlabel", 55, 37}}},
        // The rest of the grammar: standard spacing, metrics, view predicates, lists.
        {"H:|-[a(50)]-[b]-|", false, {{"a", {None, None}, {}}, {"b", {None, None}, {}}},
         {{"a", 20, 50}, {"b", 78, 202}}},
        {"H:|-margin-[a(==width)][b(==a)]", false, {{"a", {None, None}, {}}, {"b", {None, None}, {}}},
         {{"a", 12, 40}, {"b", 52, 40}},
         {{"margin", 12}, {"width", 40}}},
        {"H:|-(>=5,<=30)-[a(>=10,<=60@750)]", false, {{"a", {100, 10}, {90, 0, 0, 0}}}, {{"a", 30, 60}}},
        {"H:|-0.5-[a(14.25)]", false, {{"a", {None, None}, {}}}, {{"a", 0.5, 14.25}}},
        {" H: | - 4 - [ a ( 10 ) ] ", false, {{"a", {None, None}, {}}}, {{"a", 4, 10}}},
    };
    return cases;
}

}  // namespace

TEST(VisualFormat, FormatsLayOutTheirViews)
{
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(c.format);
        auto container = std::make_shared<SizedView>(Rect(0, 0, 300, 100), c.flippedContainer);
        ViewsDictionary views;
        for (const ViewSetup& setup : c.views) {
            auto v = std::make_shared<SizedView>(setup.frame);
            v->setIntrinsic(setup.intrinsic);
            // Otherwise the view's frame and mask would count as constraints too and compete with
            // those of the format.
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
            container->addSubview(v);
            // The key has to match the name in square brackets in the format.
            views[QString::fromLatin1(setup.name)] = v;
        }
        QString error;
        auto constraints = LayoutConstraint::constraintsWithVisualFormat(QString::fromLatin1(c.format), 0,
                                                                         c.metrics, views, &error);
        // A failed ASSERT ends the whole test, so later cases do not run; the trace above tells
        // which format was at work.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(constraints.empty());
        LayoutConstraint::activateConstraints(constraints);
        container->layoutSubtreeIfNeeded();
        // Trimmed because one format starts with a space. Whatever does not start with "V:" is
        // measured as horizontal.
        const bool vertical = QString::fromLatin1(c.format).trimmed().startsWith(QLatin1String("V:"));
        for (const Expected& e : c.expected) {
            const Rect f = views.at(QString::fromLatin1(e.name))->frame();
            EXPECT_DOUBLE_EQ(vertical ? f.origin.y : f.origin.x, e.position) << e.name;
            EXPECT_DOUBLE_EQ(vertical ? f.size.height : f.size.width, e.length) << e.name;
        }
    }
}

TEST(VisualFormat, ConstraintsCarryRelationsAndPriorities)
{
    auto container = std::make_shared<View>(Rect(0, 0, 300, 100));
    auto view = std::make_shared<View>();
    container->addSubview(view);
    auto constraints = LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("H:|-0-[view]-0@490-|"), 0, {},
                                                                     {{QStringLiteral("view"), view}});
    ASSERT_EQ(constraints.size(), 2u);
    // The edge further along the axis is the first item: the view's leading edge against the
    // container's, and below, the container's trailing edge against the view's.
    EXPECT_EQ(constraints[0]->firstItem(), view);
    EXPECT_EQ(constraints[0]->firstAttribute(), LayoutAttribute::Leading);
    EXPECT_EQ(constraints[0]->secondItem(), container);
    EXPECT_EQ(constraints[0]->priority(), LayoutPriorities::Required);
    EXPECT_EQ(constraints[1]->firstItem(), container);
    EXPECT_EQ(constraints[1]->firstAttribute(), LayoutAttribute::Trailing);
    EXPECT_EQ(constraints[1]->secondItem(), view);
    // The number after @ belongs to that one gap; the leading gap without it stays required.
    EXPECT_EQ(constraints[1]->priority(), 490);
    // Parsing alone does not affect layout; the constraints take effect once they are activated.
    EXPECT_FALSE(constraints[0]->isActive());
}

TEST(VisualFormat, BadFormatsAnswerNothingAndSayWhy)
{
    auto container = std::make_shared<View>(Rect(0, 0, 300, 100));
    auto label = std::make_shared<View>();
    // Has no superview, so a format that ties it to "|" has no container to refer to.
    auto orphan = std::make_shared<View>();
    container->addSubview(label);
    const ViewsDictionary views{{QStringLiteral("label"), label}, {QStringLiteral("orphan"), orphan}};
    // Covers unknown view and metric names, an unclosed bracket, an unfinished or overlong ending,
    // a misspelt relation, a priority of 0, a priority without a length, and an unknown axis
    // letter. A single bad part rejects the whole string, even where the rest would parse.
    const char* formats[] = {
        "",
        "H:|-0-[missing]-0-|",
        "H:|-0-[label",
        "H:|-x-[label]",
        "H:|-0-[label]-0",
        "H:|-0-[label]-0-|-",
        "H:[orphan]-0-|",
        "H:|-0-[orphan]",
        "H:|-0-[label(@100)]",
        "H:|-0-[label(==0@0)]",
        "H:|-0-[label(=>5)]",
        "X:|-[label]-|",
        "H:|-0-[label]-0-[label2]",
    };
    for (const char* f : formats) {
        // Cleared for every format, so the count below belongs to this one alone.
        LogCapture::clear();
        QString error;
        auto constraints =
            LayoutConstraint::constraintsWithVisualFormat(QString::fromLatin1(f), 0, {}, views, &error);
        EXPECT_TRUE(constraints.empty()) << f;
        EXPECT_FALSE(error.isEmpty()) << f;
        // Exactly one log line per failure, even though the caller also receives the error text.
        EXPECT_EQ(LogCapture::lines().size(), 1) << f;
    }
}
