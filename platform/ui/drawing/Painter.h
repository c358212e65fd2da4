#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/graphics/Image.h"
#include "platform/core/text/Color.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/DrawingTypes.h"
#include "platform/ui/drawing/Gradient.h"
#include "platform/ui/drawing/GraphicsState.h"
#include "platform/ui/drawing/Shadow.h"

#include <QTransform>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class AttributedString;

// What views draw through, in AppKit terms: the current colour, compositing,
// shadow and clip live in a graphics state with a save/restore stack; paths
// carry their own line width, dashes, caps and joins. Coordinates are the
// view's: y up unless the painter is flipped.
//
// Implementations: RecordingPainter (keeps every operation for tests) and
// QtPainter (QImage and PDF pages). Both see the same calls and the same
// geometry; only the paint* hooks differ.
class Painter {
public:
    // canvasSize is the target's size in points; flipped says whether user
    // space starts with y down (a flipped view) or y up.
    Painter(Size canvasSize, bool flipped);
    virtual ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Size canvasSize() const { return canvasSize_; }

    // Graphics state.
    void saveGraphicsState();
    void restoreGraphicsState();  // unbalanced restores are ignored
    int graphicsStateDepth() const { return int(stack_.size()); }
    const GraphicsState& state() const { return state_; }

    // [color set]: both fill and stroke.
    void setColor(const Color& color);
    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    Color fillColor() const { return state_.fillColor; }
    Color strokeColor() const { return state_.strokeColor; }
    void setCompositingOperation(CompositingOperation operation);
    CompositingOperation compositingOperation() const { return state_.compositingOperation; }
    void setShadow(const std::optional<Shadow>& shadow);
    void setAlpha(double alpha);

    // Coordinates.
    bool isFlipped() const { return state_.flipped; }
    // Marks user space as flipped or not without changing the transform (the
    // view system moves the origin itself).
    void setFlipped(bool flipped) { state_.flipped = flipped; }
    // Turns the coordinates of a box of the given height upside down: what a
    // flipped view inside an unflipped one (or the other way) needs.
    void flipCoordinates(double height);
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotateByDegrees(double degrees);
    void concat(const QTransform& transform);
    QTransform currentTransform() const { return state_.transform; }
    // Maps a user-space rectangle to canvas space (top-left origin, y down).
    Rect convertToCanvas(Rect r) const;
    Point convertToCanvas(Point p) const;

    // Clipping intersects with the current clip.
    void clipToRect(Rect r);
    void clip(const BezierPath& path);

    // Paths, with the path's own stroke settings.
    void fill(const BezierPath& path);
    void stroke(const BezierPath& path);

    // Shapes (conveniences that build a path and fill or stroke it).
    void fillRect(Rect r);
    void strokeRect(Rect r, double lineWidth = 1.0);
    void fillRoundedRect(Rect r, double xRadius, double yRadius);
    void strokeRoundedRect(Rect r, double xRadius, double yRadius, double lineWidth = 1.0);
    void fillOval(Rect r);
    void strokeOval(Rect r, double lineWidth = 1.0);
    void strokeLine(Point from, Point to, double lineWidth = 1.0);

    // Images, drawn upright in flipped and unflipped views alike. An empty
    // source rectangle means the whole image.
    void drawImage(const Image& image, Rect destination, Rect source = Rect(),
                   CompositingOperation operation = CompositingOperation::SourceOver, double fraction = 1.0);
    void drawImageAtPoint(const Image& image, Point point,
                          CompositingOperation operation = CompositingOperation::SourceOver, double fraction = 1.0);

    // Attributed strings: at a point (the top-left of the first line in a
    // flipped view, its bottom-left in an unflipped one), or laid out in a
    // rectangle, wrapping at its width.
    void drawAttributedString(const AttributedString& string, Point point);
    void drawAttributedStringInRect(const AttributedString& string, Rect rect);

    // Gradients. A linear gradient between two points fills the clip (or the
    // path); the angle forms fill a rectangle or path from one side to the
    // other in user space (0 degrees: from min x to max x, 90: min y to max y).
    void drawLinearGradient(const Gradient& gradient, Point start, Point end);
    void drawGradientInRect(const Gradient& gradient, Rect rect, double angleDegrees);
    void drawGradientInPath(const Gradient& gradient, const BezierPath& path, double angleDegrees);

    // Drawing between these goes into an offscreen group that is laid down
    // at the end, through the mask's alpha when a mask is drawn (layer masks:
    // the mask is drawn in the current user space). Saves and restores the
    // graphics state around the group.
    void beginTransparencyLayer();
    void endTransparencyLayer(const std::function<void(Painter&)>& drawMask = {});

protected:
    enum class PathMode { Fill, Stroke };
    // Hooks the implementations fill in; geometry is in user space, to be
    // mapped with state().transform.
    virtual void paintPath(const BezierPath& path, PathMode mode) = 0;
    virtual void paintImage(const Image& image, Rect destination, Rect source, CompositingOperation operation,
                            double fraction) = 0;
    virtual void paintAttributedString(const AttributedString& string, Rect rect, bool wraps) = 0;
    // area: the path to fill, or nothing for the whole clip.
    virtual void paintGradient(const Gradient& gradient, Point start, Point end, const BezierPath* area) = 0;
    // Transparency groups; painters that only record keep drawing in place.
    virtual void beginGroup() {}
    virtual void endGroup(const std::function<void(Painter&)>& /*drawMask*/) {}
    // For painters that hand their state to a helper painter (masks).
    GraphicsState& mutableState() { return state_; }

private:
    static void gradientEnds(Rect bounds, double angleDegrees, Point* start, Point* end);

    Size canvasSize_;
    GraphicsState state_;
    std::vector<GraphicsState> stack_;
};

}  // namespace platform
