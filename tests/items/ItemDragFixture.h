#pragma once

#include "FakeItemEditor.h"
#include "items/KQItemBackView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The moves and image attachments among what the editor was told.
inline QStringList movesAndAttachments(const FakeItemEditor& editor)
{
    QStringList found;
    for (const QString& call : editor.calls)
        if (call.startsWith(QStringLiteral("moveItems")) || call.startsWith(QStringLiteral("addImage")))
            found << call;
    return found;
}

// A window of stacked item rows (600 points wide, the first at the top),
// each the view of an item of a recording editor. Rows left out of the
// window stand for rows inside a folded group.
class ItemDragFixture : public ::testing::Test {
protected:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    struct Row {
        ItemPtr item;
        std::shared_ptr<KQItemBackView> view;
    };

    std::shared_ptr<FakeItemEditor> editor = std::make_shared<FakeItemEditor>();
    std::shared_ptr<platform::Window> window =
        std::make_shared<platform::Window>(platform::Rect(0, 0, 600, 400), platform::WindowStyleMask::Titled);
    std::vector<Row> rows;

    QStringList movesAndAttachments() const { return ::movesAndAttachments(*editor); }

    Row addRow(const QString& text, double height = 30, bool displayed = true)
    {
        auto item = KQItemViewController::make();
        item->view();
        item->setEditor(editor);
        item->setItemString(text);
        item->setIndex(int(rows.size()));
        double top = 400;
        for (const Row& row : rows)
            top -= row.view->frame().height();
        auto view = std::make_shared<KQItemBackView>(platform::Rect(0, top - height, 600, height));
        item->setItemView(view);
        view->setItem(item);
        if (displayed)
            window->contentView()->addSubview(view);
        editor->outline.push_back(item);
        rows.push_back(Row{item, view});
        return rows.back();
    }

    // A drag event over a row with the given movement since the last event.
    platform::Event dragEvent(const Row& row, double dx, double dy) const
    {
        platform::Event event = platform::Event::mouse(
            platform::EventType::LeftMouseDragged,
            row.view->convertPoint_toView(platform::Point{100, row.view->bounds().height() / 2}, nullptr));
        event.setWindow(window);
        event.setDelta(dx, dy);
        return event;
    }

    // The point of a row, in its own coordinates, as a window point.
    platform::Point inWindow(const Row& row, platform::Point point) const
    {
        return row.view->convertPoint_toView(point, nullptr);
    }

    static platform::PasteboardPtr dragPasteboard()
    {
        return platform::Pasteboard::pasteboardWithName(platform::Pasteboard::NameDrag);
    }

    // The string of the item dragging type on each item of the drag pasteboard.
    static std::vector<QString> draggedStrings()
    {
        std::vector<QString> strings;
        for (const auto& item : dragPasteboard()->pasteboardItems())
            strings.push_back(item->stringForType(KQItemDragging::ItemDraggingType).value_or(QStringLiteral("-")));
        return strings;
    }
};
