/*
 * Looks at a host window the way a screen reader would, through Qt's accessibility interfaces. The
 * demo window supplies the views; the test asks for the window's interface and walks from it to
 * the children, comparing role, name, value, place and parent. The order of the children follows
 * the order in which the demo adds its views.
 */
#include "tests/host/qt/DemoWindow.h"
#include "tests/host/qt/HostFixture.h"

#include <QAccessible>

namespace {

using platform::Rect;

class HostAccessibilityTest : public HostFixture {};

TEST_F(HostAccessibilityTest, ViewsShowWithTheirLabelsAndRoles)
{
    DemoWindow demo(showWindow(Rect(100, 200, 480, 360), QStringLiteral("Outline")));
    demo.text->setString(QStringLiteral("first line"));
    host::HostWindow* h = hostOf(demo.window);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(h);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Outline"));
    // Only the direct views count here. The table sits inside the scroll view, so it does not add
    // a fifth child.
    ASSERT_EQ(window->childCount(), 4);

    struct Expected {
        QAccessible::Role role;
        QString name;
    };
    // The scroll view has no label of its own, so it is expected as a grouping with an empty name.
    const std::vector<Expected> expected = {
        {QAccessible::StaticText, QStringLiteral("Item text:")},
        {QAccessible::Button, QStringLiteral("Press")},
        {QAccessible::EditableText, QStringLiteral("Item text:")},
        {QAccessible::Grouping, QString()},
    };
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), expected[size_t(i)].role) << i;
        EXPECT_EQ(child->text(QAccessible::Name), expected[size_t(i)].name) << i;
        EXPECT_EQ(child->parent(), window);
        // Parent and index have to agree with child(i), since a client may walk the tree in either
        // direction.
        EXPECT_EQ(window->indexOfChild(child), i);
        // The same interface answers every time.
        EXPECT_EQ(window->child(i), child);
    }
    // The text view's contents are its value; its name stays the label.
    EXPECT_EQ(window->child(2)->text(QAccessible::Value), QStringLiteral("first line"));
    // The button's place on the desktop.
    const QRect button = window->child(1)->rect();
    EXPECT_EQ(button.size(), QSize(100, 28));
    // The button's frame is measured from the bottom and the desktop from the top: 360 - 316 - 28
    // leaves 16 above the button.
    EXPECT_EQ(button.topLeft(), h->mapToGlobal(QPoint(160, 360 - 316 - 28)));
    // The table's rows are reached through the scroll view.
    QAccessibleInterface* scroll = window->child(3);
    ASSERT_GE(scroll->childCount(), 1);
}

}  // namespace
