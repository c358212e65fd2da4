#pragma once

#include "platform/ui/views/View.h"

// A deep blue backdrop: a gradient from "#3f3bab" at the bottom to "#242361"
// from 60 percent of the height upwards.
class KQStageView : public platform::View {
public:
    explicit KQStageView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQStageView"); }
};
