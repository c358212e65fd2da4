#pragma once

#include "editor/KQOutlineViewsEditor.h"
#include "foundation/ui/KQThemedBackView.h"

#include <memory>

// The themed, flipped view the editor's area is laid out in. Two optional
// bands (at the top and the bottom, in the secondary background colour)
// unhoist when clicked; every other click stops here. Layout can be paused,
// and a subtree layout never runs inside another one.
class KQOutlineDocumentView : public KQThemedBackView {
public:
    using KQThemedBackView::KQThemedBackView;
    QString className() const override { return QStringLiteral("KQOutlineDocumentView"); }

    std::shared_ptr<KQOutlineViewsEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQOutlineViewsEditor>& editor) { editor_ = editor; }

    float blindBeginningHeight() const { return blindBeginningHeight_; }
    void setBlindBeginningHeight(float height);
    float blindEndHeight() const { return blindEndHeight_; }
    void setBlindEndHeight(float height);
    bool pauseAutoLayout() const { return pauseAutoLayout_; }
    void setPauseAutoLayout(bool pause) { pauseAutoLayout_ = pause; }
    bool subtreeLayoutStarted() const { return subtreeLayoutStarted_; }

    // Kept for whoever lays the view out; they have no behaviour here.
    platform::LayoutConstraintPtr docViewWidthConstraint() const { return docViewWidthConstraint_; }
    void setDocViewWidthConstraint(const platform::LayoutConstraintPtr& c) { docViewWidthConstraint_ = c; }
    platform::LayoutConstraintPtr docViewHeightConstraint() const { return docViewHeightConstraint_; }
    void setDocViewHeightConstraint(const platform::LayoutConstraintPtr& c) { docViewHeightConstraint_ = c; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    void mouseDown(const platform::Event& event) override;
    void clickedOnBlind();
    void layout() override;
    void layoutSubtreeIfNeeded() override;

private:
    std::weak_ptr<KQOutlineViewsEditor> editor_;
    float blindBeginningHeight_ = 0;
    float blindEndHeight_ = 0;
    bool pauseAutoLayout_ = false;
    bool subtreeLayoutStarted_ = false;
    platform::LayoutConstraintPtr docViewWidthConstraint_;
    platform::LayoutConstraintPtr docViewHeightConstraint_;
};
