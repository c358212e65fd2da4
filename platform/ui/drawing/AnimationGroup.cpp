/*
 * Copies a group so that it shares no child animation objects with the original.
 */
#include "platform/ui/drawing/AnimationGroup.h"

namespace platform {

std::shared_ptr<Animation> AnimationGroup::copy() const
{
    // This copies the child pointers too, so they are replaced below by copies; null children are
    // dropped.
    auto group = std::make_shared<AnimationGroup>(*this);
    std::vector<std::shared_ptr<Animation>> copies;
    for (const auto& animation : animations_)
        if (animation)
            copies.push_back(animation->copy());
    group->animations_ = copies;
    return group;
}

}  // namespace platform
