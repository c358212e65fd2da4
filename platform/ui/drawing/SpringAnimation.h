#pragma once

#include "platform/ui/drawing/BasicAnimation.h"

namespace platform {

// A basic animation that moves like a mass on a damped spring: it may
// overshoot the to value and swing back before it settles. The timing curve
// plays no part; the duration cuts the motion off, so callers give it the
// settling duration.
class SpringAnimation : public BasicAnimation {
public:
    static std::shared_ptr<SpringAnimation> animationWithKeyPath(const QString& keyPath);
    QString className() const override { return QStringLiteral("CASpringAnimation"); }

    double mass() const { return mass_; }
    void setMass(double mass) { mass_ = mass > 0 ? mass : mass_; }
    double stiffness() const { return stiffness_; }
    void setStiffness(double stiffness) { stiffness_ = stiffness > 0 ? stiffness : stiffness_; }
    double damping() const { return damping_; }
    void setDamping(double damping) { damping_ = damping >= 0 ? damping : damping_; }
    // In units of the whole distance per second, towards the to value.
    double initialVelocity() const { return initialVelocity_; }
    void setInitialVelocity(double velocity) { initialVelocity_ = velocity; }

    // How long the spring takes until it stays within a thousandth of the
    // distance of its rest position.
    double settlingDuration() const;

    std::shared_ptr<Animation> copy() const override;
    double progressAt(double elapsed, double fraction) const override;

private:
    // The share of the distance still to go at a time (1 at the start).
    double displacementAt(double t) const;

    double mass_ = 1;
    double stiffness_ = 100;
    double damping_ = 10;
    double initialVelocity_ = 0;
};

}  // namespace platform
