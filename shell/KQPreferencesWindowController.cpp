/*
 * Fills the preferences window from the stored preferences and writes a control's new value back
 * as soon as it changes. awakeFromNib resolves a static table of keys and outlet names into the
 * member tables, localizes the texts, brings up the first tab and then loads the stored values. A
 * user action enters at pushControl, which finds the key by the identity of the control, stores
 * the value by its declared type, writes to disk and refreshes whatever depends on it. Tab changes
 * end in the tab view's delegate method, which resizes the window and marks the matching button.
 * Outlets have to be connected before awakeFromNib runs, because a control missing at that moment
 * stays out of the tables.
 */
#include "shell/KQPreferencesWindowController.h"

#include "foundation/KQAppPrefsController.h"
#include "foundation/KQColorHelper.h"
#include "foundation/KQThemesRepository.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "platform/core/base/Assert.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ColorWell.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/controls/TabViewItem.h"
#include "platform/ui/controls/Toolbar.h"
#include "platform/ui/controls/ToolbarItem.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Window.h"
#include "platform/ui/controls/StatusBar.h"
#include "shell/KQApplicationDelegate.h"

using platform::localized;

namespace {

// The two type members are references to the controller's static strings, so a row must name one
// of those and not a temporary, which would be gone before the table is read.
struct Mapping {
    const char* key;
    const char* outlet;
    const QString& controlType;
    const QString& valueType;
};

using C = KQPreferencesWindowController;

// The order the tables are built in.
const std::vector<Mapping>& mappings()
{
    // Outlet names must match the names given to setOutlet letter for letter, since a row whose
    // outlet is not found is dropped without a message. An Int is a row number for a matrix, an
    // item tag for a popup and the plain value for a slider. BoolInverted rows hold a "do not"
    // preference behind a checkbox that says "do".
    static const std::vector<Mapping> table = {
        {"enableGlobalShortcut", "globalShortcutEnabledCheckbox", C::Checkbox, C::Bool},
        {"showMenuitem", "menubarItemEnabledCheckbox", C::Checkbox, C::Bool},
        {"fullscreenClock", "fullscreenClockEnabledCheckbox", C::Checkbox, C::Bool},
        {"defaultEnableTitlePlaceholder", "showTitlePlaceholderEnabledCheckbox", C::Checkbox, C::Bool},
        {"defaultEnableCheckboxes", "showCheckboxesEnabledCheckbox", C::Checkbox, C::Bool},
        {"defaultFloatingTranslucency", "windowTranslucentWhenFloatingEnabledCheckbox", C::Checkbox, C::Bool},
        {"foldOutlineOnOpen", "openFoldedEnabledCheckbox", C::Checkbox, C::Bool},
        {"unfoldItemgroupOnHoist", "unfoldHoistedEnabledCheckbox", C::Checkbox, C::Bool},
        {"defaultWindowMode", "initialWindowConfigMatrix", C::Matrix, C::Int},
        {"editorHighContrastNotes", "highContrastNotesCheckbox", C::Checkbox, C::Bool},
        {"editorHideItemIndicatorsCondition", "defaultHideInidcatorsConditionPopupButton", C::PopupButton, C::Int},
        {"editorDefaultZoom", "defaultZoomSlider", C::Slider, C::Int},
        {"autoenableStatChecked", "autoEnableCheckedStatCheckbox", C::Checkbox, C::Bool},
        {"doNotAutoupdatePDF", "updateExportedPDFCheckbox", C::Checkbox, C::BoolInverted},
        {"doNotAutoupdateOPML", "updateExportedOPMLCheckbox", C::Checkbox, C::BoolInverted},
        {"editorNormalizeStrings", "trimWhitespaceEnabledCheckbox", C::Checkbox, C::Bool},
        {"editorSplitPastedText", "splitPastedTextEnabledCheckbox", C::Checkbox, C::Bool},
        {"editorCorrectSpelling", "checkSpellingEnabledCheckbox", C::Checkbox, C::Bool},
        {"editorEnableLinks", "clickableLinksEnabledCheckbox", C::Checkbox, C::Bool},
        {"defaultStatsItems", "statisticsItemsButton", C::ImageBinaryStateButton, C::Bool},
        {"defaultStatsLayers", "statisticsLayersButton", C::ImageBinaryStateButton, C::Bool},
        {"defaultStatsChars", "statisticsCharactersButton", C::ImageBinaryStateButton, C::Bool},
        {"defaultStatsWords", "statisticsWordsButton", C::ImageBinaryStateButton, C::Bool},
        {"defaultStatsChecked", "statisticsCheckedButton", C::ImageBinaryStateButton, C::Bool},
        {"defaultStatsTime", "statisticsTimeButton", C::ImageBinaryStateButton, C::Bool},
        {"default color scheme", "defaultColorschemePopupButton", C::PopupButton, C::String},
        {"editorShowCategoryNameLabels", "showCategoryNameLabelsCheckbox", C::Checkbox, C::Bool},
        {"default theme light", "defaultThemeLightPopupButton", C::PopupButton, C::String},
        {"default theme dark", "defaultThemeDarkPopupButton", C::PopupButton, C::String},
    };
    return table;
}

// The statistic each image button stands for names its images.
QString statisticNameForKey(const QString& key)
{
    // A new image button needs an entry here as well as its row in the mapping table. Without one
    // the name is null and the image asked for would be just "_active" or "_inactive".
    static const QHash<QString, QString> names = {
        {QStringLiteral("defaultStatsItems"), QStringLiteral("items")},
        {QStringLiteral("defaultStatsLayers"), QStringLiteral("layers")},
        {QStringLiteral("defaultStatsChars"), QStringLiteral("chars")},
        {QStringLiteral("defaultStatsWords"), QStringLiteral("words")},
        {QStringLiteral("defaultStatsChecked"), QStringLiteral("checked")},
        {QStringLiteral("defaultStatsTime"), QStringLiteral("time")},
    };
    return names.value(key);
}

// These three repeat keys of the mapping table and must stay equal to them: the code compares
// against them to pick out the popups whose items are built at run time.
const QString ColorSchemeKey = QStringLiteral("default color scheme");
const QString ThemeLightKey = QStringLiteral("default theme light");
const QString ThemeDarkKey = QStringLiteral("default theme dark");
// Stored when the chosen title names no existing scheme, and offered in the popup when no scheme
// has been stored yet.
const QString FallbackSchemeName = QStringLiteral("Modern");
// Outlet names of the tab contents. Only the direct subviews of these containers are localized, so
// a control nested deeper keeps its text.
const QStringList TabContainers = {QStringLiteral("behaviourView"),  QStringLiteral("editingView"),
                                   QStringLiteral("statisticsView"), QStringLiteral("categoriesView"),
                                   QStringLiteral("exportView"),     QStringLiteral("themesView")};
const QStringList ToolbarItems = {QStringLiteral("behaviourToolbarItem"),  QStringLiteral("editingToolbarItem"),
                                  QStringLiteral("statisticsToolbarItem"), QStringLiteral("categroiesToolbarItem"),
                                  QStringLiteral("exportsToolbarItem"),    QStringLiteral("themesToolbarItem")};

// A null view gives an empty list, which callers rely on: localization then does nothing and the
// window keeps its height.
std::vector<platform::ViewPtr> subviewsOf(const platform::ViewPtr& view)
{
    std::vector<platform::ViewPtr> list;
    if (view)
        for (const auto& subview : view->subviews())
            list.push_back(subview);
    return list;
}

void localizeMenuItems(const platform::MenuPtr& menu)
{
    // This check also ends the recursion, at an item without a submenu.
    if (!menu)
        return;
    for (const auto& item : menu->itemArray()) {
        if (!item->isSeparatorItem() && !item->title().isEmpty())
            item->setTitle(localized(item->title()));
        localizeMenuItems(item->submenu());
    }
}

// The current title serves as the lookup key for its translation. Buttons without a title, such as
// those showing only an image, are left alone.
void localizeButton(platform::Button& button)
{
    if (!button.title().isEmpty())
        button.setTitle(localized(button.title()));
}

}  // namespace

