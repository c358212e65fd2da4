#pragma once

#include "platform/ui/views/WindowController.h"
#include "platform/ui/views/WindowDelegate.h"

#include <QString>
#include <memory>

namespace platform {
class Button;
class ImageView;
class Matrix;
class PopUpButton;
class TextField;
class Timer;
class View;
}  // namespace platform
class KQOutlineStylePreviewView;

// The window that introduces the application: at the first run a title and
// the outline style step, from the Help menu the getting-started steps. One
// step view shows at a time; a step change slides the next one in from the
// right. It also swaps a keyboard-shortcuts list in as the whole content and
// lays a notice over the window when the browser marker reports itself.
class KQProductWindowController : public platform::WindowController, public platform::WindowDelegate {
public:
    static inline const QString NibName = QStringLiteral("KQProductWindowController");
    static inline const QString MarkerPageAddress = QStringLiteral("https://kelquor.org/rodeva/");
    static inline const QString NewsletterAddress = QStringLiteral("https://kelquor.org/newsletter/");
    static inline const QString ProductPageAddress = QStringLiteral("https://kelquor.org/download/");
    // The browser marker exists only for a browser this system doesn't run,
    // so its step always counts as done and the help flow passes it by.
    static constexpr bool BrowserMarkerAvailable = false;
    static constexpr double StepChangeDuration = 0.45;
    static constexpr double NoticeDuration = 3.0;

    // Loads the interface file of its name on first use.
    KQProductWindowController();
    explicit KQProductWindowController(const std::shared_ptr<platform::Window>& window);
    // Registers the interface file when nobody has yet.
    static std::shared_ptr<KQProductWindowController> make();
    // A controller of a window made elsewhere becomes that window's delegate.
    static std::shared_ptr<KQProductWindowController> initWithWindow(const std::shared_ptr<platform::Window>& window);
    QString className() const override { return QStringLiteral("KQProductWindowController"); }

    // Set when any product window has loaded, cleared when one finishes.
    static bool productWindowShown();

    void awakeFromNib() override;
    void windowDidLoad() override;

    void introAnimation();
    void showGettingStartedWindow();
    void markerInstalledSafari();
    void hideMarkerInstalledSafari();
    void finishProductWindow();
    void animatedReplaceView(const std::shared_ptr<platform::View>& oldView,
                             const std::shared_ptr<platform::View>& newView);
    void replaceUnanimated(const std::shared_ptr<platform::View>& oldView,
                           const std::shared_ptr<platform::View>& newView);
    void pushShowShortcuts(const platform::ObjectPtr& sender);
    void shortcutsPushBack(const platform::ObjectPtr& sender);
    void windowWillClose(platform::Window* window) override;
    void hideDocWindow();
    void bringProductWindowToFront();
    void showGettingStartedButton();

    // The steps' buttons.
    void pushGetStarted_title(const platform::ObjectPtr& sender);
    void pushTitleCheckbox(const platform::ObjectPtr& sender);
    void pushIndicatorsCheckbox(const platform::ObjectPtr& sender);
    void pushIndicatorsPopupButton(const platform::ObjectPtr& sender);
    void pushCheckboxesCheckbox(const platform::ObjectPtr& sender);
    void pushHigherContrastCheckbox(const platform::ObjectPtr& /*sender*/) {}
    void pushStartUsing(const platform::ObjectPtr& sender);
    void pushPlayScreencast(const platform::ObjectPtr& /*sender*/) {}
    void pushNext_screencast(const platform::ObjectPtr& sender);
    void pushNextMarker(const platform::ObjectPtr& sender);
    void pushNextPinboard(const platform::ObjectPtr& sender);
    void pushUseSettings(const platform::ObjectPtr& sender);
    void pushSubscribe(const platform::ObjectPtr& sender);
    void pushStartUsing_Done(const platform::ObjectPtr& sender);
    void pushNext_features(const platform::ObjectPtr& /*sender*/) {}
    void pushWhatsNew(const platform::ObjectPtr& sender);
    void pushRate_newInThisVersion(const platform::ObjectPtr& sender);
    void pushBegin_newInThisVersion(const platform::ObjectPtr& sender);
    const platform::ActionTable& actionTable() const override;

    bool displaysGettingStarted() const { return displaysGettingStarted_; }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    const std::shared_ptr<platform::View>& mainProductView() const { return mainProductView_; }

    // The step views, held strongly; the interface file supplies them.
    struct Views {
        std::shared_ptr<platform::View> titleView;
        std::shared_ptr<platform::View> outlineStyleView;
        std::shared_ptr<platform::View> screencastView;
        std::shared_ptr<platform::View> markerextensionView;
        std::shared_ptr<platform::View> pinboardextensionView;
        std::shared_ptr<platform::View> settingsView;
        std::shared_ptr<platform::View> subscribeView;
        std::shared_ptr<platform::View> markerInstalledView;
        std::shared_ptr<platform::View> shortcutsListView;
        std::shared_ptr<platform::View> featuresNewinThisVersionView;
        std::shared_ptr<platform::View> featuresView;
        std::shared_ptr<platform::View> DoneView;
    };
    // The controls, held by their step views.
    struct Outlets {
        std::weak_ptr<platform::ImageView> kqIcon;
        std::weak_ptr<platform::TextField> welcomeTagline;
        std::weak_ptr<platform::Button> getStartedButton;
        std::weak_ptr<platform::Button> gettingStartedNextBtn;
        std::weak_ptr<KQOutlineStylePreviewView> outlineStylePreview;
        std::weak_ptr<platform::Button> styleTitleCheckbox;
        std::weak_ptr<platform::Button> styleIndicatorsCheckbox;
        std::weak_ptr<platform::Button> styleCheckboxesCheckbox;
        std::weak_ptr<platform::Button> styleHighContrastCheckbox;
        std::weak_ptr<platform::PopUpButton> styleIndicatorLevelPopupButton;
        std::weak_ptr<platform::Button> prefCheckboxTitle;
        std::weak_ptr<platform::Button> prefCheckboxCheckboxes;
        std::weak_ptr<platform::Button> prefCheckboxFoldOnOpen;
        std::weak_ptr<platform::Matrix> markerRadiogroup;
        std::weak_ptr<platform::TextField> subscribeEmailAddressTextField;
        std::weak_ptr<platform::TextField> subscribeConfirmationLabel;
    };
    Views& views() { return views_; }
    Outlets& outlets() { return outlets_; }

private:
    std::shared_ptr<platform::View> contentView();
    // A second help run starts from fresh steps, not from where the last run
    // left them.
    void resetGettingStartedSteps();

    Views views_;
    Outlets outlets_;
    std::shared_ptr<platform::View> mainProductView_;
    std::shared_ptr<platform::Timer> timer_;
    bool displaysGettingStarted_ = false;
};
