/*
 * Keeps a tree of layers, paints it through a Painter and works out animated values against the
 * media clock. Painting places a layer in its superlayer's space, then draws content, sublayers
 * and border in that order, with a mask applied last. Animations do not write to the model:
 * presentationValue starts from valueForKeyPath and lays the attached animations over it. The
 * animation list and the serial list run in parallel, so an insertion or removal in one must be
 * made in the other at the same index. Run loop callbacks find their animation by serial, as
 * indexes shift when others are removed.
 */
#include "platform/ui/drawing/Layer.h"

#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/AnimationGroup.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/drawing/Transaction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The counter is shared by all layers and its first result is 1, which leaves 0 free to mark an
// animation that has finished but stays attached.
quint64 nextAnimationSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Blends two values of the same kind component by component. A pair of different kinds, such as a
// point and a size, falls through to the switch at the end.
Value interpolate(const Value& from, const Value& to, double t)
{
    if (from.isNumber() && to.isNumber())
        return Value(lerp(from.doubleValue(), to.doubleValue(), t));
    if (from.kind() == ValueKind::Point && to.kind() == ValueKind::Point) {
        const Point a = from.point(), b = to.point();
        return Value(Point{lerp(a.x, b.x, t), lerp(a.y, b.y, t)});
    }
    if (from.kind() == ValueKind::Size && to.kind() == ValueKind::Size) {
        const Size a = from.size(), b = to.size();
        return Value(Size{lerp(a.width, b.width, t), lerp(a.height, b.height, t)});
    }
    if (from.kind() == ValueKind::Rect && to.kind() == ValueKind::Rect) {
        const Rect a = from.rect(), b = to.rect();
        return Value(Rect(lerp(a.origin.x, b.origin.x, t), lerp(a.origin.y, b.origin.y, t),
                          lerp(a.width(), b.width(), t), lerp(a.height(), b.height(), t)));
    }
    // Values that do not interpolate switch halfway.
    return t < 0.5 ? from : to;
}

// The value an animation gives a key path at a time local to its start, or
// false when it does not apply then.
bool evaluate(const Animation& animation, const QString& keyPath, double local, const Value& model, Value* out)
{
    const double duration = animation.effectiveDuration();
    const FillMode fill = animation.fillMode();
    double fraction;
    // Before the start and from the end onwards a value exists only if the fill mode asks for it.
    // A zero duration lands in the second branch for any local time from 0 up, so the division
    // below never sees a zero divisor.
    if (local < 0) {
        if (fill != FillMode::Backwards && fill != FillMode::Both)
            return false;
        fraction = 0;
    } else if (local >= duration) {
        if (fill != FillMode::Forwards && fill != FillMode::Both)
            return false;
        fraction = 1;
    } else {
        fraction = local / duration;
    }

    if (const auto* group = dynamic_cast<const AnimationGroup*>(&animation)) {
        // Child begin times count from the group's start: 3 seconds into a group, a child that
        // begins at 1 is evaluated at its own time 2. Each child receives the value left by the
        // ones before it, so on a shared key path the later child builds on the earlier.
        const double groupLocal = std::min(local, duration);
        bool applied = false;
        Value value = model;
        for (const auto& child : group->animations()) {
            Value v;
            // Children are cut off at the group's end but hold their last
            // value while the group fills forwards.
            if (child && evaluate(*child, keyPath, groupLocal - child->beginTime(), value, &v)) {
                value = v;
                applied = true;
            }
        }
        if (applied)
            *out = value;
        return applied;
    }

    const auto* basic = dynamic_cast<const BasicAnimation*>(&animation);
    if (!basic || basic->keyPath() != keyPath)
        return false;
    // A missing end is taken from the model value passed in. With a model of 1 and only a toValue
    // of 0 the animation runs from 1 to 0; with only a fromValue of 0 it runs from 0 to 1.
    const Value from = basic->fromValue().isNull() ? model : basic->fromValue();
    const Value to = basic->toValue().isNull() ? model : basic->toValue();
    *out = interpolate(from, to, basic->progressAt(fraction * duration, fraction));
    return true;
}

}  // namespace

