#pragma once

#include "platform/ui/controls/TabViewDelegate.h"
#include "platform/ui/views/WindowController.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace platform {
class Control;
class ColorWell;
class TabView;
class Toolbar;
class View;
}  // namespace platform
class KQThemePreviewView;

// The preferences window: six tabs of controls, each writing its preference
// to the user defaults the moment it changes. One table ties every key to
// its control, the kind of control and the type of the stored value, so one
// operation serves every control.
class KQPreferencesWindowController : public platform::WindowController, public platform::TabViewDelegate {
public:
    static inline const QString NibName = QStringLiteral("KQPreferencesWindowController");
    // The texts of the two kind tables.
    static inline const QString Checkbox = QStringLiteral("Checkbox");
    static inline const QString Matrix = QStringLiteral("Matrix");
    static inline const QString PopupButton = QStringLiteral("PopupButton");
    static inline const QString Slider = QStringLiteral("Slider");
    static inline const QString ImageBinaryStateButton = QStringLiteral("ImageBinaryStateButton");
    static inline const QString Bool = QStringLiteral("BOOL");
    static inline const QString BoolInverted = QStringLiteral("BOOL-INV");
    static inline const QString Int = QStringLiteral("int");
    static inline const QString String = QStringLiteral("NSString");
    // What a tab adds to the height its controls span: title bar, toolbar, margins.
    static constexpr double TabHeightAllowance = 125;

    KQPreferencesWindowController();
    static std::shared_ptr<KQPreferencesWindowController> make();
    QString className() const override { return QStringLiteral("KQPreferencesWindowController"); }

    void awakeFromNib() override;
    void setPrefsKeyUIMappings();
    void localizeControls();
    void automatedApplyLocalizedStringsForViews(const std::vector<std::shared_ptr<platform::View>>& views);

    // Toolbar actions.
    void pushBehaviour(const platform::ObjectPtr& sender);
    void pushEditing(const platform::ObjectPtr& sender);
    void pushStatistics(const platform::ObjectPtr& sender);
    void pushCategories(const platform::ObjectPtr& sender);
    void pushExports(const platform::ObjectPtr& sender);
    void pushThemes(const platform::ObjectPtr& sender);
    void displayTabThemes();
    void tabView_didSelectTabViewItem(platform::TabView* tabView, platform::TabViewItem* item) override;
    // The window height that fits the subviews of a tab's view; the current
    // height for a tab without subviews.
    static double windowHeightForTabSubviews(const std::vector<std::shared_ptr<platform::View>>& subviews,
                                             double currentHeight);

    void loadSettingsState();
    // Marks the hot-key and tray switches on a desktop without the service.
    void noteDesktopServices();
    bool inLoadingSettings() const { return inLoadingSettings_; }
    void pushControl(const platform::ObjectPtr& sender);
    void valueChangedForControl(const std::shared_ptr<platform::Control>& control);
    void updateUIForPrefsControlChange(const std::shared_ptr<platform::Control>& control);
    void loadStatsButtonState(const std::shared_ptr<platform::Control>& button);
    void loadStatsButtonStates();
    void loadColorSchemesAndActivateSelected();
    void loadColorschemeColors();
    void loadThemesAndActivateSelected();

    // The three tables, in the order they were built.
    const QStringList& mappedKeys() const { return keys_; }
    std::shared_ptr<platform::Control> controlForKey(const QString& key) const;
    QString controlTypeForKey(const QString& key) const { return controlTypes_.value(key); }
    QString valueTypeForKey(const QString& key) const { return valueTypes_.value(key); }

    // Outlets, connected by the interface file under their names.
    platform::ObjectPtr outlet(const QString& name) const { return outlets_.value(name).lock(); }
    template <class T>
    std::shared_ptr<T> outletAs(const QString& name) const
    {
        return std::dynamic_pointer_cast<T>(outlet(name));
    }
    void setOutlet(const QString& name, const platform::ObjectPtr& object) { outlets_.insert(name, object); }
    std::shared_ptr<platform::TabView> tabView() const;
    std::shared_ptr<platform::ColorWell> categoryColorWell(int index) const;
    std::shared_ptr<KQThemePreviewView> themePreviewLight() const;
    std::shared_ptr<KQThemePreviewView> themePreviewDark() const;
    // Toolbars are not views; the controller keeps the window's.
    std::shared_ptr<platform::Toolbar> toolbar() const { return toolbar_; }
    void setToolbar(const std::shared_ptr<platform::Toolbar>& toolbar) { toolbar_ = toolbar; }

    const platform::ActionTable& actionTable() const override;

private:
    void selectTab(long index);
    // The desktop's toolbar buttons show which tab is up.
    void markToolbarButtons();
    void loadThemePreview(const std::shared_ptr<KQThemePreviewView>& preview, const QString& name, bool light);

    bool inLoadingSettings_ = false;
    QStringList keys_;
    QHash<QString, std::weak_ptr<platform::Control>> controls_;
    QHash<QString, QString> controlTypes_;
    QHash<QString, QString> valueTypes_;
    QHash<QString, std::weak_ptr<platform::Object>> outlets_;
    std::shared_ptr<platform::Toolbar> toolbar_;
};

using KQPreferencesWindowControllerPtr = std::shared_ptr<KQPreferencesWindowController>;
