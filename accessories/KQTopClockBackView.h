/*
 * Ties the clock's strip to its editor by a weak reference, so a press can reach the clock without
 * the strip keeping the editor alive.
 */
#pragma once

#include "foundation/ui/NSView_BackgroundColor.h"

#include <memory>

class KQAccessoriesEditor;

// The black strip of the full-screen clock; it clips to its bounds.
class KQTopClockBackView : public NSView_BackgroundColor {
public:
    explicit KQTopClockBackView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQTopClockBackView"); }

    std::shared_ptr<KQAccessoriesEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQAccessoriesEditor>& editor) { editor_ = editor; }

    void mouseDown(const platform::Event& event) override;

private:
    // Empty until setEditor is called and expired once the editor is gone; editor() returns null
    // in both cases.
    std::weak_ptr<KQAccessoriesEditor> editor_;
};
