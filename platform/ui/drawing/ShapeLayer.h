#pragma once

#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Layer.h"

namespace platform {

// A layer that fills and strokes a path given in its bounds coordinates.
// strokeStart/strokeEnd pick the part of the path's length that is stroked.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> layer() { return std::make_shared<ShapeLayer>(); }
    ShapeLayer();
    QString className() const override { return QStringLiteral("CAShapeLayer"); }

    const BezierPath& path() const { return path_; }
    void setPath(const BezierPath& path) { path_ = path; }
    // Opaque black by default; nothing fills nothing.
    std::optional<Color> fillColor() const { return fillColor_; }
    void setFillColor(const std::optional<Color>& color) { fillColor_ = color; }
    // Nothing by default (no stroke).
    std::optional<Color> strokeColor() const { return strokeColor_; }
    void setStrokeColor(const std::optional<Color>& color) { strokeColor_ = color; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    // "butt", "round", "square" / "miter", "round", "bevel".
    QString lineCap() const { return lineCap_; }
    void setLineCap(const QString& cap) { lineCap_ = cap; }
    QString lineJoin() const { return lineJoin_; }
    void setLineJoin(const QString& join) { lineJoin_ = join; }
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double start) { strokeStart_ = start; }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double end) { strokeEnd_ = end; }
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(const std::vector<double>& pattern) { dash_ = pattern; }

    Value valueForKeyPath(const QString& keyPath) const override;
    bool setValueForKeyPath(const QString& keyPath, const Value& value) override;

    // The part of the path between two fractions of its length (what is
    // stroked for strokeStart...strokeEnd).
    static BezierPath trimmedPath(const BezierPath& path, double start, double end);

protected:
    void drawContent(Painter& painter) override;

private:
    BezierPath path_;
    std::optional<Color> fillColor_;
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1.0;
    QString lineCap_ = QStringLiteral("butt");
    QString lineJoin_ = QStringLiteral("miter");
    double strokeStart_ = 0.0;
    double strokeEnd_ = 1.0;
    std::vector<double> dash_;
};

}  // namespace platform
