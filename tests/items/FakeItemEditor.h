#pragma once

#include "FakeItemCategories.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemEditor.h"
#include "items/KQItemViewController.h"
#include "platform/ui/views/Window.h"

#include <QStringList>
#include <map>

// An editor that answers from settable fields and records every command an
// item sends it, as "selector argument" lines. The indicators' structure
// queries answer a flat outline.
class FakeItemEditor : public KQItemEditor {
public:
    QString editorUuid = QStringLiteral("EDITOR-UUID");
    std::shared_ptr<KQOutlineStyle> style = std::make_shared<KQOutlineStyle>();
    std::shared_ptr<FakeItemCategories> categories = std::make_shared<FakeItemCategories>();
    std::shared_ptr<platform::Window> window;
    bool checkboxes = false;
    bool categoryLabels = false;
    KQThemeKind theme = KQThemeKindLight;
    platform::Color accent = platform::Color::blackColor();
    float zoom = 1.0f;
    bool layerShiftAllowed = true;
    std::map<int, std::vector<ItemPtr>> subitems;
    ItemPtr activeItem;
    ItemPtr hoisted;
    ItemPtr hoverItem;
    bool hoistingAllowed = true;
    mutable QStringList calls;

    std::vector<ItemPtr> outline;
    std::vector<KQIndicatorEditor::ItemPtr> outlineItems() const override
    {
        return {outline.begin(), outline.end()};
    }
    KQIndicatorEditor::ItemPtr getSuperItemOfSubitem(const KQIndicatorEditor::ItemPtr&) const override
    {
        return nullptr;
    }
    std::vector<KQIndicatorEditor::ItemPtr> subitemsOfItem(const KQIndicatorEditor::ItemPtr&) const override
    {
        return {};
    }

    QString uuid() const override { return editorUuid; }
    std::shared_ptr<KQOutlineStyle> outlineStyle() const override { return style; }
    bool checkBoxesShown() const override { return checkboxes; }
    bool showCategoryNameLabel() const override { return categoryLabels; }
    KQThemeKind currentTheme() const override { return theme; }
    platform::Color currentAccentColor() const override { return accent; }
    std::shared_ptr<KQItemCategories> categoriesController() const override { return categories; }
    std::shared_ptr<platform::Window> docWindow() const override { return window; }
    float textSizeZoomfactor() const override { return zoom; }

    bool checkSubitemsOfIndex(int index) const override
    {
        auto it = subitems.find(index);
        return it != subitems.end() && !it->second.empty();
    }
    std::vector<ItemPtr> subitemsOfIndex(int index) const override
    {
        auto it = subitems.find(index);
        return it == subitems.end() ? std::vector<ItemPtr>{} : it->second;
    }

