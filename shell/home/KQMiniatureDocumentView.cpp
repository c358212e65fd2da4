/*
 * Draws a small page and stacks tiny text rows and picture placeholders on it from the top down.
 * setup fixes the look and then computes the page's place; after that posY_ is the cursor that the
 * title, each item and each placeholder move downwards. The title has to come first, since it sets
 * the cursor back to the top. The template variant shares the geometry but draws only a dashed,
 * half-transparent outline.
 */
#include "shell/home/KQMiniatureDocumentView.h"

#include "foundation/KQColorHelper.h"
#include "foundation/ui/KQCheckeredView.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept in single precision to suit the rounding in computePageGeometry: for a height of 100 the
// product is 80 as a float, but slightly above 80 as a double, which would round up to 81.
constexpr float AspectRatioWidth = 0.8f;

std::shared_ptr<platform::TextField> miniatureLabel(const QString& fontName)
{
    auto label = platform::TextField::labelWithString(QString());
    label->setBordered(false);
    label->setTextColor(platform::Color::blackColor());
    label->setFont(platform::Font::fontWithName(fontName, 7));
    return label;
}

}  // namespace

KQMiniatureDocumentView::KQMiniatureDocumentView(platform::Rect frame) : platform::View(frame)
{
    // The constants are set here too, so a subclass made with a frame has
    // its own values at once (its constructor runs setup again).
    KQMiniatureDocumentView::setup();
}

void KQMiniatureDocumentView::setup()
{
    DOCUMENT_COLOR = platform::Color::whiteColor();
    BORDER_COLOR = KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#cccccc"));
    ASPECT_RATIO_WIDTH = double(AspectRatioWidth);
    BORDER_WIDTH = 1.0;
    ROUNDED_CORNER_RADIUS = 3.0;
    ITEM_MARGIN_SIDE = 2.0;
    // Has to follow the constants, as it reads the aspect ratio and the border width.
    computePageGeometry();
}

void KQMiniatureDocumentView::computePageGeometry()
{
    const platform::Rect b = bounds();
    // Single precision, as the page was always measured: 0.8 of a height is
    // then a hair above the whole number and stays whole when rounded up.
    docWidth_ = double(std::ceil(float(b.size.height) * float(ASPECT_RATIO_WIDTH)));
    // Centres the page and shifts it by half the border so the stroke covers whole points: in a
    // 100 by 100 view the page is 80 wide and starts at 10 + 0.5 = 10.5.
    docPosX_ = double(std::ceil(float(b.size.width - docWidth_) * 0.5f)) + BORDER_WIDTH * 0.5;
    posY_ = frame().size.height - 2;
}

void KQMiniatureDocumentView::setTitle(const QString& title)
{
    if (!itemLabels_.empty()) {
        platform::log(QStringLiteral("setTitle: has to be called before adding items!"));
        return;
    }
    // Starting again from the full height lets a second call replace the text without moving the
    // cursor further. At height 100 the title spans 87 to 98 and the cursor ends at 90.
    posY_ = frame().size.height;
    if (!titleLabel_) {
        titleLabel_ = miniatureLabel(QStringLiteral("Helvetica Neue Bold"));
        titleLabel_->setDrawsBackground(false);
        titleLabel_->setLineBreakMode(platform::LineBreakMode::TruncatingTail);
        titleLabel_->setFrame(platform::Rect(std::ceil(docPosX_), posY_ - 13, docWidth_, 11));
        addSubview(titleLabel_);
    }
    titleLabel_->setStringValue(title);
    posY_ -= 10;
}

void KQMiniatureDocumentView::addItemAtLevel(unsigned level, const QString& text,
                                             const std::optional<platform::Color>& categoryColor)
{
    // A full page ignores further items quietly, so a caller may go on adding.
    if (!canAccecptMoreItems())
        return;
    auto label = miniatureLabel(QStringLiteral("Helvetica Neue"));
    label->setLineBreakMode(platform::LineBreakMode::CharWrapping);
    label->setDrawsBackground(true);
    itemLabels_.push_back(label);
    label->setFrame(platform::Rect(std::ceil(docPosX_) + ITEM_MARGIN_SIDE, posY_ - 10,
                                   docWidth_ - 2 * ITEM_MARGIN_SIDE - 1, 9));
    addSubview(label);
    // Nine points of label and one of gap: with the cursor at 90 the row spans 80 to 89 and the
    // next one starts from 80.
    posY_ -= label->frame().size.height + 1;
    label->setBackgroundColor(categoryColor.value_or(platform::Color::whiteColor()));
    label->setStringValue(labelStringForLevel(level, text));
    // Remembered so that a picture added next is indented to match this row.
    lastItemLevel_ = level;
}