KQPreferencesWindowController::KQPreferencesWindowController() : platform::WindowController(NibName) {}

std::shared_ptr<KQPreferencesWindowController> KQPreferencesWindowController::make()
{
    return std::make_shared<KQPreferencesWindowController>();
}

// The order matters. The tables come first because loading walks them, and localization comes
// before loading because noteDesktopServices appends a note to two titles; a title with the note
// already on it would no longer be the text to look up.
void KQPreferencesWindowController::awakeFromNib()
{
    setPrefsKeyUIMappings();
    // Both tables are filled in the same loop under the same keys, so different sizes mean that
    // loop was changed on one side only.
    KQ_ASSERT(controls_.size() == valueTypes_.size(), "Well defined mappings");
    localizeControls();
    if (toolbar_ && !toolbar_->items().empty())
        toolbar_->setSelectedItemIdentifier(toolbar_->items().front()->itemIdentifier());
    if (auto tabs = tabView()) {
        if (auto first = tabs->tabViewItemAtIndex(0)) {
            // When the first tab is already up there is no change of selection to make, so the
            // delegate method is called directly. The window is then still fitted to that tab and
            // its button marked.
            if (tabs->selectedTabViewItem() != first)
                tabs->selectTabViewItem(first);
            else
                tabView_didSelectTabViewItem(tabs.get(), first.get());
        }
    }
    loadSettingsState();
}

