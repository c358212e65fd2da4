/*
 * Builds the preferences window in code, under the name its controller loads it by. The registered
 * builder creates the window, a tab view and a strip of buttons, then walks the Tabs table, making
 * a toolbar item, a button and a filled container for each tab. Column stacks the controls of one
 * container and settles their final positions when it is destroyed. Controls reach the controller
 * as named outlets, and those made through Column::connect also share one action.
 */
#include "shell/KQPreferencesInterfaceFile.h"

#include "editor/KQThemePreviewOutlineItem.h"
#include "foundation/ui/KQThemePreviewView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ColorWell.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/TabView.h"
#include "platform/ui/controls/TabViewItem.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/Toolbar.h"
#include "platform/ui/controls/ToolbarItem.h"
#include "platform/ui/controls/VisualEffectView.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "shell/KQPreferencesWindowController.h"

#include <algorithm>

namespace {

using platform::Rect;

constexpr double WindowWidth = 520;
constexpr double ToolbarHeight = 54;
constexpr double TabHeight = 640;
constexpr double Margin = 20;
constexpr double RowHeight = 18;
constexpr double RowGap = 8;

// Places a tab's controls from the top down and then moves the whole
// column so that its lowest control sits a margin above the tab's bottom.
class Column {
public:
    // The column starts at y = 0 and grows into negative coordinates, so no total height has to be
    // known beforehand; the destructor brings everything back into the container.
    Column(platform::InterfaceFile& file, const std::shared_ptr<platform::View>& container,
           const std::shared_ptr<KQPreferencesWindowController>& owner)
        : file_(file), container_(container), owner_(owner)
    {
    }
    // Frames are final only after this has run. Two checkboxes of height 18 are first placed at
    // -18 and -44; the lowest is -44, so both move up by 20 + 44 = 64 and end at 46 and 20.
    ~Column()
    {
        double lowest = 0;
        for (const auto& view : placed_)
            lowest = std::min(lowest, view->frame().origin.y);
        for (const auto& view : placed_) {
            Rect frame = view->frame();
            frame.origin.y += Margin - lowest;
            view->setFrame(frame);
        }
    }

    // Puts the view at x, below the last row (or beside it when sameRow).
    void place(const std::shared_ptr<platform::View>& view, double x, double width, double height,
               bool sameRow = false, double gap = RowGap)
    {
        // A new row hangs below the lowest point reached so far, and the first row takes no gap.
        // With sameRow the previous rowTop_ is kept, so the tops line up; height and gap settings
        // of that row stay as its first view set them.
        if (!sameRow) {
            rowTop_ = cursor_ - (placed_.empty() ? 0 : gap);
            cursor_ = rowTop_ - height;
        }
        view->setFrame(Rect(x, rowTop_ - height, width, height));
        // The tallest view of a row decides where the next one starts: a 17 high label beside a 24
        // high popup leaves the cursor 24 below the row's top.
        cursor_ = std::min(cursor_, rowTop_ - height);
        container_->addSubview(view);
        placed_.push_back(view);
    }

    // The indent is taken off the width as well, so the right edge stays at the margin: 480 wide
    // without an indent, 468 with one of 12.
    std::shared_ptr<platform::Button> checkbox(const QString& outlet, const QString& title, double indent = 0)
    {
        auto box = file_.make<platform::Button>();
        box->setButtonType(platform::ButtonType::Switch);
        box->setTitle(title);
        connect(box, outlet);
        place(box, Margin + indent, WindowWidth - 2 * Margin - indent, RowHeight);
        return box;
    }

    std::shared_ptr<platform::TextField> label(const QString& text, double gap = RowGap, const QString& outlet = {})
    {
        auto field = platform::TextField::labelWithString(text);
        // Labels do not come from file_.make, so they are added to the interface file by hand.
        file_.add(field);
        // Only a label with an outlet name is made known to the owner; labels never get an action.
        if (!outlet.isEmpty())
            owner_->setOutlet(outlet, field);
        place(field, Margin, WindowWidth - 2 * Margin, 17, false, gap);
        return field;
    }

