#pragma once

#include "foundation/ui/KQThemePreviewItem.h"
#include "items/KQItemViewController.h"

#include <memory>

// A real outline item as a sample row of a theme tile: made from the item's
// interface file, owned by the tile, and tied to no editor.
class KQThemePreviewOutlineItem : public KQThemePreviewItem {
public:
    KQThemePreviewOutlineItem();
    // Makes every theme tile made from now on show real items.
    static void install();

    const KQItemViewControllerPtr& item() const { return item_; }

    std::shared_ptr<platform::View> itemView() const override { return item_->itemView(); }
    void setItemString(const QString& text) override { item_->setItemString(text); }
    void setNote(const QString& note) override;
    void setLayerIndexAndRedraw(int level) override { item_->setLayerIndexAndRedrawForLayer_animated(level, false); }
    void showCheckbox(bool show) override { item_->showCheckbox(show); }
    void setIsChecked(bool checked) override { item_->setIsChecked(checked); }
    void makeReadOnly() override;
    void setBackgroundColor(const platform::Color& color) override { item_->setBackgroundColor(color); }

    void setTheme(KQThemeKind theme) override { item_->setTheme(theme); }
    void setAccentColor(const platform::Color& color) override { item_->setAccentColor(color); }
    KQThemeKind currentTheme() const override { return item_->currentTheme(); }
    platform::Color currentAccentColor() const override { return item_->currentAccentColor(); }
    void outlineStyleDidChange(const KQOutlineStyle& style) override { item_->outlineStyleDidChange(style); }

private:
    KQItemViewControllerPtr item_;
};