void KQPreferencesWindowController::setPrefsKeyUIMappings()
{
    // Clearing first lets the method run again without listing keys twice in keys_.
    keys_.clear();
    controls_.clear();
    controlTypes_.clear();
    valueTypes_.clear();
    for (const Mapping& mapping : mappings()) {
        const QString key = QString::fromLatin1(mapping.key);
        // The cast also yields null for an outlet connected to something that is not a control,
        // and such a row is skipped too.
        auto control = outletAs<platform::Control>(QString::fromLatin1(mapping.outlet));
        // A control the file did not connect would answer for no key.
        if (!control)
            continue;
        keys_ << key;
        // The table holds weak pointers, so it does not keep a control alive after its window lets
        // go of it.
        controls_.insert(key, control);
        controlTypes_.insert(key, mapping.controlType);
        valueTypes_.insert(key, mapping.valueType);
    }
}

// Gives null both for an unknown key and for a control that no longer exists, so callers have to
// check the result or cast it and check that.
std::shared_ptr<platform::Control> KQPreferencesWindowController::controlForKey(const QString& key) const
{
    return controls_.value(key).lock();
}

// Uses the texts already in the window as lookup keys, so it is meant to run once on the
// untranslated window; a second run would look up the translations.
void KQPreferencesWindowController::localizeControls()
{
    if (isWindowLoaded())
        window()->setTitle(localized(window()->title()));
    if (toolbar_)
        for (const auto& item : toolbar_->items())
            item->setLabel(localized(item->label()));
    // The buttons that stand for the toolbar items on the desktop.
    if (auto strip = outletAs<platform::View>(QStringLiteral("toolbarView")))
        automatedApplyLocalizedStringsForViews(subviewsOf(strip));
    for (const QString& name : TabContainers)
        automatedApplyLocalizedStringsForViews(subviewsOf(outletAs<platform::View>(name)));
}

// Handles the given views only and does not descend into their subviews. What gets translated
// depends on the kind: menu items for a popup, the cell titles for a matrix, the title for a
// button and the string value for other controls.
void KQPreferencesWindowController::automatedApplyLocalizedStringsForViews(
    const std::vector<std::shared_ptr<platform::View>>& views)
{
    for (const auto& view : views) {
        const QString name = view->className();
        if (auto popup = std::dynamic_pointer_cast<platform::PopUpButton>(view))
            localizeMenuItems(popup->menu());
        // A popup has had its menu translated just above and must stop here, or the branches below
        // would go on to treat it as a plain button or control.
        if (name == QLatin1String("NSImageView") || name == QLatin1String("NSPopUpButton"))
            continue;
        // Matrix and Button are tested before Control because the last branch is the general one,
        // and it would replace the string value instead of the titles.
        if (auto matrix = std::dynamic_pointer_cast<platform::Matrix>(view)) {
            for (const auto& cell : matrix->cells())
                localizeButton(*cell);
        } else if (auto button = std::dynamic_pointer_cast<platform::Button>(view)) {
            localizeButton(*button);
        } else if (auto control = std::dynamic_pointer_cast<platform::Control>(view)) {
            const QString text = control->stringValue();
            if (!text.isEmpty())
                control->setStringValue(localized(text));
        }
    }
}

void KQPreferencesWindowController::selectTab(long index)
{
    if (auto tabs = tabView())
        tabs->selectTabViewItemAtIndex(index);
    // A click on the button of the tab already up would otherwise leave it off.
    markToolbarButtons();
}

