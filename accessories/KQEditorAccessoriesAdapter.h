#pragma once

#include "accessories/KQAccessoriesEditor.h"

#include <memory>

class KQEditorViewController;

// The outline editor as its accessory bars, notification strip and clock
// see it: the area they dock into, its scroll view, footer and window. The editor is held
// weakly; once it is gone every query answers nothing.
class KQEditorAccessoriesAdapter : public KQAccessoriesEditor {
public:
    explicit KQEditorAccessoriesAdapter(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}

    std::shared_ptr<platform::View> view() const override;
    std::shared_ptr<platform::View> editorScrollView() const override;
    std::shared_ptr<platform::View> footerView() const override;
    std::shared_ptr<platform::Window> docWindow() const override;
    std::shared_ptr<KQTopClockController> topClockController() const override;

private:
    std::weak_ptr<KQEditorViewController> editor_;
};