LayerFilter LayerFilter::filterWithName(const QString& type)
{
    LayerFilter filter;
    filter.type = type;
    // The argument becomes the type, not the name. The name stays empty until the caller sets it,
    // and until then no key path can reach the filter, since splitFilterKeyPath refuses an empty
    // part.
    if (type == QLatin1String("CIGaussianBlur"))
        filter.inputs[QStringLiteral("inputRadius")] = Value(10.0);
    return filter;
}

Value LayerFilter::valueForKey(const QString& key) const
{
    // Looks up with find because operator[] would insert a missing key and cannot be used on a
    // const map. An absent input reads as a null value.
    const auto it = inputs.find(key);
    return it == inputs.end() ? Value() : it->second;
}

namespace {

// "filters.<name>.<input>" split into the filter's name and the input.
bool splitFilterKeyPath(const QString& keyPath, QString* name, QString* input)
{
    if (!keyPath.startsWith(QLatin1String("filters.")))
        return false;
    // "filters.blur.inputRadius" gives "blur" and "inputRadius". Exactly three parts are required,
    // so a filter whose name contains a dot cannot be addressed this way. The outputs are written
    // only on success.
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    if (parts.size() != 3 || parts[1].isEmpty() || parts[2].isEmpty())
        return false;
    *name = parts[1];
    *input = parts[2];
    return true;
}

}  // namespace

std::shared_ptr<Layer> Layer::layer()
{
    return std::make_shared<Layer>();
}

struct Layer::Extras {
    QString name;
    // Kept optional so that a layer with only a name still reports the default border colour.
    std::optional<Color> borderColor;
};

// The constructor and destructor are defined after Extras because unique_ptr needs the complete
// type to delete it.
Layer::Layer() = default;

Layer::~Layer()
{
    // Sublayers may have other owners and outlive this layer, so their back links are cleared.
    for (const auto& sublayer : sublayers_)
        sublayer->superlayer_.reset();
}

// Scale is applied around the anchor point; rotation and translation are left out of the result.
Rect Layer::frame() const
{
    const double w = bounds_.width() * scale_;
    const double h = bounds_.height() * scale_;
    return Rect(position_.x - anchorPoint_.x * w, position_.y - anchorPoint_.y * h, w, h);
}

// Inverse of frame() for a non-zero scale. With scale 2 and a centred anchor, the frame (10, 20,
// 100, 50) gives a bounds size of 50 by 25 and position (60, 45). The bounds origin is left alone,
// and a zero scale is treated as 1 to avoid dividing by it.
void Layer::setFrame(Rect frame)
{
    const double s = scale_ != 0 ? scale_ : 1.0;
    bounds_.size = Size{frame.width() / s, frame.height() / s};
    position_ = Point{frame.origin.x + anchorPoint_.x * frame.width(), frame.origin.y + anchorPoint_.y * frame.height()};
}

Layer::Extras& Layer::extras()
{
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

QString Layer::name() const
{
    return extras_ ? extras_->name : QString();
}

void Layer::setName(const QString& name)
{
    // Clearing the name of a layer that has no extras must not allocate them.
    if (!name.isNull() || extras_)
        extras().name = name;
}

Color Layer::borderColor() const
{
    return extras_ && extras_->borderColor ? *extras_->borderColor : GraphicsState::defaultColor();
}

void Layer::setBorderColor(const Color& color)
{
    extras().borderColor = color;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer)
{
    insertSublayer(layer, int(sublayers_.size()));
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, int index)
{
    if (!layer || layer.get() == this)
        return;
    // A layer cannot become its own ancestor.
    for (auto up = superlayer(); up; up = up->superlayer())
        if (up == layer)
            return;
    // The reference may point into the list the layer is about to be removed from, and that list
    // may be its last owner. The copy keeps it alive through the move.
    const std::shared_ptr<Layer> keep = layer;
    keep->removeFromSuperlayer();
    // Clamped after the removal, because moving within the same parent shortens the list. Adding A
    // again to [A, B, C] asks for index 3, finds two layers left, and ends as [B, C, A].
    index = std::clamp(index, 0, int(sublayers_.size()));
    sublayers_.insert(sublayers_.begin() + index, keep);
    // The link upwards is weak, so a parent and its children do not keep each other alive.
    keep->superlayer_ = std::static_pointer_cast<Layer>(weak_from_this().lock());
}

void Layer::replaceSublayer(const std::shared_ptr<Layer>& old, const std::shared_ptr<Layer>& replacement)
{
    const auto it = std::find(sublayers_.begin(), sublayers_.end(), old);
    if (it == sublayers_.end())
        return;
    // The slot is noted before the old layer leaves it: replacing B by a new D in [A, B, C]
    // removes index 1 and inserts there, giving [A, D, C]. A null replacement simply removes.
    const int index = int(it - sublayers_.begin());
    old->removeFromSuperlayer();
    if (replacement)
        insertSublayer(replacement, index);
}

void Layer::removeFromSuperlayer()
{
    // Holds the parent for the length of the call, since its list is edited below.
    const auto parent = superlayer();
    superlayer_.reset();
    if (!parent)
        return;
    auto& siblings = parent->sublayers_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& l) { return l.get() == this; });
    if (it != siblings.end())
        siblings.erase(it);  // may destroy this layer: nothing touches it afterwards
}

