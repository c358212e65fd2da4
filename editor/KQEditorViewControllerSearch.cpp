/*
 * Builds the search bar on first use and connects its controls to the search controller, which is
 * also created on demand. Each accessor builds the bar before returning its part, so callers can
 * ask for the parts in any order. toggleSearch shows the bar and focuses the field, or clears the
 * search and removes the bar. The field and the buttons send their actions to the editor, which
 * passes the text or the step on to the controller.
 */
#include "editor/KQAccessoryBarsService.h"
#include "editor/KQEditorViewController.h"
#include "editor/KQSearchController.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/SearchField.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/Window.h"

// The search bar at the top of the editor: a field, the result label and
// buttons for the previous and the next result, and a done button. The
// search itself and its results live in the search controller.

namespace {

// The field and the buttons are 22 high and start at 5, which leaves 5 on the other side as well.
constexpr double SearchBarHeight = 32;

std::shared_ptr<platform::Button> barButton(const QString& title, platform::Rect frame,
                                            const std::shared_ptr<platform::Responder>& target, const char* action)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(QString::fromLatin1(action));
    // The flexible left margin keeps the button at its distance from the right edge when the bar
    // is resized.
    button->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    return button;
}

}  // namespace

std::shared_ptr<KQSearchController> KQEditorViewController::searchController()
{
    if (!searchController_) {
        searchController_ = std::make_shared<KQSearchController>();
        searchController_->setEditor(self());
    }
    return searchController_;
}

void KQEditorViewController::makeSearchBar()
{
    // Every accessor comes through here, so a second call must leave the existing bar and its
    // contents alone.
    if (searchView_)
        return;
    const auto area = accessoryAreaView();
    // Without an accessory area the bar is laid out at 600 wide, and the autoresizing masks adapt
    // it later.
    const double width = area ? area->frame().size.width : 600;
    const platform::Rect frame(0, 0, width, SearchBarHeight);
    // The bars dock only views of their own kind.
    if (const auto bars = accessoryViewsController())
        searchView_ = bars->makeAccessoryView(frame, KQAccessoryBarsService::UntilRemoved);
    // Reached when there is no bars service or it returned no view; a plain view then holds the
    // controls.
    if (!searchView_)
        searchView_ = std::make_shared<platform::View>(frame);
    searchView_->setAutoresizingMask(platform::AutoresizingMask::WidthSizable);
    searchField_ = std::make_shared<platform::SearchField>(platform::Rect(8, 5, 220, 22));
    searchField_->setPlaceholderString(platform::localized("Search"));
    searchField_->setSendsWholeSearchString(true);
    searchField_->setTarget(self());
    searchField_->setAction(QStringLiteral("searchTextFromSearchField:"));
    // The label fills the gap between field and buttons. At a width of 600 it is 600 - 236 - 150 =
    // 214 wide and ends at 450, 8 short of the first button at 458.
    searchResultsLabel_ = std::make_shared<platform::TextField>(platform::Rect(236, 8, width - 236 - 150, 16));
    searchResultsLabel_->setEditable(false);
    searchResultsLabel_->setSelectable(false);
    searchResultsLabel_->setBordered(false);
    searchResultsLabel_->setBezeled(false);
    searchResultsLabel_->setDrawsBackground(false);
    searchResultsLabel_->setAutoresizingMask(platform::AutoresizingMask::WidthSizable);
    searchPreviousResultButton_ = barButton(QStringLiteral("<"), platform::Rect(width - 142, 5, 28, 22), self(),
                                            "pushPreviousSearchResult:");
    searchNextResultButton_ =
        barButton(QStringLiteral(">"), platform::Rect(width - 112, 5, 28, 22), self(), "pushNextSearchResult:");
    // No member keeps this button; the bar owns it as a subview once it is added below.
    auto done = barButton(platform::localized("Done"), platform::Rect(width - 76, 5, 68, 22), self(), "pushSearchDone:");
    for (const std::shared_ptr<platform::View>& view :
         {std::shared_ptr<platform::View>(searchField_), std::shared_ptr<platform::View>(searchResultsLabel_),
          std::shared_ptr<platform::View>(searchPreviousResultButton_),
          std::shared_ptr<platform::View>(searchNextResultButton_), std::shared_ptr<platform::View>(done)})
        searchView_->addSubview(view);
    // Nothing to step through before the first search.
    for (const auto& button : {searchPreviousResultButton_, searchNextResultButton_}) {
        button->setHidden(true);
        button->setEnabled(false);
    }
    searchResultsLabel_->setHidden(true);
}

std::shared_ptr<platform::View> KQEditorViewController::searchView()
{
    makeSearchBar();
    return searchView_;
}

std::shared_ptr<platform::SearchField> KQEditorViewController::searchField()
{
    makeSearchBar();
    return searchField_;
}

std::shared_ptr<platform::TextField> KQEditorViewController::searchResultsLabel()
{
    makeSearchBar();
    return searchResultsLabel_;
}

std::shared_ptr<platform::Button> KQEditorViewController::searchPreviousResultButton()
{
    makeSearchBar();
    return searchPreviousResultButton_;
}

std::shared_ptr<platform::Button> KQEditorViewController::searchNextResultButton()
{
    makeSearchBar();
    return searchNextResultButton_;
}

void KQEditorViewController::toggleSearch()
{
    const auto bar = searchView();
    if (topBarVisible(bar)) {
        // Searching for the empty string before the bar goes lets the controller drop the last
        // search text. The members can be used directly here because searchView has just built the
        // bar.
        searchField_->setStringValue(QString());
        searchTextFromSearchField(searchField_);
        removeTopBar(bar);
        return;
    }
    addTopBar(bar, false);
    searchField_->setDelegate(self());
    searchField_->setSearchDelegate(self());
    // The field must already be in the window to take the focus, so this follows addTopBar.
    if (const auto window = docWindow())
        window->makeFirstResponder(searchField_);
}

void KQEditorViewController::searchTextFromSearchField(const platform::ObjectPtr&)
{
    // The text is read from the field itself, so the sender passed in does not matter.
    searchController()->searchForString(searchField()->stringValue());
}

void KQEditorViewController::pushSearchDone(const platform::ObjectPtr&)
{
    // The button sits in the bar, so a click on it finds the bar visible and the toggle closes it.
    toggleSearch();
}

void KQEditorViewController::pushNextSearchResult(const platform::ObjectPtr&)
{
    searchController()->highlightNextResult();
}

void KQEditorViewController::pushPreviousSearchResult(const platform::ObjectPtr&)
{
    searchController()->highlightPreviousResult();
}