void KQPreferencesWindowController::markToolbarButtons()
{
    auto tabs = tabView();
    // Without a tab view the index is -1, which matches no button tagged with a tab position, so
    // those buttons are all turned off.
    const long index = tabs ? tabs->indexOfTabViewItem(tabs->selectedTabViewItem().get()) : -1;
    if (auto strip = outletAs<platform::View>(QStringLiteral("toolbarView")))
        for (const auto& view : strip->subviews())
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view)) {
                // A button's tag is the position of its tab. With tab 2 up, the button tagged 2 is
                // set to On with a bezel and the others go to Off without one.
                const bool selected = button->tag() == index;
                button->setState(selected ? platform::ControlStateValue::On : platform::ControlStateValue::Off);
                // Only the selected item stands out with a bezel, as toolbar items do.
                button->setBordered(selected);
            }
}

// The numbers are positions in the tab view and have to follow its order. Moving a tab means
// changing them here and changing the button tags that markToolbarButtons compares.
void KQPreferencesWindowController::pushBehaviour(const platform::ObjectPtr&) { selectTab(0); }
void KQPreferencesWindowController::pushEditing(const platform::ObjectPtr&) { selectTab(1); }
void KQPreferencesWindowController::pushStatistics(const platform::ObjectPtr&) { selectTab(2); }
void KQPreferencesWindowController::pushCategories(const platform::ObjectPtr&) { selectTab(3); }
void KQPreferencesWindowController::pushExports(const platform::ObjectPtr&) { selectTab(4); }
void KQPreferencesWindowController::pushThemes(const platform::ObjectPtr&) { selectTab(5); }

void KQPreferencesWindowController::displayTabThemes()
{
    pushThemes(nullptr);
    // selectTab changes the tab and the strip of buttons but not the toolbar's own selection. That
    // has to be set here, because no click on the toolbar item has done it.
    if (auto item = outletAs<platform::ToolbarItem>(QStringLiteral("themesToolbarItem")); item && toolbar_)
        toolbar_->setSelectedItemIdentifier(item->itemIdentifier());
}

double KQPreferencesWindowController::windowHeightForTabSubviews(
    const std::vector<std::shared_ptr<platform::View>>& subviews, double currentHeight)
{
    // Without controls there is nothing to fit, and the starting values would
    // make an absurdly tall window.
    if (subviews.empty())
        return currentHeight;
    // The span runs from the lowest bottom edge to the highest top edge. Controls covering 20 to
    // 44 and 300 to 320 give top 320 and bottom 20, so the height is 300 + 125 = 425.
    double top = 0;
    double bottom = 1000;
    for (const auto& view : subviews) {
        top = std::max(top, view->frame().maxY());
        bottom = std::min(bottom, view->frame().origin.y);
    }
    return std::abs(top - bottom) + TabHeightAllowance;
}

void KQPreferencesWindowController::tabView_didSelectTabViewItem(platform::TabView* tabs, platform::TabViewItem* item)
{
    // Sizing needs both the tab's content and a loaded window, so a selection reported earlier
    // than that is ignored.
    if (!item || !isWindowLoaded())
        return;
    auto shown = window();
    const platform::Rect frame = shown->frame();
    // A tab item without a view yields no subviews, so the height comes back unchanged and the
    // growth is 0.
    const double height = windowHeightForTabSubviews(subviewsOf(item->view()), frame.height());
    const double growth = height - frame.height();
    // The origin moves down by the growth, which keeps the top edge in place. With y 200 and
    // height 400, a needed height of 460 gives growth 60 and y 140, and the top stays at 600. A
    // shorter tab has negative growth and moves the origin up.
    shown->setFrame(platform::Rect(frame.origin.x, frame.origin.y - growth, frame.width(), height), true, true);
    markToolbarButtons();
    if (tabs) {
        platform::Rect tabFrame = tabs->frame();
        // The width is read again after the window was resized, so the tab view follows the frame
        // the window really has. Its position and height stay as they are.
        tabFrame.size.width = shown->frame().width();
        tabs->setFrame(tabFrame);
    }
}

