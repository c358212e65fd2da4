/*
 * Exercises menus from building and lookup to validation, key equivalents and context menus. An
 * editor view that is first responder of a key window receives the actions of items without a
 * target and logs them, so a test can compare what ran with what was clicked. A delegate logs the
 * menu callbacks in order. Context menus go through the interaction broker, which takes scripted
 * answers in place of a user and records what was shown. Both shared objects are reset around each
 * test.
 */
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuTableRow.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A responder that handles two actions and refuses to validate tag 60.
class Editor : public View {
public:
    QStringList performed;
    // Logs the sender's tag so that a test can tell which item fired. A sender that is not a menu
    // item gives -1.
    void toggleFloat(const ObjectPtr& sender)
    {
        auto item = std::dynamic_pointer_cast<MenuItem>(sender);
        performed << QStringLiteral("toggleFloat:%1").arg(item ? item->tag() : -1);
    }
    // Takes no sender, unlike toggleFloat, and is listed in the table under an action name that
    // differs from the method's.
    void pin() { performed << QStringLiteral("pin"); }
    bool validateMenuItem(MenuItem* item) override { return item->tag() != 60; }
    const ActionTable& actionTable() const override
    {
        // Built once on first use and shared by all editors. View's own table is passed in as the
        // base that the two entries extend.
        static const ActionTable table = ActionTable::of<Editor>(&View::actionTable(),
            {{"toggleFloat:", &Editor::toggleFloat}, {"pinOutline:", &Editor::pin}});
        return table;
    }
};

// Keeps the delegate callbacks in the order they arrive, so both their number and their sequence
// can be compared.
class Counter : public MenuDelegate {
public:
    QStringList calls;
    void menuNeedsUpdate(Menu*) override { calls << "needsUpdate"; }
    void menuWillOpen(Menu*) override { calls << "willOpen"; }
    void menuDidClose(Menu*) override { calls << "didClose"; }
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application::sharedApplication().resetForTesting();
        InteractionBroker::shared().resetForTesting();
        window = std::make_shared<Window>(Rect(0, 0, 200, 200), WindowStyleMask::Titled);
        window->setContentView(editor);
        window->makeKeyAndOrderFront();
        // Items without a target look for a handler along the responder chain, so the editor has
        // to be first responder for their actions to reach it.
        window->makeFirstResponder(editor);
    }
    void TearDown() override
    {
        // The window and the editor are still alive here, since fixture members are destroyed only
        // after TearDown.
        InteractionBroker::shared().resetForTesting();
        Application::sharedApplication().resetForTesting();
    }
    MenuItemPtr item(const QString& title, const QString& action, long tag)
    {
        auto i = MenuItem::make(title, action);
        i->setTag(tag);
        return i;
    }
    // Created with the fixture, before SetUp uses it. Each test gets a new fixture and so starts
    // with an empty log.
    std::shared_ptr<Editor> editor = std::make_shared<Editor>();
    WindowPtr window;
};

TEST_F(MenuTest, LookupsByTagSeeTheTopLevelOnly)
{
    // Built from a table, as the main menu is.
    auto main = MenuTableRow::buildMenu(QStringLiteral("Main"),
        {{"Window", {}, {}, 0x100000, 3,
          {{"Float on Top", "toggleFloat:", "f", 0x180000, 50, {}}, MenuTableRow::separator(),
           {"Translucent", "toggleFloat:", {}, 0x100000, 60, {}}}}});
    auto top = main->itemWithTag(3);
    auto windowMenu = top->submenu();
    EXPECT_EQ(windowMenu->numberOfItems(), 3);
    EXPECT_TRUE(windowMenu->itemAtIndex(1)->isSeparatorItem());
    EXPECT_EQ(windowMenu->itemWithTag(50)->keyEquivalentModifierMask(), 0x180000u);
    // Moves the Window item from index 0 to 1, which the index check below relies on, and leaves
    // one item once Window is removed.
    main->insertItem_atIndex(MenuItem::separatorItem(), 0);

    EXPECT_EQ(main->itemWithTag(3), top);
    // Tag 50 exists, but inside the submenu. The lookup does not descend, so a caller has to go
    // through submenu() itself, as the next check does.
    EXPECT_EQ(main->itemWithTag(50), nullptr);
    EXPECT_EQ(main->itemWithTag(3)->submenu()->itemWithTag(60)->title(), "Translucent");
    EXPECT_EQ(windowMenu->supermenu(), main);
    EXPECT_EQ(main->indexOfItem(top.get()), 1);
    // The local pointer keeps the item alive after removal, so its cleared menu link can still be
    // read.
    main->removeItem(top);
    EXPECT_EQ(main->numberOfItems(), 1);
    EXPECT_EQ(top->menu(), nullptr);
}