void Layer::setMask(const std::shared_ptr<Layer>& mask)
{
    // A mask that (through its own masks) masks this layer would never end drawing.
    for (auto m = mask; m; m = m->mask_)
        if (m.get() == this)
            return;
    mask_ = mask;
}

// Only bookkeeping: nothing is painted here, and several setNeedsDisplay calls before this one
// count once.
void Layer::displayIfNeeded()
{
    if (!needsDisplay_)
        return;
    needsDisplay_ = false;
    ++displayCount_;
}

void Layer::renderInContext(Painter& painter)
{
    if (hidden_)
        return;
    painter.saveGraphicsState();
    // These steps apply to the bounds in reverse: the anchor point moves to zero, then scale and
    // rotation act around it, then it goes to the position. For bounds of 50 by 25 at zero, scale
    // 2, a centred anchor and position (60, 45), the corner (0, 0) goes to (-25, -12.5), then
    // (-50, -25), then (10, 20), which is the frame's origin.
    painter.translate(position_.x + translation_.width, position_.y + translation_.height);
    if (rotation_ != 0)
        painter.rotateByDegrees(rotation_ * 180.0 / std::numbers::pi);
    if (scale_ != 1.0)
        painter.scale(scale_, scale_);
    painter.translate(-anchorPoint_.x * bounds_.width() - bounds_.origin.x,
                      -anchorPoint_.y * bounds_.height() - bounds_.origin.y);
    renderContentsInContext(painter);
    painter.restoreGraphicsState();
}

void Layer::renderContentsInContext(Painter& painter)
{
    // Checked again because a view can call this directly without passing through renderInContext.
    if (hidden_)
        return;
    painter.saveGraphicsState();
    // Multiplies into the inherited alpha, so a layer at 0.5 inside a superlayer at 0.5 draws at
    // 0.25. The model may hold an opacity outside 0 to 1; it is limited only here.
    painter.setAlpha(painter.state().alpha * std::clamp(double(opacity_), 0.0, 1.0));
    // Drawing can run a handler that changes mask_. The local copy keeps the begin and end calls
    // paired and the mask alive until it has been drawn.
    const std::shared_ptr<Layer> mask = mask_;
    if (mask)
        painter.beginTransparencyLayer();
    // Set outside the inner save below, so the clip covers the sublayers and the border as well as
    // the layer's own content.
    if (masksToBounds_)
        painter.clip(BezierPath::roundedRect(bounds_, cornerRadius_, cornerRadius_));

    drawInContext(painter);

    if (!sublayers_.empty()) {
        // A state of its own keeps the flip from reaching the border.
        painter.saveGraphicsState();
        if (geometryFlipped_) {
            // The flip is given only a height, so the bounds origin is moved to zero first and
            // back afterwards. Without this, bounds that do not start at zero would be flipped out
            // of place.
            painter.translate(bounds_.origin.x, bounds_.origin.y);
            painter.flipCoordinates(bounds_.height());
            painter.translate(-bounds_.origin.x, -bounds_.origin.y);
        }
        const auto children = sublayers_;  // drawing may change the tree
        for (const auto& sublayer : children)
            sublayer->renderInContext(painter);
        painter.restoreGraphicsState();
    }

    if (borderWidth_ > 0) {
        painter.setStrokeColor(borderColor());
        // A stroke is centred on its path, so the path is pulled in by half the width to keep the
        // border inside the bounds. Width 4 with radius 10 strokes a path of radius 8 inset by 2;
        // a border wider than twice the radius gets square path corners instead of a negative
        // radius.
        const double inset = borderWidth_ / 2;
        BezierPath border = BezierPath::roundedRect(bounds_.insetBy(inset, inset), std::max(0.0, cornerRadius_ - inset),
                                                    std::max(0.0, cornerRadius_ - inset));
        border.setLineWidth(borderWidth_);
        painter.stroke(border);
    }
    if (mask) {
        // The mask's alpha decides how much of the layer shows; it lies in
        // the layer's bounds coordinates.
        painter.endTransparencyLayer([mask](Painter& maskPainter) {
            // The mask starts from full alpha so that its own opacity decides its strength.
            maskPainter.setAlpha(1.0);
            mask->renderInContext(maskPainter);
        });
    }
    painter.restoreGraphicsState();
}