void KQPreferencesWindowController::loadSettingsState()
{
    // While this flag is set, updateUIForPrefsControlChange returns at once, so a change reported
    // during loading does not start a refresh of its own.
    inLoadingSettings_ = true;
    KQAppPrefsController prefs;
    // Image buttons and popups holding strings match no branch of this loop; the loaders called
    // after it take care of them.
    for (const QString& key : keys_) {
        auto control = controlForKey(key);
        const QString type = controlTypes_.value(key);
        if (type == Checkbox) {
            if (auto box = std::dynamic_pointer_cast<platform::Button>(control)) {
                const bool value = prefs.getPrefBoolForKey(key);
                // For an inverted key the box shows the opposite of the stored value: with
                // doNotAutoupdatePDF stored as false, the box is on. valueChangedForControl
                // negates again when storing, and the two must stay in step.
                const bool on = valueTypes_.value(key) == BoolInverted ? !value : value;
                box->setState(on ? platform::ControlStateValue::On : platform::ControlStateValue::Off);
            }
        } else if (type == Matrix) {
            if (auto matrix = std::dynamic_pointer_cast<platform::Matrix>(control))
                matrix->selectCellAtRow_column(prefs.getPrefIntForKey(key), 0);
        } else if (type == Slider) {
            if (control)
                control->setIntegerValue(prefs.getPrefIntForKey(key));
        } else if (type == PopupButton && valueTypes_.value(key) == Int) {
            // Selecting by tag keeps the stored number independent of the order and the translated
            // titles of the items.
            if (auto popup = std::dynamic_pointer_cast<platform::PopUpButton>(control))
                popup->selectItemWithTag(prefs.getPrefIntForKey(key));
        }
    }
    loadStatsButtonStates();
    loadColorSchemesAndActivateSelected();
    loadThemesAndActivateSelected();
    noteDesktopServices();
    inLoadingSettings_ = false;
}

void KQPreferencesWindowController::noteDesktopServices()
{
    // The two switches stay usable (the desktop may offer the service later,
    // or on the next login), but say when this desktop lacks it.
    const QString note = platform::localized(QStringLiteral(" (not available on this desktop)"));
    auto delegate = std::dynamic_pointer_cast<KQApplicationDelegate>(platform::Application::sharedApplication().delegate());
    // If the application's delegate is not a KQApplicationDelegate, nothing is known of a refusal
    // and the global shortcut counts as available.
    const std::pair<const char*, bool> services[] = {
        {"globalShortcutEnabledCheckbox", !delegate || !delegate->desktopRefusedGlobalShortcut()},
        {"menubarItemEnabledCheckbox", platform::StatusBar::systemStatusBar().isAvailable()},
    };
    for (const auto& [outlet, available] : services) {
        auto box = outletAs<platform::Button>(QString::fromLatin1(outlet));
        if (!box)
            continue;
        QString title = box->title();
        // An earlier note is cut off before deciding anew, so repeated loading never adds it
        // twice, and it disappears once the service is available.
        if (title.endsWith(note))
            title.chop(note.size());
        box->setTitle(available ? title : title + note);
    }
}

// A sender that is not a control arrives as null in valueChangedForControl, where it matches no
// key and no value is set.
void KQPreferencesWindowController::pushControl(const platform::ObjectPtr& sender)
{
    valueChangedForControl(std::dynamic_pointer_cast<platform::Control>(sender));
}

