/*
 * Ties the scroll view to its editor by a weak pointer, so the view never keeps the editor alive.
 */
#pragma once

#include "editor/KQOutlineViewsEditor.h"
#include "platform/ui/tables/ScrollView.h"

#include <memory>

// The editor's scroll view; it only knows its editor.
class KQDocumentScrollView : public platform::ScrollView {
public:
    using platform::ScrollView::ScrollView;
    QString className() const override { return QStringLiteral("KQDocumentScrollView"); }

    // Locks afresh on every call; null before setEditor and once the editor is gone.
    std::shared_ptr<KQOutlineViewsEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQOutlineViewsEditor>& editor) { editor_ = editor; }

private:
    std::weak_ptr<KQOutlineViewsEditor> editor_;
};