void Layer::drawInContext(Painter& painter)
{
    if (backgroundColor_) {
        painter.setFillColor(*backgroundColor_);
        if (cornerRadius_ > 0)
            painter.fillRoundedRect(bounds_, cornerRadius_, cornerRadius_);
        else
            painter.fillRect(bounds_);
    }
    // No state is saved around this call, so a subclass must restore what it changes, as
    // GradientLayer does. The draw handler below gets its own saved state.
    drawContent(painter);
    if (drawHandler_) {
        painter.saveGraphicsState();
        drawHandler_(painter);
        painter.restoreGraphicsState();
    }
}

void Layer::drawContent(Painter&)
{
}

// Reads model values, never animated ones; presentationValue builds on this. Subclasses test their
// own paths first and call this for the rest.
Value Layer::valueForKeyPath(const QString& keyPath) const
{
    if (keyPath == QLatin1String("opacity"))
        return Value(double(opacity_));
    if (keyPath == QLatin1String("position"))
        return Value(position_);
    if (keyPath == QLatin1String("position.x"))
        return Value(position_.x);
    if (keyPath == QLatin1String("position.y"))
        return Value(position_.y);
    if (keyPath == QLatin1String("anchorPoint"))
        return Value(anchorPoint_);
    if (keyPath == QLatin1String("bounds"))
        return Value(bounds_);
    if (keyPath == QLatin1String("bounds.size"))
        return Value(bounds_.size);
    if (keyPath == QLatin1String("bounds.size.width"))
        return Value(bounds_.width());
    if (keyPath == QLatin1String("bounds.size.height"))
        return Value(bounds_.height());
    if (keyPath == QLatin1String("frame"))
        return Value(frame());
    if (keyPath == QLatin1String("cornerRadius"))
        return Value(cornerRadius_);
    if (keyPath == QLatin1String("borderWidth"))
        return Value(borderWidth_);
    if (keyPath == QLatin1String("transform.scale"))
        return Value(scale_);
    if (keyPath == QLatin1String("transform.rotation") || keyPath == QLatin1String("transform.rotation.z"))
        return Value(rotation_);
    if (keyPath == QLatin1String("hidden"))
        return Value(hidden_);
    if (keyPath == QLatin1String("masksToBounds"))
        return Value(masksToBounds_);
    if (keyPath == QLatin1String("transform.translation.x"))
        return Value(translation_.width);
    if (keyPath == QLatin1String("transform.translation.y"))
        return Value(translation_.height);
    if (keyPath == QLatin1String("transform.translation"))
        return Value(translation_);
    // The first filter with a matching name answers, even if it lacks the input; later filters of
    // the same name are not consulted.
    QString filterName, input;
    if (splitFilterKeyPath(keyPath, &filterName, &input))
        for (const LayerFilter& filter : filters_)
            if (filter.name == filterName)
                return filter.valueForKey(input);
    return Value();
}