void KQPreferencesWindowController::valueChangedForControl(const std::shared_ptr<platform::Control>& control)
{
    // The key stays empty for a control outside the tables. Its types are then null strings, so
    // none of the branches below applies and no preference is set.
    QString key = QStringLiteral("");
    for (const QString& candidate : keys_)
        if (control && controlForKey(candidate) == control) {
            key = candidate;
            break;
        }
    const QString controlType = controlTypes_.value(key);
    const QString valueType = valueTypes_.value(key);
    KQAppPrefsController prefs;
    if (controlType == Checkbox) {
        if (auto box = std::dynamic_pointer_cast<platform::Button>(control)) {
            const bool on = box->state() == platform::ControlStateValue::On;
            if (valueType == Bool)
                prefs.setPrefBool(on, key);
            else if (valueType == BoolInverted)
                prefs.setPrefBool(!on, key);
        }
    } else if (controlType == Matrix && valueType == Int) {
        // The row number is the stored value, the counterpart of selecting that row in column 0
        // when loading.
        if (auto matrix = std::dynamic_pointer_cast<platform::Matrix>(control))
            prefs.setPrefInt(qint32(matrix->selectedRow()), key);
    } else if (controlType == ImageBinaryStateButton && valueType == Bool) {
        // The preference itself is the state of an image button. A click flips the stored value,
        // and the new image follows from updateUIForPrefsControlChange.
        prefs.setPrefBool(!prefs.getPrefBoolForKey(key), key);
    } else if (controlType == Slider && valueType == Int) {
        prefs.setPrefInt(qint32(control->integerValue()), key);
    } else if (controlType == PopupButton) {
        if (auto popup = std::dynamic_pointer_cast<platform::PopUpButton>(control)) {
            if (valueType == String) {
                // For schemes and themes the item's title is what gets stored, so those titles
                // must remain the real names and not translations.
                QString title = popup->titleOfSelectedItem();
                // The popup can offer the fallback title without a stored scheme behind it. A
                // title that names no scheme is replaced by the fallback name; theme titles are
                // stored without such a check.
                if (key == ColorSchemeKey && !prefs.schemeExistsByName(title))
                    title = FallbackSchemeName;
                prefs.setPrefString(title, key);
            } else if (valueType == Int) {
                prefs.setPrefInt(qint32(popup->selectedTag()), key);
            }
        }
    }
    prefs.writePrefsToDisk();
    // This has to come after the value is stored, because the refresh methods read the preferences
    // again instead of taking the value from the control.
    updateUIForPrefsControlChange(control);

    // Besides being stored, this switch takes effect at once: the application's delegate is told
    // to show or hide the menu item.
    if (control && control == outletAs<platform::Control>(QStringLiteral("menubarItemEnabledCheckbox"))) {
        auto box = std::dynamic_pointer_cast<platform::Button>(control);
        auto delegate =
            std::dynamic_pointer_cast<KQApplicationDelegate>(platform::Application::sharedApplication().delegate());
        if (delegate && box)
            delegate->displayMenuitem(box->state() == platform::ControlStateValue::On);
    }
}

// Refreshes only what hangs on the changed key: a statistic's image, the colour wells, or the
// theme menus with their previews. For other keys there is nothing more to do, and the search ends
// at the first key that matches.
void KQPreferencesWindowController::updateUIForPrefsControlChange(const std::shared_ptr<platform::Control>& control)
{
    if (inLoadingSettings_ || !control)
        return;
    for (const QString& key : keys_) {
        if (controlForKey(key) != control)
            continue;
        if (controlTypes_.value(key) == ImageBinaryStateButton)
            loadStatsButtonState(control);
        else if (key == ColorSchemeKey)
            loadColorschemeColors();
        else if (key == ThemeLightKey || key == ThemeDarkKey)
            loadThemesAndActivateSelected();
        return;
    }
}

// Finds the key that belongs to the button and picks the image by the stored value, so it must run
// after the preference is written.
void KQPreferencesWindowController::loadStatsButtonState(const std::shared_ptr<platform::Control>& control)
{
    auto button = std::dynamic_pointer_cast<platform::Button>(control);
    if (!button)
        return;
    for (const QString& key : keys_) {
        if (controlForKey(key) != control || controlTypes_.value(key) != ImageBinaryStateButton)
            continue;
        const bool active = KQAppPrefsController().getPrefBoolForKey(key);
        // For example, defaultStatsWords stored as true gives "words_active", and stored as false
        // "words_inactive".
        const QString name = statisticNameForKey(key) + (active ? QStringLiteral("_active") : QStringLiteral("_inactive"));
        // If there is no image of that name, an empty one is used. It still gets the name, so the
        // button's image tells which state it stands for.
        platform::Image image = platform::Image::named(name).value_or(platform::Image());
        image.setName(name);
        button->setImage(image);
        return;
    }
}

void KQPreferencesWindowController::loadStatsButtonStates()
{
    for (const QString& key : keys_)
        if (controlTypes_.value(key) == ImageBinaryStateButton)
            loadStatsButtonState(controlForKey(key));
}

