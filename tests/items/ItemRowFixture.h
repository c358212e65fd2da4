#pragma once

#include "tests/items/FakeItemEditor.h"
#include "tests/support/Printers.h"

#include "items/KQItemBackView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/views/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Items "a", "b", "c" at indices 0 to 2 of a fake editor, their rows
// stacked in a window, the editor's calls cleared after set-up.
class ItemRowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_shared<platform::Window>(platform::Rect(100, 100, 600, 300),
                                                    platform::WindowStyleMask::Titled);
        window->setReleasedWhenClosed(false);
        editor->window = window;
        for (const char* text : {"a", "b", "c"})
            items.push_back(makeItem(QString::fromLatin1(text)));
        editor->outline = items;
        editor->calls.clear();
    }

    KQItemViewControllerPtr makeItem(const QString& text)
    {
        auto item = makeAttachedItem(editor, text);
        item->setIndex(int(items.size()));
        item->view()->setFrameOrigin(platform::Point{0, 240 - 30 * double(items.size())});
        window->contentView()->addSubview(item->view());
        return item;
    }
    static std::shared_ptr<KQItemBackView> rowOf(const KQItemViewControllerPtr& item)
    {
        return std::dynamic_pointer_cast<KQItemBackView>(item->itemView());
    }
    // Gives the item at the index n subitems (the fake answers them).
    void giveSubitems(int index, int n)
    {
        std::vector<KQItemEditor::ItemPtr> subitems;
        for (int i = 0; i < n; ++i)
            subitems.push_back(KQItemViewController::make());
        editor->subitems[index] = subitems;
    }

    std::shared_ptr<FakeItemEditor> editor = std::make_shared<FakeItemEditor>();
    std::shared_ptr<platform::Window> window;
    std::vector<KQItemViewControllerPtr> items;
};
