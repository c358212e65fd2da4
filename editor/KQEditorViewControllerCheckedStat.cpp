/*
 * Offers to show the number of checked items once checkboxes are visible. A stored yes shows the
 * statistic at once, a stored no does nothing, and no stored answer brings up a sheet. The sheet
 * is built at first need and kept; its buttons send their actions to the editor, and
 * autoEnableCheckedStat tells whether the user ticked the box to remember the answer.
 */
#include "editor/KQEditorViewController.h"
#include "editor/KQQuickStatsService.h"
#include "foundation/KQAppPrefsController.h"

#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/ControlState.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

using platform::Button;
using platform::Rect;

namespace {

const QString AutoenableStatChecked = QStringLiteral("autoenableStatChecked");
const QString CheckedStat = QStringLiteral("checked");

}  // namespace

// The checked-statistic offer

void KQEditorViewController::askForCheckedStat(const platform::ObjectPtr&)
{
    const auto stats = quickStatsController_;
    if (!stats || !checkBoxesShown_ || stats->shownStatNames().contains(CheckedStat))
        return;
    // A store of its own: the answer may have been given in another window.
    KQAppPrefsController prefs;
    // Existence is tested apart from the value, because the bool alone could not tell a question
    // never answered from a stored no.
    if (!prefs.dataExistsForKey(AutoenableStatChecked)) {
        // A window takes one sheet at a time. If another is up, the offer is skipped and nothing
        // is stored, so a later call can ask again.
        if (const auto window = docWindow(); window && !window->attachedSheet())
            window->beginSheet(checkedStatInfoSheet(), nullptr);
        return;
    }
    if (prefs.getPrefBoolForKey(AutoenableStatChecked))
        stats->showStatNamed(CheckedStat);
}

std::shared_ptr<platform::Window> KQEditorViewController::checkedStatInfoSheet()
{
    if (checkedStatInfoSheet_)
        return checkedStatInfoSheet_;
    auto sheet = std::make_shared<platform::Window>(Rect(0, 0, 380, 150), platform::WindowStyleMask::Titled);
    // The editor's shared pointer owns the sheet, so closing must not release it; the same window
    // is used for the next offer.
    sheet->setReleasedWhenClosed(false);
    auto content = sheet->contentView();
    auto message = platform::TextField::wrappingLabelWithString(
        platform::localized("Checkboxes are shown. Show the number of checked items in the statistics?"));
    message->setFrame(Rect(20, 86, 340, 44));
    content->addSubview(message);
    // Has no target or action: ticking it does nothing by itself, and its state is read through
    // autoEnableCheckedStat().
    autoEnableCheckedStat_ =
        Button::checkboxWithTitle_target_action(platform::localized("Remember my answer"), nullptr, {});
    autoEnableCheckedStat_->setFrame(Rect(20, 54, 340, 20));
    content->addSubview(autoEnableCheckedStat_);
    const auto target = std::static_pointer_cast<platform::Responder>(self());
    auto dontShow = Button::buttonWithTitle_target_action(platform::localized("Don't Show"), target,
                                                          QStringLiteral("pushCheckedStatDontShow:"));
    dontShow->setFrame(Rect(150, 12, 110, 28));
    // Escape answers Don't Show and, below, Return answers Show, so the sheet can be handled from
    // the keyboard.
    dontShow->setKeyEquivalent(QStringLiteral("\x1b"));
    content->addSubview(dontShow);
    auto show = Button::buttonWithTitle_target_action(platform::localized("Show"), target,
                                                      QStringLiteral("pushCheckedStatShow:"));
    show->setFrame(Rect(266, 12, 94, 28));
    show->setKeyEquivalent(QStringLiteral("\r"));
    content->addSubview(show);
    checkedStatInfoSheet_ = sheet;
    return sheet;
}

bool KQEditorViewController::autoEnableCheckedStat() const
{
    // False as long as the sheet has not been built, since the checkbox is made together with it.
    return autoEnableCheckedStat_ && autoEnableCheckedStat_->state() == platform::ControlStateValue::On;
}
