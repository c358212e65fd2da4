/*
 * Builds the product window and its step views in code and registers that work under the
 * controller's interface file name. When the file is loaded, the builder makes the window, hands
 * it to the owner and runs one function per step. A Step supplies an opaque box and helpers that
 * create controls, place them and wire them to the controller by action name. The boxes go into
 * the controller's strong views and the controls into its weak outlets. No step is put into the
 * window here: the controller adds each one when its turn comes. Heights count upwards from the
 * bottom edge.
 */
#include "shell/KQProductWindowInterfaceFile.h"

#include "platform/ui/controls/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Matrix.h"
#include "platform/ui/controls/PopUpButton.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/drawing/QtPainter.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/Window.h"
#include "shell/KQOutlineStylePreviewView.h"
#include "shell/KQProductWindowController.h"

namespace {

using platform::Rect;
using C = KQProductWindowInterfaceFile;

// The inset at the left and right of a step. Text across the full width is therefore the step's
// width less 64.
constexpr double Margin = 32;

// Created on first use, so it depends on no other static object being ready. The colour parts go
// in as fractions of 1, hence the division by 255.
const platform::Color& accent()
{
    static const platform::Color blue = platform::Color::colorWithSRGBRed(0, 122.0 / 255.0, 1.0, 1.0);
    return blue;
}

// Makes the views of one step and connects them to the controller.
class Step {
public:
    // A Step lives only while the builder runs: it keeps a reference to the file, so it must not
    // be stored. Copies share the same box, which is why the build functions can take a Step by
    // value.
    Step(platform::InterfaceFile& file, const std::shared_ptr<KQProductWindowController>& owner,
         Rect frame = Rect(0, 0, C::Width, C::Height))
        : file_(file), owner_(owner)
    {
        // Opaque, so a step sliding in covers the one it replaces.
        auto box = file.make<platform::Box>(frame);
        // Only a custom box draws the fill colour set below; with another type the step would not
        // be opaque.
        box->setBoxType(platform::BoxType::Custom);
        box->setBorderType(platform::BoxBorderType::NoBorder);
        box->setFillColor(platform::Color::windowBackgroundColor());
        view_ = box;
    }
    const std::shared_ptr<platform::View>& view() const { return view_; }
    platform::InterfaceFile& file() { return file_; }