void KQMiniatureDocumentView::addImagePlaceholder()
{
    auto image = std::make_shared<KQCheckeredView>(platform::Rect(0, 0, 25, 15));
    image->setBackgroundColor(KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#dee8f6")));
    image->setBorderColor(KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#c6d0dd")));
    image->setCheckerColor(KQColorHelper::colorFromHexadecimalValue(QStringLiteral("#c6d0dd")));
    image->setBorderWidth(1.0);
    image->setCheckerSize(5.0);
    // Fifteen points of picture and one of gap above it.
    posY_ -= 16;
    // Indents by 5 per level, capped at docWidth_ - 25. With the page at 10.5 and 80 wide, level 2
    // gives 11 + 8 + 10 = 29, while level 8 would give 59 and is held at 55.
    const float x = std::min(float(std::ceil(docPosX_)) + 8.0f + 5.0f * float(lastItemLevel_), float(docWidth_) - 25.0f);
    image->setFrameOrigin(platform::Point(double(x), posY_));
    addSubview(image);
}

QString KQMiniatureDocumentView::labelStringForLevel(unsigned level, const QString& itemString)
{
    static const QString bullets[] = {QStringLiteral("-"), QStringLiteral("\u2043"), QStringLiteral("\u2022"),
                                      QStringLiteral("\u25E6"), QStringLiteral("\u30FB")};
    // Levels above 4 share the last bullet, but the indent keeps growing: level 6 has 18 spaces
    // before it.
    const QString& bullet = bullets[std::min(level, 4u)];
    return QString(qsizetype(level) * 3, QLatin1Char(' ')) + bullet + QLatin1Char(' ') + itemString;
}

void KQMiniatureDocumentView::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    platform::View::drawRect(painter, dirtyRect);
    // A stroke lies half on each side of its path, so the page is inset by half the border; at
    // height 100 it runs from 0.5 to 99.5 and the border stays inside the view.
    const platform::Rect page(docPosX_, BORDER_WIDTH * 0.5, docWidth_, bounds().size.height - BORDER_WIDTH);
    auto path = platform::BezierPath::roundedRect(page, ROUNDED_CORNER_RADIUS, ROUNDED_CORNER_RADIUS);
    painter.setFillColor(DOCUMENT_COLOR);
    painter.fill(path);
    path.setLineWidth(BORDER_WIDTH);
    painter.setStrokeColor(BORDER_COLOR);
    painter.stroke(path);
}

// The title wins; without one the first row is read, bullet included, and an empty page answers
// just the word and a space.
QString KQMiniatureDocumentView::accessibilityLabel() const
{
    QString shown;
    if (titleLabel_)
        shown = titleLabel_->stringValue();
    else if (!itemLabels_.empty())
        shown = itemLabels_.front()->stringValue();
    return platform::localized(QStringLiteral("Document")) + QLatin1Char(' ') + shown;
}

KQMiniatureTemplateDocView::KQMiniatureTemplateDocView(platform::Rect frame) : KQMiniatureDocumentView(frame)
{
    KQMiniatureTemplateDocView::setup();
}

void KQMiniatureTemplateDocView::setup()
{
    DOCUMENT_COLOR = platform::Color::whiteColor();
    BORDER_COLOR = platform::Color::colorWithCatalogName(QStringLiteral("System"), QStringLiteral("gridColor"),
                                                         platform::Color::colorWithCalibratedWhite(0.8, 1.0));
    ASPECT_RATIO_WIDTH = double(AspectRatioWidth);
    BORDER_WIDTH = 2.0;
    ROUNDED_CORNER_RADIUS = 4.0;
    ITEM_MARGIN_SIDE = 2.0;
    // Repeated because the base constructor computed the geometry with a border of 1; with 2, a
    // 100 by 100 view puts the page at 11 instead of 10.5.
    computePageGeometry();
    setAlphaValue(0.5);
}

void KQMiniatureTemplateDocView::drawRect(platform::Painter& painter, platform::Rect)
{
    // Inset one point more than the base page, so at height 100 the path runs from 2 to 98 and its
    // 2-point stroke from 1 to 99. Nothing is filled and the base drawing is not called, so what
    // lies behind shows through.
    const platform::Rect page(docPosX() + 1, BORDER_WIDTH * 0.5 + 1, docWidth() - 2,
                              bounds().size.height - BORDER_WIDTH - 2);
    auto path = platform::BezierPath::roundedRect(page, ROUNDED_CORNER_RADIUS, ROUNDED_CORNER_RADIUS);
    path.setLineWidth(BORDER_WIDTH);
    path.setLineDash({6.0, 2.5}, 0);
    painter.setStrokeColor(platform::Color::labelColor());
    painter.stroke(path);
}
