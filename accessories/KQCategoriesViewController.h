#pragma once

#include "accessories/KQEditorAccessoryViewDelegate.h"
#include "foundation/KQTheming.h"
#include "items/KQItemCategories.h"
#include "platform/core/base/Value.h"
#include "platform/core/text/Color.h"
#include "platform/ui/controls/ControlTextDelegate.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/views/ViewController.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class KQCategoriesEditor;
class KQCategoriesEditorAccessoryView;
class KQCategoriesSymbolTextView;
class KQSelfClosingColorPanel;

namespace platform {
class Button;
class Font;
class Popover;
class PopUpButton;
class TextField;
class View;
class Window;
}

// The categories of one document and their colours. A category's id is its
// index in the category list; a category record ({"name", "colorId",
// "color"}) names its colour by index into the current colour list, so a new
// colour scheme recolours every category at once.
//
// Its view is the category bar: one chip per category, right-aligned, next to
// the categories button. It also owns the editing panel (add, rename, remove)
// and the colour-selection panel (colours and schemes) that open in the
// editor's bottom accessory bar.
class KQCategoriesViewController : public platform::ViewController,
                                   public KQItemCategories,
                                   public KQTheming,
                                   public KQEditorAccessoryViewDelegate,
                                   public platform::TextViewDelegate,
                                   public platform::ControlTextDelegate {
public:
    using ChipPtr = std::shared_ptr<KQCategoriesSymbolTextView>;
    using ButtonPtr = std::shared_ptr<platform::Button>;
    using PanelPtr = std::shared_ptr<KQCategoriesEditorAccessoryView>;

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
    virtual void redrawCategoriesFooter();
    virtual void redrawCategoriesFooterForEditing();
    virtual void redrawCategoriesFooterForColorSelection();
    virtual void updateAddCategoryFieldColor();
    virtual void layoutCategoriesFooterForEditingWithoutAddingViews();
    virtual void displayAvailableColorSchemes();
    virtual void displayColorSchemeNameInPopupButton(const QString& name);
    virtual void updateFavoriteOrRemoveButton();

    // The views, built as the controller's view is loaded.
    void loadView() override;
    void awakeFromNib() override;
    std::shared_ptr<platform::View> footerDisplayView() const { return footerDisplayView_; }
    ButtonPtr categoriesButton() const { return categoriesButton_.lock(); }
    // The chips drawn last: the bar's or the editing panel's.
    const std::vector<ChipPtr>& categoriesSymbolArray() const { return categoriesSymbolArray_; }
    const std::vector<ButtonPtr>& catgeoriesSymbolButtonArray() const { return catgeoriesSymbolButtonArray_; }

    // The category bar.
    void pushCategorySymbolButton(const platform::ObjectPtr& sender);
    // A menu item whose title names the category for the selected items.
    void addCategory(const platform::ObjectPtr& sender);

    // KQTheming: the categories button follows theme and accent.
    void setTheme(KQThemeKind theme) override;
    void setAccentColor(const platform::Color& color) override;
    KQThemeKind currentTheme() const override { return currentThemeColor_; }
    platform::Color currentAccentColor() const override { return currentAccent_; }

    // Opening, switching and closing the panels.
    void pushEditCategories(const platform::ObjectPtr& sender = nullptr);
    void pushEditColors(const platform::ObjectPtr& sender = nullptr);
    void pushColorSelectionSet(const platform::ObjectPtr& sender = nullptr);
    void showColorSelectionView(bool colorSelection);
    void pushEditDone(const platform::ObjectPtr& sender = nullptr);
    void accessoryViewWillBeRemovedFromDisplay(KQEditorAccessoryView& view) override;
    void categoriesManipulationViewNeedsRelayout(KQCategoriesEditorAccessoryView& view);

    // The editing panel.
    PanelPtr editCategoriesView() const { return editCategoriesView_; }
    std::shared_ptr<platform::TextField> addCategoryField() const { return addCategoryField_; }
    std::shared_ptr<platform::TextField> noCategoriesPlaceholder() const { return noCategoriesPlaceholder_; }
    const std::vector<ButtonPtr>& categoriesRemoveUIArray() const { return categoriesRemoveUIArray_; }
    // The room left at the left of the row; 0 or less: the row does not fit.
    double arrangeCategoriesFooterForEditingAddViews(bool add);
    void pushEditAdd(const platform::ObjectPtr& sender = nullptr);
    void controlTextDidEndEditing(platform::Control* sender) override;
    void pushRemoveCategory(const platform::ObjectPtr& sender);
    // A chip of the editing panel becomes first responder.
    virtual void categoriesSymbolActivated(KQCategoriesSymbolTextView& chip);
    void textDidChange(const platform::Notification& notification) override;
    void textDidEndEditing(const platform::Notification& notification) override;
    bool runnningCategoriyRemovalAnimation() const { return runnningCategoriyRemovalAnimation_; }
    bool editingSymbolOutOfWindow() const { return editingSymbolOutOfWindow_; }

    // The colour-selection panel.
    PanelPtr editColorsView() const { return editColorsView_; }
    const std::vector<ChipPtr>& categoriesSymbolArrayColors() const { return categoriesSymbolArrayColors_; }
    const std::vector<ButtonPtr>& categoriesColorSelectionUIArray() const { return categoriesColorSelectionUIArray_; }
    unsigned indexColorSelected() const { return indexColorSelected_; }
    std::shared_ptr<KQSelfClosingColorPanel> colorPanel() const { return colorPanel_; }
    std::shared_ptr<platform::PopUpButton> colorSchemePicker() const { return colorSchemePicker_; }
    ButtonPtr favoriteOrRemoveButton() const { return favoriteOrRemoveButton_; }
    std::shared_ptr<platform::Popover> favoritePopover() const { return favoritePopover_; }
    std::shared_ptr<platform::TextField> favoriteTextField() const { return favoriteTextField_; }
    void pushColorPicker(const platform::ObjectPtr& sender);
    void changeColor(const platform::ObjectPtr& sender);
    void displayNameOfCurrentColorScheme();
    void addCustomToColorSchemePickerAndActivate();
    void pushColorSchemeSelector(const platform::ObjectPtr& sender = nullptr);
    void pushFavoriteOrRemove(const platform::ObjectPtr& sender);
    void pushPopoverCancel(const platform::ObjectPtr& sender = nullptr);
    void pushPopoverSave(const platform::ObjectPtr& sender = nullptr);

    const platform::ActionTable& actionTable() const override;

protected:
    void initialise();

private:
    ChipPtr makeChip(const QString& text, const platform::Font& font, const platform::Value& colorId, bool buttonMode);
    ButtonPtr makeChipButton(const QString& image, const QString& action);
    void drawEditingPanel();
    bool panelVisible(const PanelPtr& panel) const;
    void prepareAddFieldForNextCategory(bool takeFocus);
    void animateNewCategory();
    void setSchemeButton(const QString& title, bool enabled);
    void buildEditingPanel();
    void buildColorSelectionPanel();
    std::shared_ptr<platform::Window> docWindow() const;

    std::shared_ptr<platform::View> footerDisplayView_;
    std::weak_ptr<platform::Button> categoriesButton_;
    std::vector<ChipPtr> categoriesSymbolArray_;
    std::vector<ButtonPtr> catgeoriesSymbolButtonArray_;
    KQThemeKind currentThemeColor_ = KQThemeKindLight;

    PanelPtr editCategoriesView_;
    PanelPtr editColorsView_;
    std::shared_ptr<platform::TextField> addCategoryField_;
    std::shared_ptr<platform::TextField> noCategoriesPlaceholder_;
    std::vector<ButtonPtr> categoriesRemoveUIArray_;
    std::vector<ChipPtr> categoriesSymbolArrayColors_;
    std::vector<ButtonPtr> categoriesColorSelectionUIArray_;
    unsigned indexColorSelected_ = 0;
    std::shared_ptr<KQSelfClosingColorPanel> colorPanel_;
    std::shared_ptr<platform::PopUpButton> colorSchemePicker_;
    ButtonPtr favoriteOrRemoveButton_;
    std::shared_ptr<platform::Popover> favoritePopover_;
    std::shared_ptr<platform::TextField> favoriteTextField_;
    int editingRemovedCharCount_ = 0;
    bool editingSymbolOutOfWindow_ = false;
    bool runnningCategoriyRemovalAnimation_ = false;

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
