#pragma once

#include "platform/ui/drawing/Painter.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform {

// One drawing call as the recording painter kept it, with the state it ran in.
struct PaintOperation {
    enum class Kind { FillPath, StrokePath, Image, Text, Gradient };

    Kind kind = Kind::FillPath;
    // FillPath/StrokePath: the path in user space, as given.
    BezierPath path;
    // Image: destination and source; Text: the point (empty size) or rectangle.
    Rect rect;
    Rect sourceRect;
    CompositingOperation imageOperation = CompositingOperation::SourceOver;
    double fraction = 1.0;
    Image image;
    // Text: the plain string drawn.
    QString text;
    bool wraps = false;
    // Gradient: the ramp, its end points, and the path it fills (empty: the clip).
    Gradient gradient;
    Point start;
    Point end;
    // The graphics state at the call.
    GraphicsState state;

    // The colour the operation paints with (fill or stroke colour).
    Color color() const;
    // The bounds of the geometry in user space, and in canvas space (top-left
    // origin, y down) after the transform.
    Rect userBounds() const;
    Rect canvasBounds() const;
    // "fill roundedRect {{4, 4}, {12, 12}} r=2 #FF0000" style line for failure messages.
    QString description() const;
};

// A painter that paints nothing and keeps every call, so tests can assert the
// exact shapes a view draws.
class RecordingPainter : public Painter {
public:
    explicit RecordingPainter(Size canvasSize = Size{1000, 1000}, bool flipped = false);

    const std::vector<PaintOperation>& operations() const { return operations_; }
    // Operations of one kind, in order.
    std::vector<PaintOperation> operationsOfKind(PaintOperation::Kind kind) const;
    void clear() { operations_.clear(); }
    // One description per line, for EXPECT messages.
    QString dump() const;

protected:
    void paintPath(const BezierPath& path, PathMode mode) override;
    void paintImage(const Image& image, Rect destination, Rect source, CompositingOperation operation,
                    double fraction) override;
    void paintAttributedString(const AttributedString& string, Rect rect, bool wraps) override;
    void paintGradient(const Gradient& gradient, Point start, Point end, const BezierPath* area) override;

private:
    std::vector<PaintOperation> operations_;
};

}  // namespace platform
