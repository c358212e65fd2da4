/*
 * Spreads a theme kind and an accent colour from the editor to its table, style, items, side
 * controllers and window, and shows a modal progress mask in matching colours. An appearance is
 * resolved to a theme dictionary, which applyEditorTheme splits into calls to setAccentColor and
 * setTheme. Both setters store their value first and then push it outwards, skipping whatever does
 * not exist yet. The stored kind is read again when the mask is shown.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQItemPagingController.h"
#include "editor/KQQuickStatsService.h"
#include "items/KQItemCategories.h"
#include "editor/KQTitleTextField.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQOutlineStyle.h"
#include "foundation/KQThemeHelper.h"
#include "foundation/KQThemesRepository.h"
#include "foundation/ui/KQAppearanceManager.h"
#include "foundation/ui/KQThemedBackView.h"
#include "items/KQItemViewController.h"
#include "platform/ui/controls/ProgressIndicator.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/Appearance.h"
#include "platform/ui/views/Window.h"

#include <cmath>

// The editor as the hub of its theme: one kind and one accent colour that
// everything it owns follows, chosen from the theme dictionaries.

namespace {

// The other subsystems' components (and the window) follow the theme when
// they can.
template <typename T>
KQTheming* theming(const std::shared_ptr<T>& object)
{
    // A null pointer or an object without KQTheming gives null, so callers test the result instead
    // of knowing which components take a theme.
    return dynamic_cast<KQTheming*>(object.get());
}

}  // namespace

void KQEditorViewController::setTheme(KQThemeKind theme)
{
    currentThemeColor_ = theme;
    auto window = docWindow();
    if (window)
        KQThemedBackView::setTheme(theme, window);
    if (editorTableView_)
        editorTableView_->setBackgroundColor(KQThemedBackView::backgroundColorForTheme(theme));
    // Below the last row the scroll view shows its own ground, which has to
    // follow the theme as the table's does.
    if (const auto scrollView = editorScrollView()) {
        scrollView->setBackgroundColor(KQThemedBackView::backgroundColorForTheme(theme));
        scrollView->setNeedsDisplay(true);
    }
    // Either setter may run first, so both create the manager on demand.
    if (!appearanceManager_)
        appearanceManager_ = std::make_shared<KQAppearanceManager>();
    appearanceManager_->setTheme(theme);

    const platform::Color textColor = KQThemeHelper::itemTextColorForThemeColor(theme);
    if (titleTextField_)
        titleTextField_->setTextColor(textColor);
    if (outlineStyle_) {
        outlineStyle_->setItemTextColor(textColor);
        // Note text takes the item text colour only in high contrast mode; otherwise the style
        // keeps the note colour it has.
        if (useHighContrastNotes_)
            outlineStyle_->setNoteTextColor(textColor);
    }
    // A paged-out item has data held by the paging controller, which is updated only after the
    // item has taken the new theme.
    for (const ItemPtr& item : outlineItems_) {
        item->setTheme(theme);
        if (pagingController_ && pagingController_->itemIsPagedOut(item))
            pagingController_->updatePagedOutItemData(item);
    }
    if (auto* stats = theming(quickStatsController_))
        stats->setTheme(theme);
    if (auto* categories = theming(categoriesController_))
        categories->setTheme(theme);
    if (auto* windowTheming = theming(window))
        windowTheming->setTheme(theme);
}

void KQEditorViewController::setAccentColor(const platform::Color& color)
{
    currentAccent_ = color;
    if (!appearanceManager_)
        appearanceManager_ = std::make_shared<KQAppearanceManager>();
    appearanceManager_->setAccentColor(color);
    for (const ItemPtr& item : outlineItems_)
        item->setAccentColor(color);
    if (auto* stats = theming(quickStatsController_))
        stats->setAccentColor(color);
    if (auto* categories = theming(categoriesController_))
        categories->setAccentColor(color);
    if (auto* windowTheming = theming(docWindow()))
        windowTheming->setAccentColor(color);
}

// Keys are optional, with different results when absent: without an odd row or accent colour the
// present one stays, while a missing or non-numeric kind selects the light theme.
void KQEditorViewController::applyEditorTheme(const platform::Dictionary& theme)
{
    const platform::Value& oddRow = theme.value(QStringLiteral("oddRowBackground"));
    if (const auto* color = oddRow.as<platform::Color>(); color && outlineStyle_)
        outlineStyle_->setItemBackgroundColorOddIndex(*color);
    const platform::Value& accent = theme.value(QStringLiteral("accentColor"));
    if (const auto* color = accent.as<platform::Color>())
        setAccentColor(*color);
    const platform::Value& kind = theme.value(QStringLiteral("themeColor"));
    setTheme(kind.isNumber() ? KQThemeKind(kind.unsignedLongLongValue()) : KQThemeKindLight);
    currentThemeDict_ = theme;
}

void KQEditorViewController::setDefaultThemeForCurrentAppearance()
{
    setDefaultThemeForAppearance(platform::Appearance::currentDrawingAppearance());
}

void KQEditorViewController::setDefaultThemeForAppearance(const std::shared_ptr<platform::Appearance>& appearance)
{
    // A null appearance counts as light.
    const bool dark = appearance && appearance->isDark();
    const QString name =
        KQAppPrefsController().getPrefStringForKey(dark ? QStringLiteral("default theme dark")
                                                        : QStringLiteral("default theme light"));
    const platform::Dictionary* theme = name.isEmpty() ? nullptr : KQThemesRepository::themeNamed(name);
    // Reached with null both when no preference is set and when the stored name matches no theme,
    // so there is always a dictionary to apply.
    if (!theme)
        theme = dark ? &KQThemesRepository::fallbackThemeDark() : &KQThemesRepository::fallbackThemeLight();
    applyEditorTheme(*theme);
}

void KQEditorViewController::showActivityIndicatorModal(bool show)
{
    if (!show) {
        // The mask is only taken out of its superview; the member keeps it alive for the next
        // showing.
        if (activityIndicatorMaskView_)
            activityIndicatorMaskView_->removeFromSuperview();
        return;
    }
    auto window = docWindow();
    auto content = window ? window->contentView() : nullptr;
    if (!content)
        return;
    // Mask and indicator are built together once, then reused.
    if (!activityIndicatorMaskView_) {
        activityIndicatorMaskView_ = std::make_shared<KQThemedBackView>();
        loadingProgressIndicator_ = std::make_shared<platform::ProgressIndicator>(platform::Rect(0, 0, 200, 20));
        loadingProgressIndicator_->setIndeterminate(false);
        activityIndicatorMaskView_->addSubview(loadingProgressIndicator_);
    }
    // Themed on each showing, because setTheme does not address the mask directly and the kind may
    // have changed while it was detached.
    if (auto* mask = theming(activityIndicatorMaskView_))
        mask->setTheme(currentThemeColor_);
    content->addSubview(activityIndicatorMaskView_);
    // The mask covers the editor's own area, or the whole window content if the editor has no
    // view.
    const platform::Size size = view() ? view()->bounds().size : content->bounds().size;
    activityIndicatorMaskView_->setFrame(platform::Rect(0, 0, size.width, size.height));
    if (loadingProgressIndicator_) {
        loadingProgressIndicator_->setDoubleValue(0);
        const platform::Size indicator = loadingProgressIndicator_->frame().size;
        // Centres the bar on whole coordinates: in an 801 by 600 mask, a 200 by 20 bar gets x =
        // round(400.5 - 100) = 301 and y = 300 - 10 = 290.
        loadingProgressIndicator_->setFrameOrigin(platform::Point{std::round(size.width * 0.5 - indicator.width * 0.5),
                                                                  std::round(size.height * 0.5 - indicator.height * 0.5)});
    }
}