void KQPreferencesWindowController::loadColorSchemesAndActivateSelected()
{
    auto popup = std::dynamic_pointer_cast<platform::PopUpButton>(controlForKey(ColorSchemeKey));
    if (!popup)
        return;
    // The list is rebuilt from nothing, so the method can be called again without piling up items.
    popup->removeAllItems();
    KQAppPrefsController prefs;
    for (const platform::Value& scheme : prefs.getCustomColorSchemes())
        popup->addItemWithTitle(scheme[QStringLiteral("name")].string());
    const QString selected = prefs.getPrefStringForKey(ColorSchemeKey);
    // Null means that nothing was ever stored. A stored but empty name is a different case and
    // goes through the existence check below.
    if (selected.isNull()) {
        // A stored scheme of that name already stands for it.
        const bool wasEmpty = popup->numberOfItems() == 0;
        if (!popup->itemWithTitle(FallbackSchemeName))
            popup->addItemWithTitle(FallbackSchemeName);
        // wasEmpty was taken before the fallback item was added. The fallback is selected only
        // when it is the sole item; with stored schemes in the list, the popup's own selection
        // stands.
        if (wasEmpty)
            popup->selectItemAtIndex(0);
    } else if (prefs.schemeExistsByName(selected)) {
        popup->selectItemWithTitle(selected);
    } else {
        // The stored name is kept and only the problem is logged. The colour wells are not touched
        // either, since loadColorschemeColors stops at an unknown scheme.
        platform::log(QStringLiteral("Error - color scheme %1 does not exist.").arg(selected));
    }
    loadColorschemeColors();
}

void KQPreferencesWindowController::loadColorschemeColors()
{
    KQAppPrefsController prefs;
    const QString name = prefs.getPrefStringForKey(ColorSchemeKey);
    if (!prefs.schemeExistsByName(name))
        return;
    const platform::Array colors = prefs.colorOfSchemeNamed(name).value_or(platform::Array());
    // A colour well that is not connected is passed over, so a missing outlet does not stop the
    // others from being set.
    auto show = [this](int well, const platform::Value& text) {
        if (auto target = categoryColorWell(well))
            target->setColor(KQColorHelper::colorFromHexadecimalValue(text.string()));
    };
    // The first five wells take the scheme's colours directly. A scheme with only three colours
    // sets wells 0 to 2 and leaves 3 and 4 as they were.
    for (int i = 0; i < 5 && i < colors.size(); ++i)
        show(i, colors.at(i));
    // Wells 5 to 9 come from the scheme when it has ten or more colours, and are derived from the
    // first five when it has exactly five. With any other count, such as seven, they keep what
    // they showed before.
    if (colors.size() >= 10) {
        for (int i = 5; i < 10; ++i)
            show(i, colors.at(i));
    } else if (colors.size() == 5) {
        const platform::Array fallbacks = KQColorHelper::fallbackExtendedColorStringsForFiveColorStrings(colors);
        for (int i = 0; i < 5 && i < fallbacks.size(); ++i)
            show(5 + i, fallbacks.at(i));
    }
}

void KQPreferencesWindowController::loadThemesAndActivateSelected()
{
    auto light = std::dynamic_pointer_cast<platform::PopUpButton>(controlForKey(ThemeLightKey));
    auto dark = std::dynamic_pointer_cast<platform::PopUpButton>(controlForKey(ThemeDarkKey));
    // Both menus are filled in the same pass, so if either is missing neither is touched.
    if (!light || !dark)
        return;
    light->removeAllItems();
    dark->removeAllItems();
    const platform::Array& themes = KQThemesRepository::themes();
    auto kindOf = [](const platform::Value& theme) { return theme[QStringLiteral("themeColor")].unsignedLongLongValue(); };
    auto nameOf = [](const platform::Value& theme) { return theme[QStringLiteral("name")].string(); };
    // Both menus offer every theme, with the matching kind above the separator. With A and C of
    // kind 0 and B of kind 1, the light menu reads A, C, separator, B and the dark one B,
    // separator, A, C.
    for (const platform::Value& theme : themes)
        (kindOf(theme) == 0 ? light : dark)->addItemWithTitle(nameOf(theme));
    light->menu()->addItem(platform::MenuItem::separatorItem());
    dark->menu()->addItem(platform::MenuItem::separatorItem());
    for (const platform::Value& theme : themes)
        (kindOf(theme) == 0 ? dark : light)->addItemWithTitle(nameOf(theme));

    KQAppPrefsController prefs;
    QString lightName = prefs.getPrefStringForKey(ThemeLightKey);
    // The fallback theme's name stands in for a missing preference for display only; nothing is
    // written to the preferences here.
    if (lightName.isNull())
        lightName = KQThemesRepository::fallbackThemeLight().value(QStringLiteral("name")).string();
    QString darkName = prefs.getPrefStringForKey(ThemeDarkKey);
    if (darkName.isNull())
        darkName = KQThemesRepository::fallbackThemeDark().value(QStringLiteral("name")).string();

    // Selects the named theme and returns the name to preview. If the menu has no such item, the
    // popup's selection is left alone and the fallback's name is returned, so the preview still
    // has a theme to show.
    auto choose = [](const std::shared_ptr<platform::PopUpButton>& popup, const QString& name,
                     const platform::Dictionary& fallback) {
        if (popup->itemWithTitle(name)) {
            popup->selectItemWithTitle(name);
            return name;
        }
        platform::log(QStringLiteral("Can\u2019t find theme named %1!").arg(name));
        return fallback.value(QStringLiteral("name")).string();
    };
    // The popup is selected while the arguments are evaluated, so this happens even when there is
    // no preview view to fill.
    loadThemePreview(themePreviewLight(), choose(light, lightName, KQThemesRepository::fallbackThemeLight()), true);
    loadThemePreview(themePreviewDark(), choose(dark, darkName, KQThemesRepository::fallbackThemeDark()), false);
}

