#pragma once

#include "foundation/ui/KQThemedBackView.h"

// A themed background in the usual coordinates (y up).
class KQThemedBackViewStandardCoordinates : public KQThemedBackView {
public:
    using KQThemedBackView::KQThemedBackView;
    QString className() const override { return QStringLiteral("KQThemedBackViewStandardCoordinates"); }

    bool isFlipped() const override { return false; }
};
