/*
 * Checks a container that stacks label, note and image views from the top down and takes its own
 * height from the stack. Tests add, remove or move attachments and call height(), which runs the
 * layout, before they read a frame. The container keeps a list in label, note, image order, leaves
 * 5 points below each entry, and once loaded switches on a zero-height constraint while the list
 * is empty. Its y axis points up, so the first entry has the largest y.
 */
#include "items/KQItemAttachmentContainerView.h"

#include "items/KQInlineImageView.h"

#include <QImage>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace platform;

namespace {

// A view of a fixed intrinsic size that answers one of the attachment classes.
class FixedView : public View {
public:
    FixedView(QString name, Size size) : name_(std::move(name)), size_(size) {}
    // The container has only this name to tell a label from a note here, since both are the same
    // C++ class.
    QString className() const override { return name_; }
    Size intrinsicContentSize() const override { return size_; }

private:
    QString name_;
    Size size_;
};

ViewPtr label(double height = 17) { return std::make_shared<FixedView>(QStringLiteral("KQCategoryLabelView"), Size{60, height}); }
ViewPtr note(double height = 30) { return std::make_shared<FixedView>(QStringLiteral("KQNotesTextView"), Size{90, height}); }

std::shared_ptr<KQInlineImageView> image(int w, int h)
{
    QImage b(w, h, QImage::Format_ARGB32);
    b.fill(Qt::blue);
    auto view = std::make_shared<KQInlineImageView>();
    view->setImage(Image::fromQImage(b));
    return view;
}

// A 300-point-wide row with the container pinned to its top, as the item lays it out.
class AttachmentContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        row = std::make_shared<View>(Rect(0, 0, 300, 500));
        container = std::make_shared<KQItemAttachmentContainerView>(Rect(0, 0, 300, 10));
        // This must come before the constraints: it turns off the translation of the autoresizing
        // mask, which would otherwise add constraints for the 10-point-high frame that compete
        // with the pins.
        container->awakeFromNib();
        row->addSubview(container);
        LayoutConstraint::activateConstraints(LayoutConstraint::constraintsWithVisualFormat(
            QStringLiteral("H:|-0-[c]-0-|"), 0, {}, {{QStringLiteral("c"), container}}));
        // There is no pin to the bottom, so the height is left to the container's own constraints.
        LayoutConstraint::activateConstraints(LayoutConstraint::constraintsWithVisualFormat(
            QStringLiteral("V:|-0-[c]"), 0, {}, {{QStringLiteral("c"), container}}));
    }

    double height()
    {
        row->layoutSubtreeIfNeeded();
        return container->frame().size.height;
    }

    std::shared_ptr<View> row;
    std::shared_ptr<KQItemAttachmentContainerView> container;
};

}  // namespace

TEST(AttachmentContainerSetUp, StartsEmptyAndStopsTranslatingItsMaskWhenLoaded)
{
    auto container = std::make_shared<KQItemAttachmentContainerView>(Rect(0, 0, 100, 50));
    EXPECT_TRUE(container->attachments().empty());
    EXPECT_TRUE(container->constraintsY().empty());
    EXPECT_FALSE(container->heightConstraint()->isActive());
    container->awakeFromNib();
    EXPECT_FALSE(container->translatesAutoresizingMaskIntoConstraints());
    const auto& height = container->heightConstraint();
    EXPECT_TRUE(height->isActive());
    EXPECT_EQ(height->firstItem(), container);
    EXPECT_EQ(height->firstAttribute(), LayoutAttribute::Height);
    EXPECT_EQ(height->secondItem(), nullptr);
    EXPECT_EQ(height->multiplier(), 0);
    EXPECT_EQ(height->constant(), 0);
}

TEST_F(AttachmentContainerTest, HeightIsTheStackOfAttachmentsWithFivePointsBelowEach)
{
    struct Case {
        std::vector<double> heights;
        // The gap follows the last attachment too: 40 + 5 + 20 + 5 + 30 + 5 = 105, while an empty
        // container has no gap and is 0 high.
        double expected;
    } cases[] = {
        {{}, 0}, {{40}, 45}, {{40, 40}, 90}, {{40, 20, 30}, 105},
    };
    for (const auto& c : cases) {
        SetUp();
        for (double h : c.heights)
            container->addAttachment(image(50, int(h)));
        EXPECT_EQ(height(), c.expected) << c.heights.size() << " attachments";
        // The zero height has to be off while anything is attached, or it would contradict the
        // stack.
        EXPECT_EQ(container->heightConstraint()->isActive(), c.heights.empty());
    }
}

TEST_F(AttachmentContainerTest, AttachmentsKeepLabelNoteImageOrderWhateverTheOrderAdded)
{
    struct Case {
        const char* adds;  // l = label, n = note, i = image
        const char* expected;
    } cases[] = {
        {"inli", "lnii"}, {"lnii", "lnii"}, {"in", "ni"}, {"nl", "ln"}, {"iil", "lii"}, {"ilin", "lnii"},
    };
    for (const auto& c : cases) {
        SetUp();
        // Views are mapped back to letters by address. Two images read alike, as in "lnii"; that
        // they keep their order among themselves shows in the next test, where wide stays above
        // narrow.
        std::map<View*, char> kinds;
        for (const char* k = c.adds; *k; ++k) {
            ViewPtr v = *k == 'l' ? label() : *k == 'n' ? note() : ViewPtr(image(20, 20));
            kinds[v.get()] = *k;
            container->addAttachment(v);
        }
        std::string order;
        for (const auto& v : container->attachments())
            order += kinds[v.get()];
        EXPECT_EQ(order, c.expected) << c.adds;
        EXPECT_EQ(container->subviews().size(), order.size());
    }
}

