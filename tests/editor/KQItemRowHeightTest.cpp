#include "EditorFixture.h"

#include "items/KQItemTextView.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/views/View.h"
#include "tests/items/TestImageData.h"

namespace {

// What a row's height comes to without laying the row out must be what the
// laid-out row gets, whatever makes the row taller or its text narrower.
using ItemRowHeightTest = EditorFixture;

struct HeightCase {
    const char* name;
    int level;
    QString text;
    QString note;
    QSize image;  // empty: none
    bool checked;
    double zoom;
    double editorWidth;
};

const QString Long = QStringLiteral(
    "A line long enough to wrap more than once in a narrow editor, and to wrap at least once in a wide "
    "one, so that the width the text view gets decides how many lines it lays out.");

const std::vector<HeightCase> Cases = {
    {"empty", 0, QString(), QString(), {}, false, 1.0, 600},
    {"one line", 0, QStringLiteral("short"), QString(), {}, false, 1.0, 600},
    {"multi-line", 0, Long, QString(), {}, false, 1.0, 600},
    {"multi-line narrow", 0, Long, QString(), {}, false, 1.0, 320},
    {"multi-line wide", 0, Long, QString(), {}, false, 1.0, 1100},
    {"level 1", 1, Long, QString(), {}, false, 1.0, 600},
    {"level 2", 2, Long, QString(), {}, false, 1.0, 600},
    {"level 3", 3, Long, QString(), {}, false, 1.0, 480},
    {"level 4", 4, Long, QString(), {}, false, 1.0, 600},
    {"level 5", 5, QStringLiteral("five"), QString(), {}, false, 1.0, 600},
    {"level 6", 6, Long, QString(), {}, false, 1.0, 700},
    {"with a note", 0, QStringLiteral("noted"), QStringLiteral("a note"), {}, false, 1.0, 600},
    {"multi-line note deep", 3, Long, Long + Long, {}, false, 1.0, 500},
    {"with an image", 0, QStringLiteral("pictured"), QString(), QSize(120, 60), false, 1.0, 600},
    {"image wider than the text", 2, QStringLiteral("wide picture"), QString(), QSize(900, 300), false, 1.0, 600},
    {"note and image", 1, Long, QStringLiteral("note"), QSize(40, 80), false, 1.0, 600},
    {"checked", 0, Long, QString(), {}, true, 1.0, 600},
    {"checked deep", 4, QStringLiteral("done"), QString(), {}, true, 1.0, 400},
    {"zoomed in", 2, Long, QString(), {}, false, 1.5, 600},
    {"zoomed out", 1, Long, QStringLiteral("note"), {}, false, 0.75, 600},
};

TEST_F(ItemRowHeightTest, TheWorkedOutHeightIsTheLaidOutHeight)
{
    for (const HeightCase& c : Cases) {
        editor = KQEditorViewController::make();
        editor->view()->setFrameSize(platform::Size{c.editorWidth, 400});
        if (c.zoom != 1.0)
            editor->zoomText_displayUserInfo(c.zoom, false);
        if (c.checked)
            editor->showCheckboxes(true);
        editor->view()->layoutSubtreeIfNeeded();

        // A plain row first, so the item's level is one the outline allows.
        std::vector<ItemPtr> items{makeItem(QStringLiteral("first"))};
        for (int level = 1; level <= c.level; ++level)
            items.push_back(makeItem(QStringLiteral("parent"), level));
        auto dress = [&](const ItemPtr& item) {
            if (!c.note.isEmpty())
                item->setNote(c.note);
            if (!c.image.isEmpty())
                item->addImageDataAttachment_withType(
                    pngImageData(c.image.width(), c.image.height(), Qt::darkCyan), QStringLiteral("png"));
            if (c.checked)
                item->setIsChecked(true);
            item->redrawItem();
        };
        ItemPtr item = makeItem(c.text, c.level);
        items.push_back(item);
        replaceOutline(items);
        dress(item);
        editor->view()->layoutSubtreeIfNeeded();

        const long row = long(items.size());
        const double width = table()->frame().width();
        // The row's views as they stand after layout decide the table's row.
        const double laidOut = item->itemView()->frame().height();
        // Image heights come out of the aspect ratio: the solver rounds them a little.
        EXPECT_NEAR(table()->rectOfRow(row).height(), laidOut, 1e-4) << c.name;
        EXPECT_NEAR(item->rowHeightForWidth(width), laidOut, 1e-4) << c.name;

        // A second item with the same content, never laid out: the height
        // comes out the same before its row is ever shown.
        ItemPtr twin = makeItem(c.text, c.level);
        twin->outlineStyleDidChange(*editor->outlineStyle());
        dress(twin);
        EXPECT_NEAR(twin->rowHeightForWidth(width), laidOut, 1e-4) << c.name;
        EXPECT_EQ(twin->textView()->textContainer()->size().width, item->textView()->textContainer()->size().width)
            << c.name;
    }
}

}  // namespace
