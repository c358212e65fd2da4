#pragma once

#include "platform/ui/views/View.h"

#include <memory>

// A light grey background that keeps every click from the views beneath it:
// an item lays it over itself, translucent, while it is highlighted.
class GrayBackView : public platform::View {
public:
    // Made without a frame it grows with its superview; with one it keeps it.
    GrayBackView();
    explicit GrayBackView(platform::Rect frame) : View(frame) {}
    QString className() const override { return QStringLiteral("GrayBackView"); }

    std::shared_ptr<platform::Object> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<platform::Object>& editor) { editor_ = editor; }
    bool isHigglightingMask() const { return isHigglightingMask_; }
    void setIsHigglightingMask(bool mask) { isHigglightingMask_ = mask; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    bool acceptsFirstMouse(const platform::Event* /*event*/) const override { return true; }
    void mouseDown(const platform::Event& /*event*/) override {}
    void mouseUp(const platform::Event& /*event*/) override {}
    void mouseDragged(const platform::Event& /*event*/) override {}

private:
    std::weak_ptr<platform::Object> editor_;
    bool isHigglightingMask_ = false;
};