// The result tells whether the key path was recognised, not whether the value had a fitting type.
// Setting "frame" goes through setFrame and so changes the bounds size and the position.
bool Layer::setValueForKeyPath(const QString& keyPath, const Value& value)
{
    if (keyPath == QLatin1String("opacity"))
        opacity_ = value.floatValue();
    else if (keyPath == QLatin1String("position"))
        position_ = value.point();
    else if (keyPath == QLatin1String("position.x"))
        position_.x = value.doubleValue();
    else if (keyPath == QLatin1String("position.y"))
        position_.y = value.doubleValue();
    else if (keyPath == QLatin1String("anchorPoint"))
        anchorPoint_ = value.point();
    else if (keyPath == QLatin1String("bounds"))
        bounds_ = value.rect();
    else if (keyPath == QLatin1String("bounds.size"))
        bounds_.size = value.size();
    else if (keyPath == QLatin1String("bounds.size.width"))
        bounds_.size.width = value.doubleValue();
    else if (keyPath == QLatin1String("bounds.size.height"))
        bounds_.size.height = value.doubleValue();
    else if (keyPath == QLatin1String("frame"))
        setFrame(value.rect());
    else if (keyPath == QLatin1String("cornerRadius"))
        cornerRadius_ = value.doubleValue();
    else if (keyPath == QLatin1String("borderWidth"))
        borderWidth_ = value.doubleValue();
    else if (keyPath == QLatin1String("transform.scale"))
        scale_ = value.doubleValue();
    else if (keyPath == QLatin1String("transform.rotation") || keyPath == QLatin1String("transform.rotation.z"))
        rotation_ = value.doubleValue();
    else if (keyPath == QLatin1String("hidden"))
        hidden_ = value.boolValue();
    else if (keyPath == QLatin1String("masksToBounds"))
        masksToBounds_ = value.boolValue();
    else if (keyPath == QLatin1String("transform.translation.x"))
        translation_.width = value.doubleValue();
    else if (keyPath == QLatin1String("transform.translation.y"))
        translation_.height = value.doubleValue();
    else if (keyPath == QLatin1String("transform.translation"))
        translation_ = value.size();
    else {
        QString filterName, input;
        if (!splitFilterKeyPath(keyPath, &filterName, &input))
            return false;
        // Only the first filter of that name is changed. An input it did not have yet is added.
        for (LayerFilter& filter : filters_) {
            if (filter.name == filterName) {
                filter.setValueForKey(value, input);
                return true;
            }
        }
        return false;
    }
    return true;
}

void Layer::addAnimation(const std::shared_ptr<Animation>& animation, const QString& key)
{
    if (!animation)
        return;
    // The old animation goes first, so a non-empty key is held by at most one entry. If it was
    // still running, its didStop is queued with false.
    if (!key.isEmpty())
        removeAnimationForKey(key);

    // One reading of the clock serves the begin time and both delays. A begin time of 0 or less
    // means now: at clock 10 with a duration of 2 the animation runs from 10 to 12, while a begin
    // time of 11 gives 11 to 13 and an end callback after 3 seconds.
    const double now = currentMediaTime();
    LayerAnimation attached;
    attached.key = key;
    attached.animation = animation->copy();
    attached.beginTime = animation->beginTime() > 0 ? animation->beginTime() : now;
    attached.endTime = attached.beginTime + animation->effectiveDuration();
    const quint64 serial = nextAnimationSerial();
    animations_.push_back(attached);
    animationSerials_.push_back(serial);
    Transaction::noteAnimationAdded(attached.endTime);

    // The run loop holds only a weak reference: a layer that goes away takes
    // its animations with it.
    const std::weak_ptr<Object> weakSelf = weak_from_this();
    // A layer without a shared owner cannot be tracked by the run loop. Its animation stays
    // attached and is still evaluated, but no callbacks are scheduled.
    if (weakSelf.expired())
        return;
    RunLoop& loop = RunLoop::main();
    if (attached.animation->didStart) {
        auto start = attached.animation->didStart;
        // The serial is looked up again when the delay is over, so an animation removed before it
        // begins does not report a start.
        loop.performAfterDelay(std::max(0.0, attached.beginTime - now), [weakSelf, serial, start] {
            auto self = std::static_pointer_cast<Layer>(weakSelf.lock());
            if (self && std::find(self->animationSerials_.begin(), self->animationSerials_.end(), serial)
                            != self->animationSerials_.end())
                start();
        }, RunLoopMode::Common);
    }
    loop.performAfterDelay(std::max(0.0, attached.endTime - now), [weakSelf, serial] {
        if (auto self = std::static_pointer_cast<Layer>(weakSelf.lock()))
            self->animationEnded(serial);
    }, RunLoopMode::Common);
}

