#include "EditorFixture.h"

#include "foundation/KQOutlineStyle.h"
#include "platform/core/text/Font.h"
#include "platform/ui/views/View.h"

#include <cmath>

namespace {

// Rows far off screen have no views in the table, so nothing lays them
// out; whatever changes their height must still reach the table's records,
// or the document's height and every position below come out wrong.
using OffscreenRowHeightTest = EditorFixture;

const QString Long = QStringLiteral(
    "A line long enough to wrap more than once in a narrow editor, and to wrap at least once in a wide "
    "one, so that the width the text view gets decides how many lines it lays out.");

void expectRecordsMatch(platform::TableView* table, const std::vector<KQEditorViewController::ItemPtr>& items,
                        const char* what)
{
    const double width = table->frame().width();
    int wrong = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const long row = long(i) + 1;
        const double recorded = table->rectOfRow(row).height();
        const double worked = items[i]->rowHeightForWidth(width);
        if (std::abs(recorded - worked) > 1e-3 && wrong++ < 3)
            ADD_FAILURE() << what << ": row " << row << " recorded " << recorded << ", its content needs " << worked
                          << (table->isRowRealized(row) ? " (on screen)" : " (off screen)");
        // The height the item keeps must be the one measured now.
        const double fresh = items[i]->measureRowHeightForWidth(width);
        if (fresh != worked && wrong++ < 3)
            ADD_FAILURE() << what << ": row " << row << " kept " << worked << ", measured afresh " << fresh;
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST_F(OffscreenRowHeightTest, ChangesToRowsOffScreenReachTheTable)
{
    editor->view()->setFrameSize(platform::Size{600, 400});
    editor->view()->layoutSubtreeIfNeeded();
    std::vector<ItemPtr> items;
    for (int i = 0; i < 300; ++i)
        items.push_back(makeItem(QStringLiteral("item %1").arg(i)));
    replaceOutline(items);
    editor->view()->layoutSubtreeIfNeeded();
    ASSERT_FALSE(table()->isRowRealized(251));
    expectRecordsMatch(table(), items, "loaded");

    items[250]->setItemString(Long);
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "text");

    items[260]->setNote(Long);
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "note");

    // Inside a transaction the rows are out of step with the items until its
    // end; the change is noted then.
    editor->editOutlineOrder([&] { items[270]->setItemString(Long + Long); });
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "text inside a transaction");

    auto style = editor->outlineStyle();
    style->setItemTextFont(platform::Font::systemFontOfSize(style->itemTextFont().pointSize() * 2));
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "item font");

    editor->showCheckboxes(true);
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "check boxes");

    editor->zoomText_displayUserInfo(1.5, false);
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "zoomed");

    editor->view()->setFrameSize(platform::Size{350, 400});
    editor->view()->layoutSubtreeIfNeeded();
    expectRecordsMatch(table(), items, "narrowed");
}

}  // namespace
