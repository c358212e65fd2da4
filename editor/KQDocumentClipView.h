#pragma once

#include "editor/KQOutlineViewsEditor.h"
#include "platform/ui/tables/ClipView.h"

#include <memory>

// The editor's clip view: before it scrolls a rectangle into view it tells
// item paging where the rectangle starts, so the items there can be in
// place. Without an editor it scrolls as the platform's does.
class KQDocumentClipView : public platform::ClipView {
public:
    using platform::ClipView::ClipView;
    QString className() const override { return QStringLiteral("KQDocumentClipView"); }

    std::shared_ptr<KQOutlineViewsEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQOutlineViewsEditor>& editor) { editor_ = editor; }

    bool scrollRectToVisible(platform::Rect rect) override;

private:
    std::weak_ptr<KQOutlineViewsEditor> editor_;
};
