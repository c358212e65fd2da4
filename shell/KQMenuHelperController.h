#pragma once

#include "platform/ui/views/Responder.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class Menu;
}
class KQPreferencesWindowController;
class KQProductWindowController;

// The target of the application-wide menu commands: the about panel, the
// preferences and help entry points, the OPML import, the Drafts folder
// and the web pages. The first one made is the shared one.
class KQMenuHelperController : public platform::Responder {
public:
    static inline const QString WebsiteAddress = QStringLiteral("https://kelquor.org/");
    static inline const QString SupportAddress = QStringLiteral("https://kelquor.org/support/");
    static inline const QString UsersGuideAddress = QStringLiteral("https://kelquor.org/guide/");

    KQMenuHelperController();
    ~KQMenuHelperController() override;
    static std::shared_ptr<KQMenuHelperController> make();
    static std::shared_ptr<KQMenuHelperController> sharedHelper();
    QString className() const override { return QStringLiteral("KQMenuHelperController"); }

    // What the windows of other parts of the application open; nothing
    // happens while a part is not given.
    struct Parts {
        std::function<void()> showPreferences;
        std::function<void()> showPreferencesThemesTab;
        std::function<void()> showGettingStarted;
    };
    void setParts(Parts parts) { parts_ = std::move(parts); }

    bool onlyShowMenusForRelease() const { return onlyShowMenusForRelease_; }
    // Removes the development entries (tags 30 and 31) from the main menu.
    void awakeFromNib() override;
    void removeDevelopmentItems(const std::shared_ptr<platform::Menu>& mainMenu) const;

    // "Version 3.0.0 (300)  |  © …"
    static QString aboutFooterline();

    void pushAboutKelquor(const platform::ObjectPtr& sender);
    void pushPreferences(const platform::ObjectPtr& sender);
    void showPrefsWindowSelectTabThemes();
    const std::shared_ptr<KQPreferencesWindowController>& preferencesWindowController() const
    {
        return preferencesWindowController_;
    }
    void pushImportOPML(const platform::ObjectPtr& sender);
    void pushOpenDrafts(const platform::ObjectPtr& sender);
    // Shows this helper's own product window with the getting-started steps.
    void pushHelp(const platform::ObjectPtr& sender);
    const std::shared_ptr<KQProductWindowController>& productWindowController() const
    {
        return productWindowController_;
    }
    void pushWebsite(const platform::ObjectPtr& sender);
    void pushSupport(const platform::ObjectPtr& sender);
    void pushUsersGuide(const platform::ObjectPtr& sender);
    void pushInstallMarker(const platform::ObjectPtr& /*sender*/) {}
    // Opens the address with the desktop; a failure is told in an alert.
    static bool openWebPage(const QString& address);
    const platform::ActionTable& actionTable() const override;

private:
    static void reportFailure(const QString& message, const QString& detail);

    Parts parts_;
    std::shared_ptr<KQPreferencesWindowController> preferencesWindowController_;
    std::shared_ptr<KQProductWindowController> productWindowController_;
    bool onlyShowMenusForRelease_ = true;
};
