#pragma once

#include "platform/ui/controls/SearchFieldDelegate.h"
#include "platform/ui/views/ViewController.h"
#include "shell/home/KQDocumentDrawerDisplayRequestHandler.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {
class ScrollView;
class View;
class SearchField;
class Window;
}
class KQDocumentDrawerContentView;

// The home window's content: a search field over three strips of tiles
// (create new, recent documents, drafts), loaded in the background on
// every showing and shown strip by strip.
class KQDocumentDrawerViewController : public platform::ViewController,
                                       public KQDocumentDrawerDisplayRequestHandler,
                                       public platform::SearchFieldDelegate {
public:
    using Tiles = std::vector<std::shared_ptr<KQDocumentDrawerItemViewController>>;
    using TileList = std::shared_ptr<const Tiles>;
    static constexpr double ViewWidth = 760;
    static constexpr double ViewHeight = 640;

    KQDocumentDrawerViewController();
    QString className() const override { return QStringLiteral("KQDocumentDrawerViewController"); }

    void loadView() override;
    void viewDidLoad() override;
    // Empties the strips and builds all three lists anew on a background thread.
    void reloadContent();
    void loadContent();
    void finishedLoadingContent(const TileList& list);
    void tearDownContent();

    void requestItemViewController(KQDocumentDrawerItemViewController* item) override;
    void itemDidChange(KQDocumentDrawerItemViewController* item) override;
    void controlTextDidChange(platform::Control* sender) override;
    void searchFieldDidEndSearching(platform::SearchField* sender) override;

    std::shared_ptr<platform::Window> parentWindow() const { return parentWindow_.lock(); }
    void setParentWindow(const std::shared_ptr<platform::Window>& window) { parentWindow_ = window; }
    const std::shared_ptr<platform::SearchField>& searchField() const { return searchField_; }
    const std::shared_ptr<KQDocumentDrawerContentView>& createDocumentDrawerView() const { return createView_; }
    const std::shared_ptr<KQDocumentDrawerContentView>& recentsDrawerView() const { return recentsView_; }
    const std::shared_ptr<KQDocumentDrawerContentView>& draftsDrawerView() const { return draftsView_; }

protected:
    // Another owner of the three strips (the tray's popover) lays them out
    // itself; loading and searching stay the same.
    explicit KQDocumentDrawerViewController(const QString& nibName) : platform::ViewController(nibName) {}
    // The three titled strips, from top downwards over the view's width;
    // answers the lowest y they reach.
    double addStrips(platform::View& view, double top);
    static constexpr double StripsHeight = 3 * (20 + 160 + 10);
    std::shared_ptr<platform::SearchField> searchField_;
    std::shared_ptr<KQDocumentDrawerContentView> createView_;
    std::shared_ptr<KQDocumentDrawerContentView> recentsView_;
    std::shared_ptr<KQDocumentDrawerContentView> draftsView_;
    std::shared_ptr<platform::ScrollView> createScrollView_;
    std::shared_ptr<platform::ScrollView> recentsScrollView_;
    std::shared_ptr<platform::ScrollView> draftsScrollView_;

private:
    struct Slot {
        std::mutex lock;
        TileList held;
    };
    Slot createNewItems_;
    Slot recentsItems_;
    Slot draftsItems_;
    std::weak_ptr<platform::Window> parentWindow_;
};
