/*
 * Holds the look of a box view in plain fields: most setters store a value and ask for a redraw,
 * and drawRect later turns the fields into paint. Transparency and type decide first whether
 * anything is drawn. Fill, border and corner settings then matter for Custom boxes, while a
 * separator takes just the border colour.
 */
#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

namespace platform {

enum class BoxType { Primary = 0, Separator = 2, Custom = 4 };
// drawRect tests for NoBorder alone; the other three values all give the same plain stroke.
enum class BoxBorderType { NoBorder = 0, LineBorder = 1, BezelBorder = 2, GrooveBorder = 3 };

// A box: a separator line or a custom rectangle with fill and border.
class Box : public View {
public:
    explicit Box(Rect frame = Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("NSBox"); }

    BoxType boxType() const { return type_; }
    void setBoxType(BoxType type) { type_ = type; setNeedsDisplay(true); }
    BoxBorderType borderType() const { return borderType_; }
    void setBorderType(BoxBorderType type) { borderType_ = type; setNeedsDisplay(true); }
    Color fillColor() const { return fillColor_; }
    void setFillColor(const Color& color) { fillColor_ = color; setNeedsDisplay(true); }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color) { borderColor_ = color; setNeedsDisplay(true); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; setNeedsDisplay(true); }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; setNeedsDisplay(true); }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; setNeedsDisplay(true); }
    QString title() const { return title_; }
    // Asks for no redraw, since drawRect does not paint the title.
    void setTitle(const QString& title) { title_ = title; }

    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    // With this default drawRect paints nothing; choose Separator or Custom to make the box
    // visible.
    BoxType type_ = BoxType::Primary;
    BoxBorderType borderType_ = BoxBorderType::LineBorder;
    Color fillColor_ = Color::clearColor();
    Color borderColor_ = Color::grayColor();
    double borderWidth_ = 1;
    double cornerRadius_ = 0;
    bool transparent_ = false;
    QString title_ = QStringLiteral("Title");
};

}  // namespace platform