    ItemPtr effectiveActiveItem() const override { return activeItem; }
    void setActiveItem(const ItemPtr& item) override
    {
        activeItem = item;
        record(QStringLiteral("setActiveItem:"), item);
    }
    bool checkLayerShiftAllowed(int index) const override
    {
        calls << QStringLiteral("checkLayerShiftAllowed: %1").arg(index);
        return layerShiftAllowed;
    }
    void deleteSelected() override { calls << QStringLiteral("deleteSelected"); }
    void toggleSubitemsOfIndex_registerUndo(int index, bool registerUndo) override
    {
        calls << QStringLiteral("toggleSubitemsOfIndex:registerUndo: %1 %2").arg(index).arg(registerUndo);
    }
    void checkCheckboxOfItem(const ItemPtr& item) override { record(QStringLiteral("checkCheckboxOfItem:"), item); }
    void uncheckCheckboxOfItem(const ItemPtr& item) override
    {
        record(QStringLiteral("uncheckCheckboxOfItem:"), item);
    }
    void moveItemWithGlobalUuid_toItem_afterNotBefore(const QString& globalUuid, const ItemPtr& item,
                                                     bool after) override
    {
        calls << QStringLiteral("moveItemWithGlobalUuid:toItem:afterNotBefore: %1 %2 %3")
                     .arg(globalUuid, name(item))
                     .arg(after);
    }
    void moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(const std::vector<QString>& globalUuids,
                                                           const ItemPtr& item, bool after) override
    {
        calls << QStringLiteral("moveItemsWithGlobalUuids:toItem:afterNotBeforeSelf: %1 %2 %3")
                     .arg(globalUuids.size())
                     .arg(name(item))
                     .arg(after);
    }
    void showItemGroupLineForItem(const ItemPtr& item) override
    {
        record(QStringLiteral("showItemGroupLineForItem:"), item);
    }
    void hideItemGroupLineLastDrawn() override { calls << QStringLiteral("hideItemGroupLineLastDrawn"); }
    void disableCategoryFilterAndHighlightItem(const ItemPtr& item) override
    {
        record(QStringLiteral("disableCategoryFilterAndHighlightItem:"), item);
    }
    ItemPtr hoistedItem() const override { return hoisted; }
    void toggleHoist(const ItemPtr& item) override { record(QStringLiteral("toggleHoist:"), item); }
    void hoistItemIfValid(const ItemPtr& item) override { record(QStringLiteral("hoistItemIfValid:"), item); }
    void hoistItemOrSuperitem(const ItemPtr& item) override
    {
        record(QStringLiteral("hoistItemOrSuperitem:"), item);
    }
    bool hoistingItemAllowed(const ItemPtr&) const override { return hoistingAllowed; }
    ItemPtr lastHoverItem() const override { return hoverItem; }
    void setLastHoverItem(const ItemPtr& item) override { hoverItem = item; }
    void prepareAddToItemMenu() override { calls << QStringLiteral("prepareAddToItemMenu"); }
    float footerHeight() const override { return 0; }

    void addImageData_withType_scaling_toItem_atPosition_reuseImageView(
        const QByteArray& data, const QString& type, float scaling, const ItemPtr& item,
        std::optional<unsigned long> position, const std::shared_ptr<KQInlineImageView>& reuse) override
    {
        calls << QStringLiteral("addImageData:withType:scaling:toItem:atPosition:reuseImageView: %1 %2 %3 %4 %5 %6")
                     .arg(data.size())
                     .arg(type)
                     .arg(scaling)
                     .arg(name(item))
                     .arg(position ? QString::number(*position) : QStringLiteral("nil"))
                     .arg(reuse ? QStringLiteral("view") : QStringLiteral("nil"));
    }
    void addImageFile_toItem(const platform::Url& file, const ItemPtr& item) override
    {
        calls << QStringLiteral("addImageFile:toItem: %1 %2").arg(file.absoluteString(), name(item));
    }
    void removeAttachedImageWithView_fromItem(const std::shared_ptr<KQInlineImageView>&, const ItemPtr& item) override
    {
        record(QStringLiteral("removeAttachedImageWithView:fromItem:"), item);
    }
    void moveImageWithView_ofItem_inDirectionDown(const std::shared_ptr<KQInlineImageView>&, const ItemPtr& item,
                                                  bool down) override
    {
        calls << QStringLiteral("moveImageWithView:ofItem:inDirectionDown: %1 %2").arg(name(item)).arg(down);
    }
    void changeScaleOfAttachedImageWithView_ofItem_to(const std::shared_ptr<KQInlineImageView>&, const ItemPtr& item,
                                                      float scale) override
    {
        calls << QStringLiteral("changeScaleOfAttachedImageWithView:ofItem:to: %1 %2").arg(name(item)).arg(scale);
    }

private:
    static QString name(const ItemPtr& item) { return item ? item->getItemString() : QStringLiteral("nil"); }
    void record(const QString& selector, const ItemPtr& item) const { calls << selector + QLatin1Char(' ') + name(item); }
};
