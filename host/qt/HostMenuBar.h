#pragma once

#include <QMenuBar>
#include <memory>

class QMenu;

namespace platform {
class Event;
class Menu;
}  // namespace platform

namespace host {

// The application's main menu as a window's menu bar. Each menu is filled
// from the platform menu just before it opens, after validation along the
// responder chain, so titles, states, images and enabling are current;
// choosing an entry sends its action as one event. Key equivalents show as
// the entries' shortcuts (Command as Ctrl) but are matched by the platform
// menu itself, which validates first.
class HostMenuBar : public QMenuBar {
public:
    explicit HostMenuBar(QWidget* parent = nullptr);

    // Rebuilds the top-level titles when the main menu changed.
    void refresh();
    // Fills a Qt menu from a platform menu (validated first).
    static void fill(QMenu& qmenu, const std::shared_ptr<platform::Menu>& menu);
    // Offers a key event to the main menu's key equivalents.
    static bool performKeyEquivalent(const platform::Event& event);
    static std::shared_ptr<platform::Menu> mainMenu();

private:
    QString signature() const;
    QString signature_;
};

}  // namespace host
