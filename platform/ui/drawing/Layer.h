#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/base/Object.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/Color.h"
#include "platform/ui/drawing/Animation.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Painter;

// An animation attached to a layer: the layer's own copy, the key it was
// added under (empty when none) and when it runs on the media clock.
struct LayerAnimation {
    QString key;
    std::shared_ptr<Animation> animation;
    double beginTime = 0;
    double endTime = 0;
};

// An image filter attached to a layer, as a named record of its inputs
// ("CIGaussianBlur" with "inputRadius"). Nothing here filters pixels: the host
// applies the filters it knows when it draws a layer whose view uses them.
struct LayerFilter {
    QString type;
    QString name;  // how key paths reach it: "filters.<name>.<input>"
    std::map<QString, Value> inputs;

    // A filter of a type with the type's default inputs.
    static LayerFilter filterWithName(const QString& type);
    Value valueForKey(const QString& key) const;
    void setValueForKey(const Value& value, const QString& key) { inputs[key] = value; }
};

// A model layer: the properties views and controls set, a tree of sublayers,
// an optional mask, and the animations attached to it. Nothing is composited
// on screen; renderInContext paints the tree at its model values, and
// presentationValue evaluates running animations at the clock's time.
//
// Geometry follows the layer model: bounds (size, usually at origin zero),
// position of the anchor point in the superlayer, frame derived from both.
class Layer : public Object {
public:
    static std::shared_ptr<Layer> layer();
    Layer();
    ~Layer() override;
    QString className() const override { return QStringLiteral("CALayer"); }

    QString name() const;
    void setName(const QString& name);

    // Geometry.
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds) { bounds_ = bounds; }
    Point position() const { return position_; }
    void setPosition(Point position) { position_ = position; }
    // Unit coordinates of the bounds; (0.5, 0.5), the centre, by default.
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point anchor) { anchorPoint_ = anchor; }
    Rect frame() const;
    void setFrame(Rect frame);
    // Sublayers of a geometry-flipped layer have y growing downwards, as in a
    // flipped view.
    bool isGeometryFlipped() const { return geometryFlipped_; }
    void setGeometryFlipped(bool flipped) { geometryFlipped_ = flipped; }
    // "transform.scale" and "transform.rotation" (radians) of the model.
    double transformScale() const { return scale_; }
    void setTransformScale(double scale) { scale_ = scale; }
    double transformRotation() const { return rotation_; }
    void setTransformRotation(double radians) { rotation_ = radians; }
    // "transform.translation": a shift applied after positioning.
    Size transformTranslation() const { return translation_; }
    void setTransformTranslation(Size translation) { translation_ = translation; }

    // Filters applied to the layer's content, in order.
    const std::vector<LayerFilter>& filters() const { return filters_; }
    void setFilters(const std::vector<LayerFilter>& filters) { filters_ = filters; }

    // Appearance.
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<Color>& color) { backgroundColor_ = color; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    // Opaque black by default, as the layer model has it.
    Color borderColor() const;
    void setBorderColor(const Color& color);
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // Content drawn before the sublayers (what a layer delegate's drawLayer
    // would draw), in the layer's bounds coordinates.
    void setDrawHandler(std::function<void(Painter&)> draw) { drawHandler_ = std::move(draw); }
    const std::function<void(Painter&)>& drawHandler() const { return drawHandler_; }

    // The tree. A layer has at most one superlayer; adding it elsewhere moves it.
    std::vector<std::shared_ptr<Layer>> sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, int index);
    void replaceSublayer(const std::shared_ptr<Layer>& old, const std::shared_ptr<Layer>& replacement);
    void removeFromSuperlayer();
    std::shared_ptr<Layer> mask() const { return mask_; }
    void setMask(const std::shared_ptr<Layer>& mask);

    // Display.
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // Clears the flag; counts how often the layer was asked to display.
    void displayIfNeeded();
    int displayCount() const { return displayCount_; }

    // Paints the layer and its sublayers at their model values with the
    // painter's current transform as the superlayer's space.
    void renderInContext(Painter& painter);
    // The same, with the painter already in this layer's bounds coordinates
    // (what a view does for its backing layer: the view has placed the
    // origin, and sublayers follow the view's flippedness).
    void renderContentsInContext(Painter& painter);
    // The layer's own content in bounds coordinates (background, subclass
    // content, draw handler); border and sublayers come after.
    virtual void drawInContext(Painter& painter);

    // Key-value access to the animatable properties: "opacity",
    // "position", "position.x", "position.y", "bounds", "bounds.size.width",
    // "cornerRadius", "borderWidth", "transform.scale", "transform.rotation",
    // "transform.translation.x", "transform.translation.y", "hidden",
    // "filters.<name>.<input>" (and subclasses' own). Unknown key paths read as null and do
    // not set.
    virtual Value valueForKeyPath(const QString& keyPath) const;
    virtual bool setValueForKeyPath(const QString& keyPath, const Value& value);

    // Animations. Adding copies the animation and replaces one under the same
    // key. It starts at the clock's current time (or its absolute begin
    // time); when its duration has passed on the clock its delegate hears of
    // it and, when removedOnCompletion, it is taken off the layer.
    void addAnimation(const std::shared_ptr<Animation>& animation, const QString& key = QString());
    std::shared_ptr<Animation> animationForKey(const QString& key) const;
    QStringList animationKeys() const;  // keyed ones, in the order added
    const std::vector<LayerAnimation>& animations() const { return animations_; }
    // Attached animations that have begun and not yet reached their end.
    std::vector<LayerAnimation> runningAnimations() const;
    void removeAnimationForKey(const QString& key);
    void removeAllAnimations();

    // The value shown at the clock's current time: the model value with the
    // attached animations applied (forward-filled ones keep their end value).
    Value presentationValue(const QString& keyPath) const;

protected:
    // Content a subclass draws (gradient, shape), in bounds coordinates.
    virtual void drawContent(Painter& painter);

private:
    void animationEnded(quint64 serial);
    void removeAnimationAt(size_t index, bool finished);
    // A name and a border colour are rare; they live on the side.
    struct Extras;
    Extras& extras();

    std::unique_ptr<Extras> extras_;
    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    bool geometryFlipped_ = false;
    double scale_ = 1.0;
    double rotation_ = 0.0;
    Size translation_;
    std::vector<LayerFilter> filters_;
    std::optional<Color> backgroundColor_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    float opacity_ = 1.0f;
    bool hidden_ = false;
    std::function<void(Painter&)> drawHandler_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    std::shared_ptr<Layer> mask_;
    bool needsDisplay_ = false;
    int displayCount_ = 0;
    std::vector<LayerAnimation> animations_;
    std::vector<quint64> animationSerials_;
};

}  // namespace platform
