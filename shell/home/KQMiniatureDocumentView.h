#pragma once

#include "platform/core/text/Color.h"
#include "platform/ui/views/View.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class TextField;
}

// A document as a tiny page: its title and first items as one-line labels,
// each backed by its category colour, and placeholders for inline images,
// as far as the page has room. Lines are only ever added.
class KQMiniatureDocumentView : public platform::View {
public:
    explicit KQMiniatureDocumentView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQMiniatureDocumentView"); }

    void awakeFromNib() override { setup(); }
    virtual void setup();
    void setTitle(const QString& title);
    void addItemAtLevel(unsigned level, const QString& text, const std::optional<platform::Color>& categoryColor);
    void addImagePlaceholder();
    bool canAccecptMoreItems() const { return posY_ > 10; }
    bool canAcceptMoreImages() const { return posY_ > 20; }
    static QString labelStringForLevel(unsigned level, const QString& itemString);

    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    QString accessibilityLabel() const override;

    double docWidth() const { return docWidth_; }
    double docPosX() const { return docPosX_; }
    double posY() const { return posY_; }
    const std::shared_ptr<platform::TextField>& titleLabel() const { return titleLabel_; }
    const std::vector<std::shared_ptr<platform::TextField>>& itemLabels() const { return itemLabels_; }

protected:
    platform::Color DOCUMENT_COLOR;
    platform::Color BORDER_COLOR;
    double ASPECT_RATIO_WIDTH = 0;
    double BORDER_WIDTH = 0;
    double ROUNDED_CORNER_RADIUS = 0;
    double ITEM_MARGIN_SIDE = 0;
    // Places the page in the view from the constants above.
    void computePageGeometry();

private:
    double docWidth_ = 0;
    double docPosX_ = 0;
    double posY_ = 0;
    std::shared_ptr<platform::TextField> titleLabel_;
    std::vector<std::shared_ptr<platform::TextField>> itemLabels_;
    unsigned lastItemLevel_ = 0;
};

// The add-template tile's page: half transparent, dashed, empty.
class KQMiniatureTemplateDocView : public KQMiniatureDocumentView {
public:
    explicit KQMiniatureTemplateDocView(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQMiniatureTemplateDocView"); }
    void setup() override;
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
};