TEST_F(MenuTest, ValidationEnablesItemsTheChainHandlesAndValidates)
{
    auto menu = Menu::make();
    auto counter = std::make_shared<Counter>();
    menu->setDelegate(counter);
    auto floatItem = item(QStringLiteral("Float on Top"), QStringLiteral("toggleFloat:"), 50);
    auto translucent = item(QStringLiteral("Translucent"), QStringLiteral("toggleFloat:"), 60);
    auto unknown = item(QStringLiteral("Nobody"), QStringLiteral("noSuchAction:"), 1);
    auto noAction = item(QStringLiteral("Header"), QString(), 2);
    auto targeted = item(QStringLiteral("Pin"), QStringLiteral("pinOutline:"), 3);
    auto other = std::make_shared<Editor>();
    // Both editors implement this action. Only the explicit target decides that the other one gets
    // it, which the two logs confirm further down.
    targeted->setTarget(other);
    for (const auto& i : {floatItem, translucent, unknown, noAction, targeted})
        menu->addItem(i);

    menu->update();
    EXPECT_EQ(counter->calls, QStringList{"needsUpdate"});
    // The editor handles the action for tags 50 and 60 but refuses to validate 60. The next two
    // items are disabled because nothing handles the action, or because there is none.
    EXPECT_TRUE(floatItem->isEnabled());
    EXPECT_FALSE(translucent->isEnabled());
    EXPECT_FALSE(unknown->isEnabled());
    EXPECT_FALSE(noAction->isEnabled());
    EXPECT_TRUE(targeted->isEnabled());

    EXPECT_TRUE(menu->performActionForItemAtIndex(0));
    // A disabled item reports false and runs nothing, so the editor's log holds tag 50 alone.
    EXPECT_FALSE(menu->performActionForItemAtIndex(1));
    EXPECT_TRUE(menu->performActionForItemAtIndex(4));
    EXPECT_EQ(editor->performed, QStringList{"toggleFloat:50"});
    EXPECT_EQ(other->performed, QStringList{"pin"});

    // Without autoenabling the items keep what they were given.
    menu->setAutoenablesItems(false);
    // Nothing handles this item's action, so an update that still validated would disable it
    // again.
    unknown->setEnabled(true);
    menu->update();
    EXPECT_TRUE(unknown->isEnabled());
}

TEST_F(MenuTest, KeyEquivalentsMatchKeyAndModifiers)
{
    auto menu = Menu::make();
    auto f = item(QStringLiteral("Float on Top"), QStringLiteral("toggleFloat:"), 50);
    f->setKeyEquivalent(QStringLiteral("f"));
    f->setKeyEquivalentModifierMask(EventModifierFlags::Command | EventModifierFlags::Option);
    menu->addItem(f);
    // The item asks for Command and Option together. Command alone is no match, and the single log
    // entry below shows that this attempt ran nothing.
    EXPECT_FALSE(menu->performKeyEquivalent(Event::key(KeyCode::F, "f", EventModifierFlags::Command)));
    EXPECT_TRUE(menu->performKeyEquivalent(
        Event::key(KeyCode::F, "f", EventModifierFlags::Command | EventModifierFlags::Option)));
    EXPECT_EQ(editor->performed, QStringList{"toggleFloat:50"});
}

TEST_F(MenuTest, ContextMenusAreRecordedAndTheTestChoosesTheEntry)
{
    auto menu = Menu::make(QStringLiteral("Contextual Menu"));
    auto counter = std::make_shared<Counter>();
    menu->setDelegate(counter);
    auto pinItem = item(QStringLiteral("Pin Outline"), QStringLiteral("pinOutline:"), 1);
    pinItem->setState(ControlStateValue::On);
    menu->addItem(pinItem);
    menu->addItem(MenuItem::separatorItem());
    menu->addItem(item(QStringLiteral("Translucent"), QStringLiteral("toggleFloat:"), 60));

    auto& broker = InteractionBroker::shared();
    // One answer for each of the three pop-ups in the loop, used in this order.
    broker.script({InteractionAnswer::chooseMenuItem(QStringLiteral("Pin Outline")), InteractionAnswer::dismiss(),
                   InteractionAnswer::chooseMenuItemWithTag(60)});
    const Event click = Event::mouse(EventType::LeftMouseDown, Point{20, 30});
    for (int i = 0; i < 3; ++i)
        Menu::popUpContextMenu_withEvent_forView(menu, click, editor);

    // Chosen, dismissed, and a disabled entry that cannot be chosen.
    EXPECT_EQ(editor->performed, QStringList{"pin"});
    // Stops the test if a record is missing, since the lines below index into the list.
    ASSERT_EQ(broker.countOf(InteractionKind::ContextMenu), 3);
    const InteractionRequest& shown = broker.records()[0];
    EXPECT_EQ(shown["title"], Value("Contextual Menu"));
    EXPECT_EQ(shown["location"], Value(Point{20, 30}));
    const Array items = shown["items"].array();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]["state"], Value(qint64(1)));
    EXPECT_EQ(items[1]["separator"], Value(true));
    // Tag 60 fails validation, so the record already shows it disabled. That is why the third
    // answer chooses nothing.
    EXPECT_EQ(items[2]["enabled"], Value(false));
    // The first three calls belong to the first pop-up. The update comes before the opening, so
    // items are validated by the time they are shown.
    EXPECT_EQ(counter->calls.mid(0, 3), QStringList({"needsUpdate", "willOpen", "didClose"}));
}

}  // namespace
