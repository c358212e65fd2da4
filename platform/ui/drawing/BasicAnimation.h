#pragma once

#include "platform/ui/drawing/Animation.h"

namespace platform {

// From one value to another over the duration. A missing from value starts at
// the layer's model value; a missing to value ends there.
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(const QString& keyPath);
    // The usual one: from, to, how long and with what curve.
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(const QString& keyPath, const Value& from,
                                                                const Value& to, double duration,
                                                                MediaTimingFunction::Name timing);
    QString className() const override { return QStringLiteral("CABasicAnimation"); }

    Value fromValue() const { return from_; }
    void setFromValue(const Value& value) { from_ = value; }
    Value toValue() const { return to_; }
    void setToValue(const Value& value) { to_ = value; }

    std::shared_ptr<Animation> copy() const override;

    // How far from the from value to the to value the animation is at a time
    // into it (seconds, within the duration) and the matching fraction of
    // the duration: the timing curve's value, unless a subclass moves otherwise.
    virtual double progressAt(double elapsed, double fraction) const;

private:
    Value from_;
    Value to_;
};

}  // namespace platform
