#pragma once

#include "accessories/KQAccessoriesEditor.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <memory>

// An editor's views as the accessories see them: a 400 by 300 root view with
// a 30-point footer along the bottom and the outline's scroll view above it.
class FakeEditorViews : public KQAccessoriesEditor {
public:
    FakeEditorViews()
    {
        root->addSubview(footer);
        root->addSubview(scroll);
    }

    std::shared_ptr<platform::View> root = std::make_shared<platform::View>(platform::Rect(0, 0, 400, 300));
    std::shared_ptr<platform::View> footer = std::make_shared<platform::View>(platform::Rect(0, 0, 400, 30));
    std::shared_ptr<platform::View> scroll = std::make_shared<platform::View>(platform::Rect(0, 30, 400, 270));
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<KQTopClockController> clock;

    std::shared_ptr<platform::View> view() const override { return root; }
    std::shared_ptr<platform::View> editorScrollView() const override { return scroll; }
    std::shared_ptr<platform::View> footerView() const override { return footer; }
    std::shared_ptr<platform::Window> docWindow() const override { return window; }
    std::shared_ptr<KQTopClockController> topClockController() const override { return clock; }
};
