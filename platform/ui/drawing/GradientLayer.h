#pragma once

#include "platform/ui/drawing/Layer.h"

#include <QVector>

namespace platform {

// A layer filled with an axial gradient between two points in unit
// coordinates of its bounds; (0.5, 0) to (0.5, 1) by default.
class GradientLayer : public Layer {
public:
    static std::shared_ptr<GradientLayer> layer() { return std::make_shared<GradientLayer>(); }
    QString className() const override { return QStringLiteral("CAGradientLayer"); }

    const QVector<Color>& colors() const { return colors_; }
    void setColors(const QVector<Color>& colors) { colors_ = colors; }
    // Empty: the colours are spread evenly.
    const QVector<double>& locations() const { return locations_; }
    void setLocations(const QVector<double>& locations) { locations_ = locations; }
    Point startPoint() const { return startPoint_; }
    void setStartPoint(Point p) { startPoint_ = p; }
    Point endPoint() const { return endPoint_; }
    void setEndPoint(Point p) { endPoint_ = p; }

    Value valueForKeyPath(const QString& keyPath) const override;
    bool setValueForKeyPath(const QString& keyPath, const Value& value) override;

protected:
    void drawContent(Painter& painter) override;

private:
    QVector<Color> colors_;
    QVector<double> locations_;
    Point startPoint_{0.5, 0.0};
    Point endPoint_{0.5, 1.0};
};

}  // namespace platform
