/*
 * Declares a view that shows a connection as a diagonal, steered by two flags that drawRect reads.
 * The setters only store their value, so a change appears the next time the view is drawn.
 */
#pragma once

#include "platform/ui/views/View.h"

// The line of one connection between its two outlets.
class KQConnectionLineView : public platform::View {
public:
    using platform::View::View;
    QString className() const override { return QStringLiteral("KQConnectionLineView"); }

    bool connectionFlipped() const { return connectionFlipped_; }
    void setConnectionFlipped(bool flipped) { connectionFlipped_ = flipped; }
    bool conflict() const { return conflict_; }
    void setConflict(bool conflict) { conflict_ = conflict; }

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    bool connectionFlipped_ = false;
    bool conflict_ = false;
};
