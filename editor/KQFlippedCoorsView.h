#pragma once

#include "platform/ui/views/View.h"

// A plain container with its origin at the top left.
class KQFlippedCoorsView : public platform::View {
public:
    using platform::View::View;
    QString className() const override { return QStringLiteral("KQFlippedCoorsView"); }
    bool isFlipped() const override { return true; }
};
