#pragma once

#include "items/KQItemCategories.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/Color.h"
#include "platform/ui/views/ViewController.h"

#include <QString>
#include <memory>
#include <optional>

class KQCategoriesEditor;

// The categories of one document and their colours. A category's id is its
// index in the category list; a category record ({"name", "colorId",
// "color"}) names its colour by index into the current colour list, so a new
// colour scheme recolours every category at once.
class KQCategoriesViewController : public platform::ViewController, public KQItemCategories {
public:
    // Created as the editor's prepare creates it: the legacy table, then the
    // "Classic" colours, then the preferred scheme of the preferences.
    template <typename Controller = KQCategoriesViewController>
    static std::shared_ptr<Controller> make()
    {
        auto controller = std::make_shared<Controller>();
        controller->initialise();
        return controller;
    }
    KQCategoriesViewController();

    QString className() const override { return QStringLiteral("KQCategoriesViewController"); }

    // The built-in colour scheme table: a new array of the eight colour scheme
    // entries, each [scheme name, [colour texts]], always the same.
    static platform::Array colorSchemes();

    std::shared_ptr<KQCategoriesEditor> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQCategoriesEditor>& editor) { editor_ = editor; }

    // Persistence. The document stores the list under "categories" and the
    // colours under "categoryColors".
    void loadFromCategoryArray(const platform::Array& records);
    const platform::Array& customCategoryColors() const { return customCategoryColors_; }
    void setCustomCategoryColors(const platform::Array& colors);
    const platform::Array& categoryColors() const { return categoryColors_; }

    // Changing the list. -2: the name is in use; -1: no colour is free.
    int addCategoryNamed(const QString& name);
    bool removeCategoryByID(int categoryId);
    bool removeCategory(const platform::Value& record);
    void removeAllCategoriesFromAllItems();
    bool removeAllCategories();
    // The renaming rule for the chip of a category whose text changed.
    void renameCategoryFromChipText(int categoryId, const QString& chipText);

    std::optional<platform::Value> colorIdForNextCategory() const;
    std::optional<platform::Color> colorForNextCategory_Legacy() const;

    // Queries; ids outside the list give nothing, NO, 0 or light grey.
    int numberOfCategories() const { return int(categoriesArray_.size()); }
    bool categoryExists(int categoryId) const override;
    bool categoryExistsWithName(const QString& name) const { return getIdOfCategory(name) != -1; }
    int getIdOfCategory(const QString& name) const;
    int idOfCategory(const platform::Value& record) const;
    std::optional<platform::Dictionary> getCategoryByNumber(unsigned categoryId) const;
    std::optional<QString> nameForCategoryId(int categoryId) const override;
    platform::Color categoryColorForId(const platform::Value& colorId) const override;
    // The records in id order (implicitly shared, so no copy is made).
    platform::Array categoriesArray() const override { return categoriesArray_; }
    int numberOfItemsWithCategory(int categoryId) const;
    int numberOfItemsVisibleWithCategory(int categoryId) const;

    // Colour schemes.
    bool loadFirstPartyColorSchemeNamed(const QString& name);
    void loadColorSchemeNamed(const QString& name);
    bool saveCurrentColorScheme(const QString& name);

    // Upgrade of documents whose records predate colour ids.
    void upgradeCategoryDataModel();
    platform::Value translateLegacyColorToColorId(const platform::Color& color) const;

    platform::Color currentAccent() const { return currentAccent_; }

    // The category bar and the editing and colour-selection panels draw
    // here; the model only says when.
    virtual void redrawCategoriesFooter() {}
    virtual void redrawCategoriesFooterForEditing() {}
    virtual void redrawCategoriesFooterForColorSelection() {}
    virtual void updateAddCategoryFieldColor() {}
    virtual void layoutCategoriesFooterForEditingWithoutAddingViews() {}
    virtual void displayAvailableColorSchemes() {}
    virtual void displayColorSchemeNameInPopupButton(const QString& /*name*/) {}
    virtual void updateFavoriteOrRemoveButton() {}

protected:
    void initialise();

private:
    void setColorsFromHexStrings(const platform::Array& hexStrings);
    void restoreRemovedCategory(const platform::Value& record, int categoryId);
    void dropRestoredCategory(int categoryId);
    int countItemsWithCategory(int categoryId, bool visibleOnly) const;

    std::weak_ptr<KQCategoriesEditor> editor_;
    platform::Array categoriesArray_;
    platform::Array customCategoryColors_;
    platform::Array categoryColors_;
    platform::Color currentAccent_;
};