    std::shared_ptr<platform::TextField> label(const QString& text, Rect frame, double size = 13, bool bold = false)
    {
        auto field = platform::TextField::wrappingLabelWithString(text);
        // The field comes from its own factory and not from file_.make, so it has to be added to
        // the file separately. The style preview and the e-mail field are handled the same way.
        file_.add(field);
        field->setFont(bold ? platform::Font::boldSystemFontOfSize(size) : platform::Font::systemFontOfSize(size));
        field->setFrame(frame);
        view_->addSubview(field);
        return field;
    }
    std::shared_ptr<platform::TextField> heading(const QString& text)
    {
        // The heading is 34 high and starts 80 below the top edge, which leaves 46 free above it.
        return label(text, Rect(Margin, C::Height - 80, C::Width - 2 * Margin, 34), 24, true);
    }
    // The step's heading and a paragraph below it, whose lowest line sits at y.
    void intro(const QString& title, const QString& text, double y, double height)
    {
        heading(title);
        // The paragraph reaches from y up to y + height, so that sum has to stay below the
        // heading: 200 and 90 end at 290.
        label(text, Rect(Margin, y, C::Width - 2 * Margin, height), 15);
    }
    // The action is required here, while checkbox() accepts null for a box that is only read
    // later.
    std::shared_ptr<platform::Button> button(const QString& title, const char* action, Rect frame)
    {
        auto b = file_.make<platform::Button>(frame);
        b->setTitle(title);
        b->setBezelStyle(platform::BezelStyle::Rounded);
        connect(b, action);
        view_->addSubview(b);
        return b;
    }
    // The step's forward button, bottom right.
    std::shared_ptr<platform::Button> forward(const QString& title, const char* action)
    {
        // Ends exactly at the right margin, 24 above the bottom, so the button doesn't jump from
        // one step to the next.
        auto b = button(title, action, Rect(C::Width - Margin - 140, 24, 140, 32));
        // Return presses the button. Several steps have one with this key, which works because
        // animatedReplaceView disables the controls of the step it replaces.
        b->setKeyEquivalent(QStringLiteral("\r"));
        return b;
    }
    std::shared_ptr<platform::Button> checkbox(const QString& title, const char* action, Rect frame, bool on)
    {
        auto b = file_.make<platform::Button>(frame);
        b->setButtonType(platform::ButtonType::Switch);
        b->setTitle(title);
        b->setState(on ? platform::ControlStateValue::On : platform::ControlStateValue::Off);
        // A box without an action just keeps its state until a handler such as pushUseSettings
        // reads it.
        if (action)
            connect(b, action);
        view_->addSubview(b);
        return b;
    }
    void connect(const std::shared_ptr<platform::Control>& control, const char* action)
    {
        // The name is looked up in the controller's action table, so it must be spelled as it is
        // there, colon included.
        control->setTarget(owner_);
        control->setAction(QString::fromLatin1(action));
    }

private:
    platform::InterfaceFile& file_;
    std::shared_ptr<KQProductWindowController> owner_;
    std::shared_ptr<platform::View> view_;
};

// The application's picture: an outline of three rows on a blue plate.
platform::Image applicationIcon()
{
    return platform::QtPainter::imageByDrawing(platform::Size(128, 128), false, [](platform::Painter& p) {
        p.setFillColor(accent());
        p.fillRoundedRect(Rect(8, 8, 112, 112), 26, 26);
        p.setStrokeColor(platform::Color::whiteColor());
        // Each row is a 10 wide bullet and a line from x + 20 to 98. The middle row starts 18
        // further right, so its line runs from 68 while the others run from 50, which gives the
        // indented look.
        for (const auto& [x, y] : {std::pair{30.0, 86.0}, std::pair{48.0, 64.0}, std::pair{30.0, 42.0}}) {
            p.strokeLine(platform::Point(x, y), platform::Point(x + 10, y), 9);
            p.strokeLine(platform::Point(x + 20, y), platform::Point(98, y), 9);
        }
    }, 2.0);
}

void buildTitle(KQProductWindowController& owner, Step step)
{
    auto& o = owner.outlets();
    owner.views().titleView = step.view();
    // Half of the width left over goes to each side, which centres the picture; the button below
    // is placed the same way.
    auto icon = step.file().make<platform::ImageView>(Rect((C::Width - 128) / 2, 210, 128, 128));
    icon->setImage(applicationIcon());
    icon->setImageScaling(platform::ImageScaling::ProportionallyUpOrDown);
    // The outlet below is weak; as a subview the picture is held by the step.
    step.view()->addSubview(icon);
    o.kqIcon = icon;
    auto tagline = step.label(QStringLiteral("Your thoughts, one line at a time."), Rect(Margin, 150, C::Width - 2 * Margin, 30),
                              20);
    tagline->setAlignment(platform::TextAlignment::Center);
    o.welcomeTagline = tagline;
    o.getStartedButton = step.button(QStringLiteral("Get Started"), "pushGetStarted_title:",
                                     Rect((C::Width - 160) / 2, 80, 160, 36));
}

void buildOutlineStyle(KQProductWindowController& owner, Step step)
{
    auto& o = owner.outlets();
    owner.views().outlineStyleView = step.view();
    step.heading(QStringLiteral("Choose your outline style"));
    auto preview = KQOutlineStylePreviewView::make(Rect(Margin, 96, 300, 200));
    step.file().add(preview);
    step.view()->addSubview(preview);
    o.outlineStylePreview = preview;

    // The controls start as the sample does: no title, indicators up to
    // level 1 (hidden from level 2), no checkboxes.
    const double x = Margin + 300 + 28;
    // The column starts at 32 + 300 + 28 = 360, right of the preview, and is the step's width less
    // 392, so it ends at the right margin.
    const double w = C::Width - x - Margin;
    o.styleTitleCheckbox = step.checkbox(QStringLiteral("Title"), "pushTitleCheckbox:", Rect(x, 272, w, 18), false);
    o.styleIndicatorsCheckbox =
        step.checkbox(QStringLiteral("Level indicators"), "pushIndicatorsCheckbox:", Rect(x, 244, w, 18), true);
    // Indented by 18 under its checkbox and narrower by as much, so that the right edges line up.
    auto popup = step.file().make<platform::PopUpButton>(Rect(x + 18, 212, w - 18, 26));
    // No "level 0" item: stored, it would hide every indicator, while the
    // sample would show them all.
    for (long level = 1; level <= 9; ++level) {
        popup->addItemWithTitle(QStringLiteral("Hide from Level %1").arg(level));
        // The tag is what gets stored: the first level without indicators. An item with tag 3
        // leaves them on levels 1 and 2.
        popup->lastItem()->setTag(level);
    }
    popup->addItemWithTitle(QStringLiteral("Never Hide"));
    // Far above the levels offered, so no level in the list reaches it. It can't be 0, since a
    // stored 0 hides every indicator.
    popup->lastItem()->setTag(10000);
    // Needs the items above to exist. Tag 2 matches the sample, which shows indicators at level 1
    // only.
    popup->selectItemWithTag(2);
    step.connect(popup, "pushIndicatorsPopupButton:");
    step.view()->addSubview(popup);
    o.styleIndicatorLevelPopupButton = popup;
    o.styleCheckboxesCheckbox =
        step.checkbox(QStringLiteral("Checkboxes"), "pushCheckboxesCheckbox:", Rect(x, 180, w, 18), false);
    // Its action does nothing at the click, as the preview has no contrast setting here;
    // pushStartUsing reads the box when the step ends.
    o.styleHighContrastCheckbox = step.checkbox(QStringLiteral("High-contrast notes"), "pushHigherContrastCheckbox:",
                                                Rect(x, 152, w, 18), false);
    step.forward(QStringLiteral("Start Using"), "pushStartUsing:");
}

void buildScreencast(KQProductWindowController& owner, Step step)
{
    owner.views().screencastView = step.view();
    step.intro(QStringLiteral("Getting started"),
               QStringLiteral("Type an item and press Return for the next one. Ctrl-] indents an item, Ctrl-[ "
                              "outdents it, and Ctrl-. folds and unfolds it."),
               200, 90);
    step.button(QStringLiteral("Play"), "pushPlayScreencast:", Rect(Margin, 140, 120, 32));
    step.forward(QStringLiteral("Next"), "pushNext_screencast:");
}

void buildMarker(KQProductWindowController& owner, Step step)
{
    owner.views().markerextensionView = step.view();
    step.intro(QStringLiteral("RO Rodeva"),
               QStringLiteral("Collect links and passages from your browser into an outline."), 230, 60);
    // Two rows of 18 with a gap of 8 between them make the 44 of the frame, so a third row or a
    // larger cell needs a taller frame.
    auto group = step.file().make<platform::Matrix>(Rect(Margin, 150, 300, 44), 2, 1);
    // pushNextMarker opens the web page for row 0, so the install choice has to stay first.
    const QStringList rows = {QStringLiteral("Install RO Rodeva"), QStringLiteral("Not now")};
    for (long row = 0; row < 2; ++row) {
        auto cell = group->cellAtRow_column(row, 0);
        cell->setButtonType(platform::ButtonType::Radio);
        cell->setTitle(rows[int(row)]);
    }
    group->setCellSize(platform::Size(300, 18));
    group->setIntercellSpacing(platform::Size(1, 8));
    // "Not now" is chosen beforehand, so pressing Next straight away opens no page.
    group->selectCellAtRow_column(1, 0);
    step.view()->addSubview(group);
    owner.outlets().markerRadiogroup = group;
    step.forward(QStringLiteral("Next"), "pushNextMarker:");
}

void buildPinboard(KQProductWindowController& owner, Step step)
{
    owner.views().pinboardextensionView = step.view();
    step.intro(QStringLiteral("Pin your outlines"),
               QStringLiteral("Pin the outlines you use most in the home window; they stay at the top, "
                              "one click away."),
               200, 90);
    step.forward(QStringLiteral("Next"), "pushNextPinboard:");
}

void buildSettings(KQProductWindowController& owner, Step step)
{
    auto& o = owner.outlets();
    owner.views().settingsView = step.view();
    step.heading(QStringLiteral("New outlines"));
    const double w = C::Width - 2 * Margin;
    // The off state is only a start: resetGettingStartedSteps sets these three boxes from the
    // stored preferences before a help run shows them. They have no action, since nothing changes
    // until "Use Settings" is pressed.
    o.prefCheckboxTitle = step.checkbox(QStringLiteral("Show the title placeholder"), nullptr, Rect(Margin, 270, w, 18), false);
    o.prefCheckboxCheckboxes = step.checkbox(QStringLiteral("Show checkboxes"), nullptr, Rect(Margin, 242, w, 18), false);
    o.prefCheckboxFoldOnOpen = step.checkbox(QStringLiteral("Open outlines folded"), nullptr, Rect(Margin, 214, w, 18), false);
    auto shortcuts = step.button(QStringLiteral("Keyboard Shortcuts…"), "pushShowShortcuts:", Rect(Margin, 150, 200, 32));
    // This type stays pressed after a click, and pushShowShortcuts sets it back to off.
    shortcuts->setButtonType(platform::ButtonType::PushOnPushOff);
    step.forward(QStringLiteral("Use Settings"), "pushUseSettings:");
}

void buildSubscribe(KQProductWindowController& owner, Step step)
{
    auto& o = owner.outlets();
    owner.views().subscribeView = step.view();
    step.intro(QStringLiteral("Stay in touch"),
               QStringLiteral("Hear about new versions by e-mail, a few times a year."), 250, 40);
    auto field = platform::TextField::textFieldWithString(QString());
    step.file().add(field);
    field->setPlaceholderString(QStringLiteral("name@example.org"));
    field->setFrame(Rect(Margin, 200, 320, 24));
    step.view()->addSubview(field);
    o.subscribeEmailAddressTextField = field;
    // The button begins 12 after the field's end, as 320 + 12 = 332. At 196 with a height of 32
    // its middle is at 212, the same as that of the 24 high field at 200.
    step.button(QStringLiteral("Subscribe"), "pushSubscribe:", Rect(Margin + 332, 196, 120, 32));
    // Starts empty and is filled by pushSubscribe; a new help run empties it again.
    o.subscribeConfirmationLabel = step.label(QString(), Rect(Margin, 160, C::Width - 2 * Margin, 22));
    step.forward(QStringLiteral("Start Using"), "pushStartUsing_Done:");
}

// As large and opaque as a step, so it hides whatever lies below while it is up. It has no
// controls, because the controller's timer takes it away.
void buildNotice(KQProductWindowController& owner, Step step)
{
    owner.views().markerInstalledView = step.view();
    // The label is 40 high, so starting 20 below the middle centres it.
    auto notice = step.label(QStringLiteral("RO Rodeva has been added to your browser."),
                             Rect(Margin, C::Height / 2 - 20, C::Width - 2 * Margin, 40), 20, true);
    notice->setAlignment(platform::TextAlignment::Center);
}

void buildShortcuts(KQProductWindowController& owner, Step step)
{
    owner.views().shortcutsListView = step.view();
    // Measured from the view and not from the usual step size, because this list gets a larger
    // frame. Using the step's constants would leave the rows and the button short of the edges.
    const double width = step.view()->frame().width();
    const double height = step.view()->frame().height();
    step.label(QStringLiteral("Keyboard shortcuts"), Rect(Margin, height - 70, width - 2 * Margin, 34), 24, true);
    const std::pair<const char*, const char*> rows[] = {
        {"Ctrl-N", "New outline"},    {"Ctrl-]", "Indent the item"}, {"Ctrl-[", "Outdent the item"},
        {"Ctrl-.", "Fold or unfold"}, {"Ctrl-F", "Find"},            {"Ctrl-S", "Save"},
        {"Ctrl-P", "Print"},          {"Ctrl-Alt-O", "Quick access"}};
    // Rows go downwards 32 apart, so the eighth sits at height - 110 - 7 * 32 = height - 334.
    // Further rows must stay above the Back button, which reaches up to 56.
    double y = height - 110;
    for (const auto& [keys, meaning] : rows) {
        step.label(QString::fromUtf8(keys), Rect(Margin, y, 220, 20), 14, true);
        // The keys take 220 and the meanings start at 240, which leaves a gap of 20; the second
        // column then fills the rest up to the right margin.
        step.label(QString::fromUtf8(meaning), Rect(Margin + 240, y, width - 2 * Margin - 240, 20), 14);
        y -= 32;
    }
    auto back = step.button(QStringLiteral("Back"), "shortcutsPushBack:", Rect(width - Margin - 140, 24, 140, 32));
    // The escape character, so Esc leads back to the steps.
    back->setKeyEquivalent(QStringLiteral("\x1b"));
}

void buildWhatsNew(KQProductWindowController& owner, Step step)
{
    owner.views().featuresNewinThisVersionView = step.view();
    step.heading(QStringLiteral("New in this version"));
    step.button(QStringLiteral("What's New"), "pushWhatsNew:", Rect(Margin, 100, 150, 32));
    // Placed 12 after the first button, which is 150 wide.
    step.button(QStringLiteral("Rate Kelquor"), "pushRate_newInThisVersion:", Rect(Margin + 162, 100, 150, 32));
    step.forward(QStringLiteral("Begin"), "pushBegin_newInThisVersion:");
}

void buildFeatures(KQProductWindowController& owner, Step step)
{
    owner.views().featuresView = step.view();
    // This is the button showGettingStartedWindow hides through the gettingStartedNextBtn outlet.
    owner.outlets().gettingStartedNextBtn = step.forward(QStringLiteral("Next"), "pushNext_features:");
}

}  // namespace

