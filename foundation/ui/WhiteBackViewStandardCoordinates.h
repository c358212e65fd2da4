#pragma once

#include "platform/ui/views/View.h"

// A white background in the usual coordinates (y up).
class WhiteBackViewStandardCoordinates : public platform::View {
public:
    using View::View;
    QString className() const override { return QStringLiteral("WhiteBackViewStandardCoordinates"); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
};
