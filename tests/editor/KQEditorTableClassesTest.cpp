/*
 * Tests the table, its header and its rows on their own, with no editor behind them. The table
 * comes from a factory that also gives it a header, so the two can be checked for pointing at each
 * other; a header and a row are also built directly on the stack, where no table is involved.
 */
#include "editor/KQInvisibleTableHeaderView.h"
#include "editor/KQTableRowView.h"
#include "editor/KQTableView.h"
#include "platform/ui/drawing/RecordingPainter.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorTable, HasAnInvisibleOnePointHeaderAndItsAccessibilityLabel)
{
    const auto table = KQTableView::make(platform::Rect(0, 0, 320, 200));
    EXPECT_EQ(table->className(), QStringLiteral("KQTableView"));
    const auto header = std::dynamic_pointer_cast<KQInvisibleTableHeaderView>(table->headerView());
    ASSERT_TRUE(header);
    // The table is 200 points high, yet its header stays at one.
    EXPECT_EQ(header->frame().size.height, 1.0);
    EXPECT_EQ(header->tableView(), table);
    EXPECT_EQ(table->accessibilityLabel(), QStringLiteral("Editor area"));
}

TEST(EditorTable, AcceptsEveryProposedFirstResponder)
{
    const auto table = KQTableView::make();
    platform::Responder responder;
    EXPECT_TRUE(table->validateProposedFirstResponder_forEvent(&responder, nullptr));
    // A null responder must be accepted as well, so the method may not read through it unchecked.
    EXPECT_TRUE(table->validateProposedFirstResponder_forEvent(nullptr, nullptr));
}

TEST(EditorTable, KeepsTheWidthConstraintItIsGiven)
{
    const auto table = KQTableView::make();
    auto other = std::make_shared<platform::View>();
    const auto width = table->widthAnchor().constraintEqualToAnchor(other->widthAnchor());
    table->setTableViewWidthConstraint(width);
    EXPECT_EQ(table->tableViewWidthConstraint(), width);
}

TEST(EditorTableHeader, KeepsItsWidthAndDrawsNothing)
{
    // Of the 250 by 23 asked for, the width is kept and the height becomes 1.
    KQInvisibleTableHeaderView header(platform::Rect(0, 0, 250, 23));
    EXPECT_EQ(header.frame().size.width, 250.0);
    EXPECT_EQ(header.frame().size.height, 1.0);
    platform::RecordingPainter painter(platform::Size{250, 1}, true);
    header.drawRect(painter, header.bounds());
    EXPECT_TRUE(painter.operations().empty()) << painter.dump().toStdString();
}

TEST(EditorTableRow, IsThePlatformRowUnderItsOwnName)
{
    KQTableRowView row(platform::Rect(0, 0, 100, 24));
    EXPECT_EQ(row.className(), QStringLiteral("KQTableRowView"));
    EXPECT_TRUE(row.isFlipped());
    EXPECT_FALSE(row.isSelected());
}

}  // namespace
