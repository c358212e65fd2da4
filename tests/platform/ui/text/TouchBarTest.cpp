/*
 * Exercises a touch bar from item creation to button press. The bar turns its list of identifiers
 * into items by asking a delegate for those it does not supply itself, keeps what it gets, and
 * leaves out what the delegate cannot make. A button item sends a named action to its target,
 * which looks the name up in its action table and stores the sender. The last test takes the bar
 * from a text view, which has its own default items.
 */
#include "platform/ui/text/CustomTouchBarItem.h"
#include "platform/ui/text/PopoverTouchBarItem.h"
#include "platform/ui/text/TouchBar.h"
#include "platform/ui/text/TouchBarButton.h"
#include "platform/ui/text/TouchBarDelegate.h"
#include "platform/ui/text/TouchBarItemIdentifier.h"
#include "platform/ui/text/TextView.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Receives the button's action and keeps each sender, so a test can count the presses and see who
// sent them.
class Target : public Responder {
public:
    void pushFold(const ObjectPtr& sender) { senders.push_back(sender); }
    const ActionTable& actionTable() const override
    {
        // Built on the first call and kept for the life of the program, because a reference to it
        // is returned. It is linked to the Responder table, so inherited actions stay reachable.
        static const ActionTable table = ActionTable::of<Target>(&Responder::actionTable(), {{"pushFold:", &Target::pushFold}});
        return table;
    }
    std::vector<ObjectPtr> senders;
};

// Makes the two items it knows and counts every request, including those it answers with null. The
// count is what reveals whether the bar reuses its items.
class BarDelegate : public TouchBarDelegate {
public:
    std::shared_ptr<TouchBarItem> touchBar_makeItemForIdentifier(TouchBar*, const QString& identifier) override
    {
        ++made;
        if (identifier == QStringLiteral("com.Kelquor.foldButton")) {
            auto item = std::make_shared<CustomTouchBarItem>(identifier);
            // The action string must match the key in Target's table, colon included, or the press
            // finds no method.
            item->setView(TouchBarButton::buttonWithTitle(QStringLiteral("Fold"), target, QStringLiteral("pushFold:")));
            return item;
        }
        if (identifier == QStringLiteral("com.Kelquor.categoriesPopover")) {
            auto item = std::make_shared<PopoverTouchBarItem>(identifier);
            item->setCollapsedRepresentationLabel(QStringLiteral("[Category popup]"));
            return item;
        }
        // Null tells the bar that there is no such item, and the bar skips the identifier.
        return nullptr;
    }
    // Held here so that the target stays alive with the delegate and the tests can read its
    // senders.
    std::shared_ptr<Target> target = std::make_shared<Target>();
    int made = 0;
};

TEST(TouchBarTest, ItemsComeFromTheDelegateInTheDefaultOrder)
{
    auto delegate = std::make_shared<BarDelegate>();
    TouchBar bar;
    bar.setDelegate(delegate);
    // Five identifiers give four items: "unknown" drops out and the others keep their order.
    bar.setDefaultItemIdentifiers({QStringLiteral("com.Kelquor.foldButton"), TouchBarItemIdentifier::FixedSpaceSmall,
                                   QStringLiteral("com.Kelquor.categoriesPopover"), QStringLiteral("unknown"),
                                   TouchBarItemIdentifier::FlexibleSpace});
    const auto items = bar.items();
    QStringList identifiers;
    for (const auto& item : items)
        identifiers << item->identifier();
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("com.Kelquor.foldButton"), TouchBarItemIdentifier::FixedSpaceSmall,
                                        QStringLiteral("com.Kelquor.categoriesPopover"),
                                        TouchBarItemIdentifier::FlexibleSpace}));
    // The three requests are for the fold button, the popover and the unknown identifier. A second
    // items() asks for the unknown one alone, which makes four.
    EXPECT_EQ(delegate->made, 3);  // spaces are the bar's own
    bar.items();
    EXPECT_EQ(delegate->made, 4);  // made items are kept; the unknown one is asked again

    // Index 2, since the fold button and the small space come first.
    auto popover = std::dynamic_pointer_cast<PopoverTouchBarItem>(items[2]);
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->collapsedRepresentationLabel(), QStringLiteral("[Category popup]"));
    // While the popover is closed, the view shown in the bar is its collapsed form.
    EXPECT_EQ(popover->view(), popover->collapsedRepresentation());
    popover->showPopover();
    EXPECT_TRUE(popover->isShowingPopover());
    popover->dismissPopover();
    EXPECT_FALSE(popover->isShowingPopover());
}

TEST(TouchBarTest, AButtonSendsItsActionUnlessDisabledOrHidden)
{
    auto delegate = std::make_shared<BarDelegate>();
    TouchBar bar;
    bar.setDelegate(delegate);
    // No default identifiers are set here: asking for a single item is enough to make the bar turn
    // to its delegate.
    auto item = bar.itemForIdentifier(QStringLiteral("com.Kelquor.foldButton"));
    auto button = std::dynamic_pointer_cast<TouchBarButton>(item->view());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->performClick());
    ASSERT_EQ(delegate->target->senders.size(), 1u);
    EXPECT_EQ(delegate->target->senders[0], button);

    button->setEnabled(false);
    EXPECT_FALSE(button->performClick());
    // Enabled again before hiding, so that the next refusal can come from hiding alone.
    button->setEnabled(true);
    button->setHidden(true);
    EXPECT_FALSE(button->performClick());
    EXPECT_EQ(delegate->target->senders.size(), 1u);

    // The plain and attributed titles share one text: setting either must change what the other
    // returns.
    button->setAttributedTitle(AttributedString(QStringLiteral("Unfold")));
    EXPECT_EQ(button->title(), QStringLiteral("Unfold"));
    button->setTitle(QStringLiteral("Fold"));
    EXPECT_EQ(button->attributedTitle().string(), QStringLiteral("Fold"));
    button->setBezelColor(Color::redColor());
    EXPECT_EQ(button->bezelColor(), Color::redColor());
}

TEST(TouchBarTest, TheTextViewOffersTheTextStyleAndCandidateItems)
{
    auto view = std::make_shared<TextView>(Rect(0, 0, 100, 20));
    auto bar = view->touchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(view->touchBar(), bar);  // made once
    EXPECT_EQ(bar->defaultItemIdentifiers(),
              (QStringList{TouchBarItemIdentifier::TextStyle, TouchBarItemIdentifier::CandidateList}));
    EXPECT_EQ(bar->items().size(), 2u);
    // The view itself answers requests for items, and returns null for an identifier it does not
    // know.
    EXPECT_EQ(view->touchBar_makeItemForIdentifier(bar.get(), QStringLiteral("com.Kelquor.noteButton")), nullptr);
}

}  // namespace