void KQPreferencesWindowController::loadThemePreview(const std::shared_ptr<KQThemePreviewView>& preview,
                                                     const QString& name, bool light)
{
    if (!preview)
        return;
    // The lookup gives null for an unknown name. Only then does the light flag count, to pick
    // which fallback theme is shown.
    const platform::Dictionary* found = KQThemesRepository::themeNamed(name);
    const platform::Dictionary& theme =
        found ? *found : (light ? KQThemesRepository::fallbackThemeLight() : KQThemesRepository::fallbackThemeDark());
    preview->setShowThemeName(false);
    preview->setThemeName(theme.value(QStringLiteral("name")).string());
    // The accent and row colours are set only if the theme holds a real colour under that key;
    // otherwise the view keeps the one it had.
    if (const auto* accent = theme.value(QStringLiteral("accentColor")).as<platform::Color>())
        preview->setAccentColor(*accent);
    // The kind comes from the theme and not from the light flag, so a dark theme chosen for light
    // mode is previewed as dark.
    preview->setTheme(KQThemeKind(theme.value(QStringLiteral("themeColor")).unsignedLongLongValue()));
    if (const auto* odd = theme.value(QStringLiteral("oddRowBackground")).as<platform::Color>())
        preview->setOddRowBackgroundColor(*odd);
}

// Outlets are held weakly, so this gives null before the tab view is connected and again after it
// is gone.
std::shared_ptr<platform::TabView> KQPreferencesWindowController::tabView() const
{
    return outletAs<platform::TabView>(QStringLiteral("tabView"));
}

std::shared_ptr<platform::ColorWell> KQPreferencesWindowController::categoryColorWell(int index) const
{
    // The index goes straight into the outlet name: 0 gives "category0ColorWell", and
    // loadColorschemeColors asks for 0 to 9.
    return outletAs<platform::ColorWell>(QStringLiteral("category%1ColorWell").arg(index));
}

std::shared_ptr<KQThemePreviewView> KQPreferencesWindowController::themePreviewLight() const
{
    return outletAs<KQThemePreviewView>(QStringLiteral("themePreviewLight"));
}

std::shared_ptr<KQThemePreviewView> KQPreferencesWindowController::themePreviewDark() const
{
    return outletAs<KQThemePreviewView>(QStringLiteral("themePreviewDark"));
}

const platform::ActionTable& KQPreferencesWindowController::actionTable() const
{
    // Built once, on first use. The qualified call fetches the base class's table; an unqualified
    // one would come back into this method while the table is still being made. An action sent by
    // name needs a row here, spelled with a colon if it takes a sender and without one if not.
    static const platform::ActionTable table = platform::ActionTable::of<KQPreferencesWindowController>(
        &platform::Responder::actionTable(),
        {{"pushBehaviour:", &KQPreferencesWindowController::pushBehaviour},
         {"pushEditing:", &KQPreferencesWindowController::pushEditing},
         {"pushStatistics:", &KQPreferencesWindowController::pushStatistics},
         {"pushCategories:", &KQPreferencesWindowController::pushCategories},
         {"pushExports:", &KQPreferencesWindowController::pushExports},
         {"pushThemes:", &KQPreferencesWindowController::pushThemes},
         {"displayTabThemes", &KQPreferencesWindowController::displayTabThemes},
         {"pushControl:", &KQPreferencesWindowController::pushControl}});
    return table;
}
