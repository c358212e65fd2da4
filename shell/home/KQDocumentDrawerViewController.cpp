/*
 * Builds three strips of tiles on a background thread and hands each over to the main thread as
 * soon as it is ready. reloadContent empties the strips and starts the thread; loadContent parks
 * each list in a slot and queues finishedLoadingContent, which finds the strip by asking which
 * slot holds that very list. The slots are the state both threads touch, each under its own lock,
 * while the views are filled on the main queue. Searching only hides or shows tiles already in the
 * strips.
 */
#include "shell/home/KQDocumentDrawerViewController.h"

#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/runtime/Dispatch.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Window.h"
#include "shell/home/KQDocumentDrawerContentView.h"
#include "shell/home/KQDocumentDrawerDataAccessController.h"
#include "shell/home/KQDocumentDrawerItemViewController.h"

namespace {

// The header's StripsHeight repeats this 160 together with the 20 and 10 used in addStrips, so
// change them together.
constexpr double StripHeight = 160;

}  // namespace

KQDocumentDrawerViewController::KQDocumentDrawerViewController()
    : platform::ViewController(QStringLiteral("KQDocumentDrawerViewController"))
{
}

void KQDocumentDrawerViewController::loadView()
{
    auto view = std::make_shared<platform::View>(platform::Rect(0, 0, ViewWidth, ViewHeight));
    // Below the transparent title bar: the search field, then three
    // sections, each a title over a horizontally scrolling strip.
    searchField_ = std::make_shared<platform::SearchField>(platform::Rect(ViewWidth - 220, ViewHeight - 58, 200, 22));
    searchField_->setPlaceholderString(platform::localized(QStringLiteral("Search")));
    view->addSubview(searchField_);
    // The y axis points upwards: the strips start at 640 - 68 = 572 and take 3 * 190 = 570, so the
    // last one ends at 2, just inside the view.
    addStrips(*view, ViewHeight - 68);
    setView(view);
}

double KQDocumentDrawerViewController::addStrips(platform::View& view, double top)
{
    struct Section {
        const char* title;
        const char* description;
        // Addresses of the members to fill, so one loop can build every section and still leave
        // each strip and scroll view in its own field.
        std::shared_ptr<KQDocumentDrawerContentView>* strip;
        std::shared_ptr<platform::ScrollView>* scroll;
    };
    const Section sections[] = {
        {"Create New", "templates", &createView_, &createScrollView_},
        {"Recent", "recent outlines", &recentsView_, &recentsScrollView_},
        {"Drafts", "drafts", &draftsView_, &draftsScrollView_},
    };
    const double width = view.frame().width();
    double y = top;
    for (const Section& section : sections) {
        y -= 20;
        auto title = platform::TextField::labelWithString(platform::localized(QString::fromUtf8(section.title)));
        title->setFont(platform::Font::boldSystemFontOfSize(13));
        title->setFrame(platform::Rect(18, y, 300, 18));
        view.addSubview(title);
        y -= StripHeight;
        auto scroll = std::make_shared<platform::ScrollView>(platform::Rect(0, y, width, StripHeight));
        scroll->setHasHorizontalScroller(true);
        scroll->setAutohidesScrollers(true);
        scroll->setDrawsBackground(false);
        auto strip = std::make_shared<KQDocumentDrawerContentView>(platform::Rect(0, 0, width, StripHeight));
        strip->setContentDescriptionName(platform::localized(QString::fromUtf8(section.description)));
        scroll->setDocumentView(strip);
        view.addSubview(scroll);
        // The strip is made in code, so no nib loading sends this call; it is made by hand once
        // the strip sits in its scroll view.
        strip->awakeFromNib();
        *section.strip = strip;
        *section.scroll = scroll;
        y -= 10;
    }
    return y;
}

// The delegates are set here and not in the constructor because a shared pointer to this object
// cannot be had while it is being constructed. A subclass that lays out its own view must have
// made searchField_ by now.
void KQDocumentDrawerViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    auto self = sharedAs<KQDocumentDrawerViewController>();
    searchField_->setDelegate(self);
    searchField_->setSearchDelegate(self);
}

void KQDocumentDrawerViewController::reloadContent()
{
    // Asking for the view makes sure it is loaded, and with it the strips; without them
    // finishedLoadingContent would find no destination and drop the tiles.
    view();
    tearDownContent();
    // Weak, so a thread that starts after the controller has gone does nothing. Once locked, the
    // controller stays alive until loadContent returns.
    std::weak_ptr<KQDocumentDrawerViewController> weak = sharedAs<KQDocumentDrawerViewController>();
    platform::detachNewThread([weak] {
        if (auto self = weak.lock())
            self->loadContent();
    });
}

