#pragma once

#include "platform/ui/drawing/Layer.h"

// The backing layer of every themed view; it adds nothing to a plain layer.
class KQAnchoredLayer : public platform::Layer {
public:
    static std::shared_ptr<KQAnchoredLayer> layer() { return std::make_shared<KQAnchoredLayer>(); }
    QString className() const override { return QStringLiteral("KQAnchoredLayer"); }
};
