#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/core/text/TextLayout.h"

#include <memory>

namespace platform {

class LayoutManager;
class TextView;

// The area text is laid out in: a size (a side may be unbounded), the
// padding at both ends of each line, and whether it follows its text view's
// width or height.
class TextContainer : public Object {
public:
    static constexpr double UnboundedSize = TextLayout::UnboundedSize;

    explicit TextContainer(Size size = Size{UnboundedSize, UnboundedSize}) : size_(size) {}
    QString className() const override { return QStringLiteral("NSTextContainer"); }

    Size size() const { return size_; }
    void setSize(Size size);
    Size containerSize() const { return size_; }
    void setContainerSize(Size size) { setSize(size); }
    double lineFragmentPadding() const { return lineFragmentPadding_; }
    void setLineFragmentPadding(double padding);
    bool widthTracksTextView() const { return widthTracksTextView_; }
    void setWidthTracksTextView(bool tracks) { widthTracksTextView_ = tracks; }
    bool heightTracksTextView() const { return heightTracksTextView_; }
    void setHeightTracksTextView(bool tracks) { heightTracksTextView_ = tracks; }

    std::shared_ptr<LayoutManager> layoutManager() const { return layoutManager_.lock(); }
    std::shared_ptr<TextView> textView() const { return textView_.lock(); }
    void setTextView(const std::shared_ptr<TextView>& view) { textView_ = view; }

private:
    friend class LayoutManager;
    void changed();

    Size size_;
    double lineFragmentPadding_ = TextLayout::DefaultLineFragmentPadding;
    bool widthTracksTextView_ = false;
    bool heightTracksTextView_ = false;
    std::weak_ptr<LayoutManager> layoutManager_;
    std::weak_ptr<TextView> textView_;
};

using TextContainerPtr = std::shared_ptr<TextContainer>;

}  // namespace platform
