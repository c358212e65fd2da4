#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace platform {
class ShapeLayer;
}

// A small schematic outline drawn with shape layers: a rounded border, an
// optional title bar, five rows at three levels with optional level
// indicators and optional check marks. Every change redraws the rows with
// a stroke animation, so a first-run user sees what a style choice means.
class KQOutlineStylePreviewView : public platform::View {
public:
    explicit KQOutlineStylePreviewView(platform::Rect frame = platform::Rect());
    static std::shared_ptr<KQOutlineStylePreviewView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQOutlineStylePreviewView"); }

    const platform::Color& color() const { return color_; }
    void setColor(const platform::Color& color);
    bool hasTitle() const { return hasTitle_; }
    void setHasTitle(bool hasTitle);
    bool hasIndicators() const { return hasIndicators_; }
    void setHasIndicators(bool hasIndicators);
    qint64 indicatorsToLevel() const { return indicatorsToLevel_; }
    void setIndicatorsToLevel(qint64 level);
    bool hasCheckboxes() const { return hasCheckboxes_; }
    void setHasCheckboxes(bool hasCheckboxes);

    void viewDidMoveToWindow() override;
    void prepareLayers();
    void renderBorderAnimated(bool animated, double delay);
    void renderContentAnimated(bool animated, double delay);
    platform::BezierPath pathForItemAtRow(int row, int level) const;
    platform::BezierPath checkmarkPathForRow(int row) const;

    const std::shared_ptr<platform::ShapeLayer>& borderShapeLayer() const { return borderShapeLayer_; }
    const std::shared_ptr<platform::ShapeLayer>& titleShapeLayer() const { return titleShapeLayer_; }
    const std::shared_ptr<platform::ShapeLayer>& itemsShapeLayer() const { return itemsShapeLayer_; }
    const std::shared_ptr<platform::ShapeLayer>& checkboxesShapeLayer() const { return checkboxesShapeLayer_; }

private:
    double rowY(int row) const;

    platform::Color color_;
    bool hasTitle_ = false;
    bool hasIndicators_ = true;
    qint64 indicatorsToLevel_ = 1;
    bool hasCheckboxes_ = false;
    std::shared_ptr<platform::ShapeLayer> borderShapeLayer_;
    std::shared_ptr<platform::ShapeLayer> titleShapeLayer_;
    std::shared_ptr<platform::ShapeLayer> itemsShapeLayer_;
    std::shared_ptr<platform::ShapeLayer> checkboxesShapeLayer_;
};