void KQDocumentDrawerViewController::loadContent()
{
    auto self = sharedAs<KQDocumentDrawerViewController>();
    auto access = KQDocumentDrawerDataAccessController::sharedController();
    using Builder = Tiles (KQDocumentDrawerDataAccessController::*)(
        const std::shared_ptr<KQDocumentDrawerDisplayRequestHandler>&);
    // Pairs each slot with the method that builds its list. They run in this order, so the first
    // strip can fill while the later lists are still being built.
    const std::pair<Slot*, Builder> lists[] = {
        {&createNewItems_, &KQDocumentDrawerDataAccessController::templateItemsUsingRequestHandler},
        {&recentsItems_, &KQDocumentDrawerDataAccessController::recentsItemsUsingRequestHandler},
        {&draftsItems_, &KQDocumentDrawerDataAccessController::draftsItemsUsingRequestHandler},
    };
    for (const auto& [slot, build] : lists) {
        // The slot and the queued block share this one vector, and its address serves as the
        // ticket that later finds the strip.
        auto list = std::make_shared<const Tiles>(((*access).*build)(self));
        // Held to the end of the pass, so the list is in its slot before the main thread can look
        // for it. The block takes the same lock and therefore must not run inside the async call.
        std::lock_guard lock(slot->lock);
        slot->held = list;
        platform::DispatchQueue::main().async([self, list] { self->finishedLoadingContent(list); });
    }
}

void KQDocumentDrawerViewController::finishedLoadingContent(const TileList& list)
{
    Slot* slot = nullptr;
    std::shared_ptr<KQDocumentDrawerContentView> strip;
    const std::pair<Slot*, std::shared_ptr<KQDocumentDrawerContentView>> candidates[] = {
        {&createNewItems_, createView_}, {&recentsItems_, recentsView_}, {&draftsItems_, draftsView_}};
    for (const auto& [candidate, view] : candidates) {
        std::lock_guard lock(candidate->lock);
        // Compares pointers, not contents, so two empty lists are still told apart. A list that a
        // newer load has replaced in its slot matches nothing and is dropped.
        if (candidate->held == list) {
            slot = candidate;
            strip = view;
            break;
        }
    }
    if (!slot || !strip) {
        platform::log(QStringLiteral("No destination view defined for items"));
        return;
    }
    // No lock is held while tiles are added, so a slow strip does not hold up the background
    // thread.
    for (const auto& tile : *list)
        strip->addDocumentItem(tile);
    // Checked again because a newer list may have arrived while the tiles were being added;
    // clearing it blindly would leave that list without a destination. Otherwise the slot gives up
    // its share of the tiles.
    std::lock_guard lock(slot->lock);
    if (slot->held == list)
        slot->held = std::make_shared<const Tiles>();
}

// Can be called before the view is loaded, hence the null tests. The slots are left alone.
void KQDocumentDrawerViewController::tearDownContent()
{
    for (const auto& strip : {createView_, recentsView_, draftsView_}) {
        if (strip)
            strip->removeAllItems();
    }
    if (searchField_)
        searchField_->setStringValue(QStringLiteral(""));
}

void KQDocumentDrawerViewController::requestItemViewController(KQDocumentDrawerItemViewController* item)
{
    // A tile that could not be opened leaves the home window where it is,
    // its error told, so the user can choose another.
    if (!KQDocumentDrawerDataAccessController::sharedController()->openItem(item))
        return;
    // With no parent window, set or still alive, the document opens and the strips stay as they
    // are.
    if (auto window = parentWindow()) {
        window->close();
        // May release the tile that item points to, so item must not be used after this. The home
        // window fills the strips again on its next showing.
        tearDownContent();
    }
}

// Any change rebuilds all three lists, so which tile changed does not matter; the search text is
// cleared along the way.
void KQDocumentDrawerViewController::itemDidChange(KQDocumentDrawerItemViewController*)
{
    reloadContent();
}

void KQDocumentDrawerViewController::controlTextDidChange(platform::Control* sender)
{
    if (!searchField_ || sender != searchField_.get())
        return;
    const QString text = searchField_->stringValue();
    // Empty text filters nothing here; bringing the hidden tiles back is left to
    // searchFieldDidEndSearching.
    if (text.isEmpty())
        return;
    for (const auto& strip : {createView_, recentsView_, draftsView_})
        strip->onlyShowItemsForSearchString(text);
}

void KQDocumentDrawerViewController::searchFieldDidEndSearching(platform::SearchField*)
{
    for (const auto& strip : {createView_, recentsView_, draftsView_})
        strip->showAllItems();
}
