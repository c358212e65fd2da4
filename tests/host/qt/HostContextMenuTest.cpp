/*
 * Opens a platform menu as a real Qt popup, drives it with keys and checks which action reaches
 * the target. The fixture replaces the host's own presenter with one for context menus and builds
 * a menu with a checked entry, a separator and a submenu. Each round prepares the keys first and
 * then asks for the popup, and the chosen entry ends up in the target's list. That list grows over
 * the rounds, so later checks include the earlier choices.
 */
#include "tests/host/qt/HostFixture.h"
#include "tests/host/qt/PopupMenuPresenter.h"

#include "host/qt/HostContextMenu.h"
#include "platform/ui/interaction/InteractionBroker.h"
#include "platform/ui/interaction/InteractionPresenter.h"
#include "platform/ui/menus/Menu.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

using platform::Rect;

// The target of the menu entries. It writes down the actions it receives in order, so a missing,
// doubled or wrong one shows up in the list.
class Pins : public platform::Responder {
public:
    QStringList done;
    void pin() { done << QStringLiteral("pin"); }
    void rename() { done << QStringLiteral("rename"); }
    const platform::ActionTable& actionTable() const override
    {
        // Built once and shared by all instances. It names the Responder's table as its parent, so
        // the inherited actions stay reachable. The names here must match the action strings given
        // to the menu entries.
        static const platform::ActionTable table = platform::ActionTable::of<Pins>(
            &Responder::actionTable(), {{"pin:", &Pins::pin}, {"rename:", &Pins::rename}});
        return table;
    }
};

class HostContextMenuTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // This comes after the host has started, because the start installs a presenter of its own
        // that would otherwise replace the test's.
        platform::InteractionBroker::shared().resetForTesting();
        platform::InteractionBroker::shared().setPresenter(std::make_shared<ContextMenuPresenter>());
        menu = platform::Menu::make(QStringLiteral("Contextual Menu"));
        auto pin = menu->addItemWithTitle_action_keyEquivalent(QStringLiteral("Pin Outline"), QStringLiteral("pin:"), QString());
        pin->setTarget(pins);
        // State 1 is what the test later reads as a checked QAction.
        pin->setState(1);
        menu->addItem(platform::MenuItem::separatorItem());
        auto more = platform::Menu::make();
        more->addItemWithTitle_action_keyEquivalent(QStringLiteral("Rename"), QStringLiteral("rename:"), QString())
            ->setTarget(pins);
        // The entry has no action of its own; it serves to open the submenu.
        menu->addItemWithTitle_action_keyEquivalent(QStringLiteral("More"), QString(), QString())->setSubmenu(more);
    }
    void TearDown() override
    {
        // The test's presenter is removed before the host is stopped, so it does not stay in the
        // shared broker.
        platform::InteractionBroker::shared().setPresenter(nullptr);
        platform::InteractionBroker::shared().resetForTesting();
        HostFixture::TearDown();
    }

    // The fixture holds the target, so it is alive for as long as the menu may send to it.
    std::shared_ptr<Pins> pins = std::make_shared<Pins>();
    platform::MenuPtr menu;
};

TEST_F(HostContextMenuTest, APopupMenuShowsTheEntriesAndSendsTheChosenOne)
{
    auto w = showWindow(Rect(100, 200, 300, 200));
    auto view = std::make_shared<platform::View>(Rect(0, 0, 300, 200));
    w->contentView()->addSubview(view);
    // The point is in window coordinates with y up. The content is 200 high, so y 150 lies 200 -
    // 150 = 50 below its top.
    const platform::Event click = platform::Event::mouseEventWithType(
        platform::EventType::RightMouseDown, platform::Point{40, 150}, 0, 0, w->windowNumber(), nullptr, 0, 1, 1);

    QStringList shown;
    bool checked = false;
    QPoint at;
    // Called before the popup is opened. The lambda looks at the menu while it is open, so what is
    // checked later is copied into local variables.
    typeIntoPopup({Qt::Key_Down, Qt::Key_Return}, [&](QMenu& open) {
        at = open.pos();
        for (QAction* a : open.actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        checked = open.actions()[0]->isChecked();
    });
    platform::Menu::popUpContextMenu_withEvent_forView(menu, click, view);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Pin Outline"), QStringLiteral("-"), QStringLiteral("More")}));
    EXPECT_TRUE(checked);
    EXPECT_EQ(pins->done, QStringList{QStringLiteral("pin")});
    // At the click: 40 points in, 50 below the content's top.
    EXPECT_EQ(at, hostOf(w)->mapToGlobal(QPoint(40, 50)));

    // An entry of a submenu, then no choice at all.
    typeIntoPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return});
    platform::Menu::popUpContextMenu_withEvent_forView(menu, click, view);
    typeIntoPopup({Qt::Key_Escape});
    platform::Menu::popUpContextMenu_withEvent_forView(menu, click, view);
    // The list holds one entry for each choice, so Escape has sent nothing.
    EXPECT_EQ(pins->done, (QStringList{QStringLiteral("pin"), QStringLiteral("rename")}));
}

}  // namespace