void KQProductWindowInterfaceFile::registerProductWindow()
{
    // The lambda runs when the interface file is loaded, not now. It captures nothing and takes
    // its owner from the file, so one registration serves every controller.
    platform::InterfaceFile::registerBuilder(KQProductWindowController::NibName, [](platform::InterfaceFile& file) {
        auto owner = file.ownerAs<KQProductWindowController>();
        // An owner of another type has none of the views or outlets to fill, so nothing is built
        // for it.
        if (!owner)
            return;
        using namespace platform::WindowStyleMask;
        auto window = file.make<platform::Window>(Rect(0, 0, Width, Height), Titled | Closable);
        window->setTitle(QStringLiteral("Welcome to Kelquor"));
        // The controller goes on using the window after it is closed: help can show it again, so
        // closing must not release it.
        window->setReleasedWhenClosed(false);
        // Through this the controller hears of the closing and can put the steps back in place of
        // the shortcuts list.
        window->setDelegate(owner);
        // awakeFromNib needs the window's content view and the title view together, so both have
        // to be set by the time the builder returns.
        owner->setWindow(window);

        buildTitle(*owner, Step(file, owner));
        buildOutlineStyle(*owner, Step(file, owner));
        buildScreencast(*owner, Step(file, owner));
        buildMarker(*owner, Step(file, owner));
        buildPinboard(*owner, Step(file, owner));
        buildSettings(*owner, Step(file, owner));
        buildSubscribe(*owner, Step(file, owner));
        buildNotice(*owner, Step(file, owner));
        // The list is larger than the steps both ways, so the window grows
        // about its centre to show it.
        buildShortcuts(*owner, Step(file, owner, Rect(0, 0, Width + 80, Height + 100)));
        buildWhatsNew(*owner, Step(file, owner));
        buildFeatures(*owner, Step(file, owner));
        // A bare box without controls. The Step is gone after this line, but the view it made
        // lives on in the controller.
        owner->views().DoneView = Step(file, owner).view();
    });
}