    // Connects a mapped control: its outlet and the shared action.
    void connect(const std::shared_ptr<platform::Control>& control, const QString& outlet)
    {
        // The action is the same for every control connected here, so the outlet name is what
        // tells them apart. Names are passed on as written and must agree with the ones the owner
        // uses.
        owner_->setOutlet(outlet, control);
        control->setTarget(owner_);
        control->setAction(QStringLiteral("pushControl:"));
    }

    platform::InterfaceFile& file() { return file_; }

private:
    // A reference, so the interface file has to outlive the column.
    platform::InterfaceFile& file_;
    std::shared_ptr<platform::View> container_;
    std::shared_ptr<KQPreferencesWindowController> owner_;
    std::vector<std::shared_ptr<platform::View>> placed_;
    // Lowest y used so far, where the next row begins after its gap.
    double cursor_ = 0;
    // Top of the current row, shared by the views placed beside each other.
    double rowTop_ = 0;
};

void buildBehaviour(Column& tab)
{
    tab.label(QStringLiteral("General"), RowGap, QStringLiteral("generalLabel"));
    tab.checkbox(QStringLiteral("globalShortcutEnabledCheckbox"),
                 QStringLiteral("Open the quick access with Ctrl+Alt+O"), 12);
    tab.checkbox(QStringLiteral("menubarItemEnabledCheckbox"), QStringLiteral("Show an icon in the system tray"), 12);
    tab.checkbox(QStringLiteral("fullscreenClockEnabledCheckbox"), QStringLiteral("Show a clock in full screen"), 12);
    tab.label(QStringLiteral("When creating an outline:"), 16, QStringLiteral("whenCreatingOutlineLabel"));
    tab.checkbox(QStringLiteral("showTitlePlaceholderEnabledCheckbox"), QStringLiteral("Show the title placeholder"), 12);
    tab.checkbox(QStringLiteral("showCheckboxesEnabledCheckbox"), QStringLiteral("Show checkboxes"), 12);
    tab.checkbox(QStringLiteral("windowTranslucentWhenFloatingEnabledCheckbox"),
                 QStringLiteral("Make floating windows translucent"), 12);
    tab.checkbox(QStringLiteral("openFoldedEnabledCheckbox"), QStringLiteral("Open outlines folded"), 12);
    tab.checkbox(QStringLiteral("unfoldHoistedEnabledCheckbox"), QStringLiteral("Unfold an item group when hoisting it"),
                 12);
    tab.label(QStringLiteral("Place new windows:"), 16);
    // The rows follow the window modes: cascade, enlarged, docked left, docked right.
    auto matrix = tab.file().make<platform::Matrix>(Rect(), 4, 1);
    const QStringList modes = {QStringLiteral("Cascaded"), QStringLiteral("Enlarged in the centre"),
                               QStringLiteral("Docked at the left"), QStringLiteral("Docked at the right")};
    for (long row = 0; row < 4; ++row) {
        auto cell = matrix->cellAtRow_column(row, 0);
        cell->setButtonType(platform::ButtonType::Radio);
        cell->setTitle(modes[row]);
        // The tag carries the window mode, so the order of the titles above is part of its meaning
        // and not just of the layout.
        cell->setTag(row);
    }
    matrix->setCellSize(platform::Size(240, RowHeight));
    matrix->setIntercellSpacing(platform::Size(1, 4));
    tab.connect(matrix, QStringLiteral("initialWindowConfigMatrix"));
    // The height matches the cell settings: four rows of 18 and three gaps of 4 make 84.
    tab.place(matrix, Margin + 12, 240, 4 * RowHeight + 3 * 4);
}

void buildEditing(Column& tab)
{
    tab.checkbox(QStringLiteral("highContrastNotesCheckbox"), QStringLiteral("High-contrast notes"));
    tab.checkbox(QStringLiteral("trimWhitespaceEnabledCheckbox"), QStringLiteral("Trim white space around items"));
    tab.checkbox(QStringLiteral("splitPastedTextEnabledCheckbox"), QStringLiteral("Split pasted text into items"));
    tab.checkbox(QStringLiteral("checkSpellingEnabledCheckbox"), QStringLiteral("Check spelling while typing"));
    tab.checkbox(QStringLiteral("clickableLinksEnabledCheckbox"), QStringLiteral("Make links clickable"));

    auto hideLabel = platform::TextField::labelWithString(QStringLiteral("Hide item indicators:"));
    tab.file().add(hideLabel);
    tab.place(hideLabel, Margin, 170, 17, false, 16);
    auto popup = tab.file().make<platform::PopUpButton>();
    for (long level = 0; level <= 9; ++level) {
        popup->addItemWithTitle(QStringLiteral("From Level %1").arg(level));
        // The tag equals the level, so the choice can be read without parsing the title.
        popup->lastItem()->setTag(level);
    }
    popup->addItemWithTitle(QStringLiteral("Never"));
    // The tag for Never lies far above the offered levels 0 to 9, so it cannot be mistaken for one
    // of them.
    popup->lastItem()->setTag(10000);
    tab.connect(popup, QStringLiteral("defaultHideInidcatorsConditionPopupButton"));
    // Placed beside the label just before it; another view placed in between on a new row would
    // take the popup along.
    tab.place(popup, Margin + 180, 160, 24, true);

    auto zoomLabel = platform::TextField::labelWithString(QStringLiteral("Default zoom:"));
    tab.file().add(zoomLabel);
    tab.place(zoomLabel, Margin, 170, 17, false, 14);
    auto slider = tab.file().make<platform::Slider>();
    slider->setMinValue(50);
    slider->setMaxValue(200);
    // Seven marks split the range of 150 into six steps of 25, so 100 falls on the third mark.
    slider->setNumberOfTickMarks(7);
    tab.connect(slider, QStringLiteral("defaultZoomSlider"));
    tab.place(slider, Margin + 180, 200, 24, true);
}

void buildStatistics(Column& tab)
{
    tab.label(QStringLiteral("Statistics shown in new outlines:"));
    const QStringList outlets = {QStringLiteral("statisticsItemsButton"),      QStringLiteral("statisticsLayersButton"),
                                 QStringLiteral("statisticsCharactersButton"), QStringLiteral("statisticsWordsButton"),
                                 QStringLiteral("statisticsCheckedButton"),    QStringLiteral("statisticsTimeButton")};
    for (int i = 0; i < outlets.size(); ++i) {
        auto button = tab.file().make<platform::Button>();
        button->setBordered(false);
        // The empty title and the image-only position leave the picture as the button's whole
        // content; no image is set here.
        button->setTitle(QString());
        button->setImagePosition(platform::CellImagePosition::ImageOnly);
        button->setButtonType(platform::ButtonType::MomentaryChange);
        tab.connect(button, outlets[i]);
        // Only the first button opens a row. The others follow at a pitch of 48, which leaves 8
        // between buttons 40 wide: x runs from 32 to 272.
        tab.place(button, Margin + 12 + i * 48, 40, 40, i > 0);
    }
    tab.checkbox(QStringLiteral("autoEnableCheckedStatCheckbox"),
                 QStringLiteral("Show the checked statistic when checkboxes are turned on"));
}

void buildCategories(Column& tab, const std::shared_ptr<KQPreferencesWindowController>& owner)
{
    auto schemeLabel = platform::TextField::labelWithString(QStringLiteral("Colour scheme of new outlines:"));
    tab.file().add(schemeLabel);
    tab.place(schemeLabel, Margin, 210, 17);
    auto popup = tab.file().make<platform::PopUpButton>();
    tab.connect(popup, QStringLiteral("defaultColorschemePopupButton"));
    tab.place(popup, Margin + 220, 200, 24, true);
    for (int i = 0; i < 10; ++i) {
        auto well = tab.file().make<platform::ColorWell>();
        // The wells only display a colour. Being disabled and given an outlet without an action,
        // they do not report to the owner.
        well->setEnabled(false);
        owner->setOutlet(QStringLiteral("category%1ColorWell").arg(i), well);
        // Ten wells make two rows of five. Well 7 has column 7 % 5 = 2, so x = 32 + 104 = 136 in
        // the second row. The gap counts only for wells 0 and 5, which open the rows: 14 below the
        // popup, then 6 between the rows.
        tab.place(well, Margin + 12 + (i % 5) * 52, 44, 24, i % 5 != 0, i == 0 ? 14 : 6);
    }
    tab.checkbox(QStringLiteral("showCategoryNameLabelsCheckbox"), QStringLiteral("Show category names beside items"));
}

void buildExports(Column& tab)
{
    tab.checkbox(QStringLiteral("updateExportedPDFCheckbox"), QStringLiteral("Update exported PDF files on saving"));
    tab.checkbox(QStringLiteral("updateExportedOPMLCheckbox"), QStringLiteral("Update exported OPML files on saving"));
}

void buildThemes(Column& tab, const std::shared_ptr<KQPreferencesWindowController>& owner)
{
    // Two equal columns with a margin at both sides and one between: (520 - 60) / 2 = 230. The
    // right column starts at 270 and ends at 500.
    const double half = (WindowWidth - 3 * Margin) / 2;
    auto lightLabel = platform::TextField::labelWithString(QStringLiteral("Light appearance:"));
    auto darkLabel = platform::TextField::labelWithString(QStringLiteral("Dark appearance:"));
    tab.file().add(lightLabel);
    tab.file().add(darkLabel);
    tab.place(lightLabel, Margin, half, 17);
    // Left and right are placed in pairs, because sameRow refers to the row opened last.
    tab.place(darkLabel, 2 * Margin + half, half, 17, true);
    auto light = tab.file().make<platform::PopUpButton>();
    auto dark = tab.file().make<platform::PopUpButton>();
    tab.connect(light, QStringLiteral("defaultThemeLightPopupButton"));
    tab.connect(dark, QStringLiteral("defaultThemeDarkPopupButton"));
    tab.place(light, Margin, half, 24);
    tab.place(dark, 2 * Margin + half, half, 24, true);
    // The previews show real outline items, as the editor draws them.
    KQThemePreviewOutlineItem::install();
    auto lightPreview = KQThemePreviewView::make(Rect(0, 0, half, 120), true);
    auto darkPreview = KQThemePreviewView::make(Rect(0, 0, half, 120), true);
    tab.file().add(lightPreview);
    tab.file().add(darkPreview);
    // The previews are outlets only; unlike the popups above they get no target or action.
    owner->setOutlet(QStringLiteral("themePreviewLight"), lightPreview);
    owner->setOutlet(QStringLiteral("themePreviewDark"), darkPreview);
    tab.place(lightPreview, Margin, half, 120, false, 12);
    tab.place(darkPreview, 2 * Margin + half, half, 120, true);
}

// What differs between tabs apart from their controls. The identifier is used for both the toolbar
// item and the tab view item, and the action for both the toolbar item and the strip button. The
// last three are outlet names.
struct TabSpec {
    const char* identifier;
    const char* label;
    const char* action;
    const char* toolbarOutlet;
    const char* viewOutlet;
    const char* tabOutlet;
};

// The position of an entry is its index in the builder: it picks the case of the switch, the
// button's place and its tag. Moving or inserting an entry means changing the switch as well,
// whose default builds the themes tab.
const TabSpec Tabs[] = {
    {"behaviour", "Behaviour", "pushBehaviour:", "behaviourToolbarItem", "behaviourView", "behaviourTab"},
    {"editing", "Editing", "pushEditing:", "editingToolbarItem", "editingView", "editingTab"},
    {"statistics", "Statistics", "pushStatistics:", "statisticsToolbarItem", "statisticsView", "statisticsTab"},
    {"categories", "Categories", "pushCategories:", "categroiesToolbarItem", "categoriesView", "categoriesTab"},
    {"exports", "Exports", "pushExports:", "exportsToolbarItem", "exportView", "exportsTab"},
    {"themes", "Themes", "pushThemes:", "themesToolbarItem", "themesView", "themesTab"},
};

}  // namespace