void Layer::animationEnded(quint64 serial)
{
    const auto it = std::find(animationSerials_.begin(), animationSerials_.end(), serial);
    if (it == animationSerials_.end())
        return;  // removed meanwhile; its delegate already heard
    const size_t index = size_t(it - animationSerials_.begin());
    // Holds the animation past the erase below, so didStop can still be called. That call comes
    // last, once both lists agree, because the callback may add or remove animations.
    const std::shared_ptr<Animation> animation = animations_[index].animation;
    if (animation->isRemovedOnCompletion()) {
        animations_.erase(animations_.begin() + long(index));
        animationSerials_.erase(animationSerials_.begin() + long(index));
    } else {
        // Kept on the layer (forward fill), but finished: it will not end twice.
        animationSerials_[index] = 0;
    }
    if (animation->didStop)
        animation->didStop(true);
}

void Layer::removeAnimationAt(size_t index, bool finished)
{
    const std::shared_ptr<Animation> animation = animations_[index].animation;
    // Serial 0 means the end has already been reported, so removing such an animation stays
    // silent.
    const bool stillRunning = animationSerials_[index] != 0;
    animations_.erase(animations_.begin() + long(index));
    animationSerials_.erase(animationSerials_.begin() + long(index));
    if (stillRunning && animation->didStop) {
        auto stop = animation->didStop;
        // Deferred to the run loop so that callers can finish changing the lists before the
        // callback runs. It captures only the callback and the flag, so it does not need the layer
        // to survive.
        RunLoop::main().performAfterDelay(0, [stop, finished] { stop(finished); }, RunLoopMode::Common);
    }
}

// Returns the layer's own copy, not the object passed to addAnimation. An empty key finds nothing,
// even when animations without a key are attached.
std::shared_ptr<Animation> Layer::animationForKey(const QString& key) const
{
    for (const LayerAnimation& a : animations_)
        if (!key.isEmpty() && a.key == key)
            return a.animation;
    return nullptr;
}

QStringList Layer::animationKeys() const
{
    QStringList keys;
    for (const LayerAnimation& a : animations_)
        if (!a.key.isEmpty())
            keys.append(a.key);
    return keys;
}

std::vector<LayerAnimation> Layer::runningAnimations() const
{
    const double now = currentMediaTime();
    std::vector<LayerAnimation> out;
    // The end is exclusive: an animation from 2 to 5 is listed at 2 but not at 5, and one with
    // zero duration is never listed. Entries kept after finishing are left out.
    for (const LayerAnimation& a : animations_)
        if (a.beginTime <= now && now < a.endTime)
            out.push_back(a);
    return out;
}

void Layer::removeAnimationForKey(const QString& key)
{
    if (key.isEmpty())
        return;
    for (size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i].key == key) {
            removeAnimationAt(i, false);
            // One match is enough, as addAnimation does not leave two under the same key.
            return;
        }
    }
}

void Layer::removeAllAnimations()
{
    // Stop callbacks are only queued here, so none can add an animation while the loop empties the
    // list. They are queued in the order the animations were added.
    while (!animations_.empty())
        removeAnimationAt(0, false);
}

Value Layer::presentationValue(const QString& keyPath) const
{
    const double now = currentMediaTime();
    Value value = valueForKeyPath(keyPath);
    // Animations apply in the order added, each taking the previous result as its model. If the
    // first puts opacity at 0.5 and the second has only a toValue of 0 and a progress of one half,
    // the result is 0.25. One clock reading keeps them all at the same instant.
    for (const LayerAnimation& a : animations_) {
        Value v;
        if (evaluate(*a.animation, keyPath, now - a.beginTime, value, &v))
            value = v;
    }
    return value;
}

}  // namespace platform
