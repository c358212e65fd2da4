#pragma once

#include "platform/ui/views/View.h"

namespace platform {

// The view a scroll view looks through: its bounds origin is the scroll
// offset into the document view, its bounds size the visible part (the frame
// size divided by the magnification). Takes the document view's flippedness.
class ClipView : public View {
public:
    explicit ClipView(Rect frame = Rect());
    QString className() const override { return QStringLiteral("NSClipView"); }
    bool isFlipped() const override;

    ViewPtr documentView() const { return documentView_.lock(); }
    void setDocumentView(const ViewPtr& view);
    // The document view's frame, in this view's coordinates.
    Rect documentRect() const;
    // The part of the document that shows, in the document view's coordinates.
    Rect documentVisibleRect() const;

    // Where the bounds may go: kept inside the document (pinned to its
    // origin when the document is smaller than the visible area).
    virtual Rect constrainBoundsRect(Rect proposedBounds) const;
    void scrollToPoint(Point point);
    // Scrolls as little as possible so that the rectangle (in this view's
    // coordinates) shows; answers whether anything moved. A rectangle larger
    // than the visible area shows its leading edge (the top).
    virtual bool scrollRectToVisible(Rect rect);

    // The scroll view sets this; the bounds size follows the frame / m.
    void setMagnificationFactor(double magnification);
    double magnificationFactor() const { return magnification_; }
    void setFrameSize(Size size) override;

private:
    void updateBoundsSize();
    void documentVisibleRectChanged();

    std::weak_ptr<View> documentView_;
    double magnification_ = 1.0;
};

using ClipViewPtr = std::shared_ptr<ClipView>;

}  // namespace platform
