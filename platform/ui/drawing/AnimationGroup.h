#pragma once

#include "platform/ui/drawing/Animation.h"

#include <vector>

namespace platform {

// Several layer animations run together; their begin times are relative to
// the group's start and they are cut off at the group's duration.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> animation() { return std::make_shared<AnimationGroup>(); }
    QString className() const override { return QStringLiteral("CAAnimationGroup"); }

    const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
    void setAnimations(const std::vector<std::shared_ptr<Animation>>& animations) { animations_ = animations; }

    std::shared_ptr<Animation> copy() const override;

private:
    std::vector<std::shared_ptr<Animation>> animations_;
};

}  // namespace platform