TEST_F(AttachmentContainerTest, ImagesKeepTheirWidthOnTheLeftWhileLabelAndNoteSpanTheRow)
{
    auto category = label(17);
    auto wide = image(120, 40);
    auto narrow = image(80, 30);
    container->addAttachment(wide);
    container->addAttachment(narrow);
    container->addAttachment(category);
    // 0 above, then 17 + 5 + 40 + 5 + 30 + 5 in an unflipped container.
    ASSERT_EQ(height(), 102);
    // Read from the bottom: 5 of gap, narrow up to 35, gap to 40, wide up to 80, gap to 85, and
    // the label up to 102 although it was added last.
    EXPECT_EQ(category->frame(), Rect(0, 85, 300, 17));
    EXPECT_EQ(wide->frame(), Rect(0, 40, 120, 40));
    EXPECT_EQ(narrow->frame(), Rect(0, 5, 80, 30));
    EXPECT_FALSE(wide->translatesAutoresizingMaskIntoConstraints());
}

TEST_F(AttachmentContainerTest, OneImageStandsAtTheTopLeft)
{
    auto only = image(120, 40);
    container->addAttachment(only);
    ASSERT_EQ(height(), 45);
    EXPECT_EQ(only->frame(), Rect(0, 5, 120, 40));
    // One entry is tied both above and below, and these two constraints give the container its
    // height.
    EXPECT_EQ(container->constraintsY().size(), 2u);
}

TEST_F(AttachmentContainerTest, RemovingTheLastAttachmentBringsTheHeightBackToZero)
{
    auto a = image(50, 40);
    auto b = image(50, 40);
    container->addAttachment(a);
    container->addAttachment(b);
    ASSERT_EQ(height(), 90);
    container->removeAttachment(a);
    EXPECT_EQ(height(), 45);
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(b->frame(), Rect(0, 5, 50, 40));
    container->removeAttachment(b);
    // With no entries left nothing in the stack defines a height, so the zero-height constraint
    // has to come back on.
    EXPECT_EQ(height(), 0);
    EXPECT_TRUE(container->heightConstraint()->isActive());
    EXPECT_TRUE(container->attachments().empty());
}

TEST_F(AttachmentContainerTest, RemovingOrMovingAStrangerChangesNothing)
{
    auto a = image(50, 40);
    auto b = image(50, 20);
    container->addAttachment(a);
    container->addAttachment(b);
    auto stranger = image(10, 10);
    container->removeAttachment(stranger);
    container->removeAttachment(nullptr);
    container->moveAttachment(stranger, true);
    EXPECT_EQ(container->attachments(), (std::vector<ViewPtr>{a, b}));
    EXPECT_EQ(height(), 70);
    EXPECT_EQ(container->indexOfAttachment(stranger), KQItemAttachmentContainerView::NotFound);
    EXPECT_EQ(container->indexOfAttachment(b), 1u);
}

TEST_F(AttachmentContainerTest, MovingGoesOnePlaceAndNeverPastEitherEnd)
{
    auto a = image(50, 10);
    auto b = image(50, 20);
    auto c = image(50, 30);
    // Moving a up or c down leaves a, b, c as it was; moving b down gives a, c, b. All three are
    // images, so the order of kinds does not limit the moves.
    struct Case {
        int which;  // 0 a, 1 b, 2 c
        bool down;
        std::vector<int> expected;
    } cases[] = {
        {0, false, {0, 1, 2}}, {2, true, {0, 1, 2}}, {0, true, {1, 0, 2}}, {2, false, {0, 2, 1}}, {1, true, {0, 2, 1}},
    };
    const ViewPtr views[] = {a, b, c};
    for (const auto& k : cases) {
        SetUp();
        // The same three views go into each new container, so adding must also work for a view
        // that was in an earlier one.
        for (const auto& v : views)
            container->addAttachment(v);
        container->moveAttachment(views[k.which], k.down);
        std::vector<ViewPtr> expected;
        for (int i : k.expected)
            expected.push_back(views[i]);
        EXPECT_EQ(container->attachments(), expected) << k.which << (k.down ? " down" : " up");
        // The first in the list is the one at the top.
        height();
        EXPECT_EQ(expected.front()->frame().maxY(), container->frame().size.height);
    }
}

TEST_F(AttachmentContainerTest, AddingAViewTwiceShowsItOnce)
{
    auto a = image(50, 40);
    container->addAttachment(a);
    container->addAttachment(a);
    // A second entry for the same view would add another 45 points and give 90.
    EXPECT_EQ(container->attachments().size(), 1u);
    EXPECT_EQ(height(), 45);
}