// Only registers the builder; the window is created when an interface file of that name is loaded,
// so this has to be called before then.
void KQPreferencesInterfaceFile::registerPreferencesWindow()
{
    platform::InterfaceFile::registerBuilder(KQPreferencesWindowController::NibName, [](platform::InterfaceFile& file) {
        // With an owner of another type, or none, the builder stops before making anything.
        auto owner = file.ownerAs<KQPreferencesWindowController>();
        if (!owner)
            return;
        using namespace platform::WindowStyleMask;
        auto window = file.make<platform::Window>(Rect(200, 300, WindowWidth, 400), Titled | Closable);
        window->setTitle(QStringLiteral("Preferences"));
        // Closing only hides the window, so the controller can show the same one again.
        window->setReleasedWhenClosed(false);
        owner->setWindow(window);
        auto content = window->contentView();

        auto tabView = file.make<platform::TabView>(Rect(0, 0, WindowWidth, TabHeight));
        owner->setOutlet(QStringLiteral("tabView"), tabView);
        // Added before the strip, so that the strip lies on top where the two overlap.
        content->addSubview(tabView);

        // The toolbar's items, shown on the desktop as a strip of buttons
        // along the top of the content.
        auto toolbar = std::make_shared<platform::Toolbar>(QStringLiteral("KQPreferencesToolbar"));
        owner->setToolbar(toolbar);
        auto strip = file.make<platform::VisualEffectView>(
            Rect(0, content->frame().height() - ToolbarHeight, WindowWidth, ToolbarHeight));
        strip->setMaterial(platform::VisualEffectMaterial::Titlebar);
        // The flexible margin is the one below, so the strip keeps its height and stays at the top
        // when the content's height changes, and it widens with the content.
        strip->setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::MinYMargin);
        owner->setOutlet(QStringLiteral("toolbarView"), strip);
        content->addSubview(strip);

        QStringList selectable;
        int index = 0;
        for (const TabSpec& spec : Tabs) {
            auto item = std::make_shared<platform::ToolbarItem>(QString::fromLatin1(spec.identifier));
            item->setLabel(QString::fromLatin1(spec.label));
            item->setTarget(owner);
            item->setAction(QString::fromLatin1(spec.action));
            toolbar->addItem(item);
            // Collected so that every item can be shown as the selected one; the list is handed
            // over after the loop.
            selectable << item->itemIdentifier();
            owner->setOutlet(QString::fromLatin1(spec.toolbarOutlet), item);

            // The pitch of 80 leaves 4 between buttons, and the sixth ends at 420 + 76 = 496,
            // inside the width of 520. The y of 13 centres a height of 28 in the strip's 54.
            auto button = file.make<platform::Button>(Rect(Margin + index * 80, 13, 76, 28));
            button->setTitle(item->label());
            // This type keeps its on or off state after a click, so a button can stay pressed for
            // the current tab.
            button->setButtonType(platform::ButtonType::PushOnPushOff);
            button->setBezelStyle(platform::BezelStyle::Recessed);
            button->setTarget(owner);
            button->setAction(item->action());
            button->setTag(index);
            strip->addSubview(button);

            auto container = file.make<platform::VisualEffectView>(Rect(0, 0, WindowWidth, TabHeight));
            owner->setOutlet(QString::fromLatin1(spec.viewOutlet), container);
            {
                // The column has a block of its own because its destructor does the final
                // positioning; the container is thus fully laid out before it becomes a tab's
                // view.
                Column column(file, container, owner);
                switch (index) {
                case 0: buildBehaviour(column); break;
                case 1: buildEditing(column); break;
                case 2: buildStatistics(column); break;
                case 3: buildCategories(column, owner); break;
                case 4: buildExports(column); break;
                default: buildThemes(column, owner); break;
                }
            }
            auto tab = std::make_shared<platform::TabViewItem>(QString::fromLatin1(spec.identifier));
            tab->setLabel(item->label());
            tab->setView(container);
            owner->setOutlet(QString::fromLatin1(spec.tabOutlet), tab);
            tabView->addTabViewItem(tab);
            // Tab items are not created through file.make either, so they are added explicitly.
            file.add(tab);
            ++index;
        }
        toolbar->setSelectableItemIdentifiers(selectable);
        // Set last, so that adding the tabs cannot call the owner as delegate while its outlets
        // are still being filled in.
        tabView->setDelegate(owner);
    });
}
