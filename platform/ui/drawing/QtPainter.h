#pragma once

#include "platform/ui/drawing/Painter.h"

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace platform {

// The painter for real output: paints with QPainter on a QImage (snapshots,
// previews, images drawn into) or on any paint device whose units are points
// (PDF pages from PDFWriter).
class QtPainter : public Painter {
public:
    // Paints on the image; canvasSize is in points, the image has
    // canvasSize * scale pixels. The image must outlive the painter.
    QtPainter(QImage* image, Size canvasSize, bool flipped, double scale = 1.0);
    // Paints on a device already set up (units of points); the device must
    // outlive the painter.
    QtPainter(QPaintDevice* device, Size canvasSize, bool flipped);
    // Paints through a QPainter that stays open beyond this painter (the pages
    // of one PDF document); end() leaves it open.
    QtPainter(QPainter* shared, Size canvasSize, bool flipped);
    ~QtPainter() override;

    // Ends painting; later calls are ignored. The destructor calls it.
    void end();

    // A new transparent image of the given size drawn into by the function,
    // at the given scale (2 gives twice the pixels each way).
    static Image imageByDrawing(Size size, bool flipped, const std::function<void(Painter&)>& draw,
                                double scale = 1.0);
    // Draws into an existing image, on top of its first representation.
    static void drawIntoImage(Image& image, bool flipped, const std::function<void(Painter&)>& draw);

protected:
    void paintPath(const BezierPath& path, PathMode mode) override;
    void paintImage(const Image& image, Rect destination, Rect source, CompositingOperation operation,
                    double fraction) override;
    void paintAttributedString(const AttributedString& string, Rect rect, bool wraps) override;
    void paintGradient(const Gradient& gradient, Point start, Point end, const BezierPath* area) override;
    void beginGroup() override;
    void endGroup(const std::function<void(Painter&)>& drawMask) override;

private:
    struct Group {
        std::unique_ptr<QImage> image;
        std::unique_ptr<QPainter> painter;
        QPainter* previous = nullptr;
    };

    void applyState(double extraAlpha = 1.0);
    // Runs paint once for the shadow (when the state has one), then for real.
    void withShadow(const std::function<void(QPainter&)>& paint);

    std::unique_ptr<QPainter> owned_;
    QPainter* painter_ = nullptr;
    double deviceScale_ = 1.0;
    std::vector<Group> groups_;
};

}  // namespace platform
