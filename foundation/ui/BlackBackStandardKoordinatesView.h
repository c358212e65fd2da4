#pragma once

#include "platform/ui/views/View.h"

// A black background in the usual coordinates (y up).
class BlackBackStandardKoordinatesView : public platform::View {
public:
    using View::View;
    QString className() const override { return QStringLiteral("BlackBackStandardKoordinatesView"); }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
};
