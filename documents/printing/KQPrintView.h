#pragma once

#include "foundation/ui/WhiteBackView.h"

// The page image of a printed outline: white, flipped, as tall as the
// outline; the print system cuts it into pages.
class KQPrintView : public WhiteBackView {
public:
    explicit KQPrintView(platform::Rect frame) : WhiteBackView(frame) {}
    QString className() const override { return QStringLiteral("KQPrintView"); }
};
