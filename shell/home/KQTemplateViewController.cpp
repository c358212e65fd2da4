/*
 * Lists the template files of one folder in a table and lets the user copy outlines into that
 * folder or move them to the Trash. The folder on disk decides what exists; templateFiles_ is a
 * filtered copy of its listing, rebuilt by loadTemplates and read by the table row by row. Buttons
 * name their actions as text, which actionTable maps to the push methods. Adding and removing
 * change the disk first and then list the folder again, so the table follows the disk. Closing the
 * window keeps it in parentWindow_ for the next showing.
 */
#include "shell/home/KQTemplateViewController.h"

#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/panels/Alert.h"
#include "platform/ui/panels/OpenPanel.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/tables/TableColumn.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Window.h"
#include "shell/home/KQHomeAlert.h"

KQTemplateViewController::KQTemplateViewController()
    : platform::ViewController(QStringLiteral("KQTemplateViewController"))
{
}

platform::Url KQTemplateViewController::createTemplatesFolderIfNecessary()
{
    // Adding, removing and listing take the folder from here, so one deleted while the window is
    // open is created again on the next use.
    const QString folder =
        platform::path::appendingPathComponent(platform::FileSystem::documentsDirectory(), QStringLiteral("Templates"));
    if (!platform::FileSystem::fileExists(folder))
        platform::FileSystem::createDirectory(folder, true);
    return platform::Url::fileURLWithPath(folder, true);
}

bool KQTemplateViewController::isTemplateFileName(const QString& name)
{
    // The open panel lets "Plan.KQ2DOC" through; it must then be listed too.
    for (const char* extension : {".kqoutline", ".kqdoc", ".kq2doc"})
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

// Lays out the list above a strip of buttons. The scroll view starts at y 60 and is 380 by 240,
// while the buttons span y 18 to 44, so the two do not touch.
void KQTemplateViewController::loadView()
{
    auto view = std::make_shared<platform::View>(platform::Rect(0, 0, ViewWidth, ViewHeight));
    auto scroll = std::make_shared<platform::ScrollView>(platform::Rect(20, 60, ViewWidth - 40, ViewHeight - 80));
    scroll->setHasVerticalScroller(true);
    tableView_ = std::make_shared<platform::TableView>(platform::Rect(0, 0, ViewWidth - 40, ViewHeight - 80));
    tableView_->addTableColumn(std::make_shared<platform::TableColumn>(QStringLiteral("TemplateName")));
    scroll->setDocumentView(tableView_);
    view->addSubview(scroll);
    auto self = sharedAs<KQTemplateViewController>();
    struct ButtonSpec {
        const char* title;
        const char* action;
        double x;
    };
    // The action texts must match the names in actionTable. "Done" starts at 420 - 100 = 320 and
    // is 80 wide, so it ends at 400, level with the right edge of the list.
    for (const ButtonSpec& spec : {ButtonSpec{"+", "pushAdd:", 20}, ButtonSpec{"\u2212", "pushRemove:", 52},
                                   ButtonSpec{"Done", "pushDone:", ViewWidth - 100}}) {
        auto button = platform::Button::buttonWithTitle_target_action(platform::localized(QString::fromUtf8(spec.title)),
                                                                      self, QString::fromLatin1(spec.action));
        button->setFrame(platform::Rect(spec.x, 18, spec.x > 100 ? 80 : 28, 26));
        view->addSubview(button);
    }
    setView(view);
    // Emptied before the table gets its data source, so a row count asked for during the wiring is
    // zero; loadTemplates fills the list at the end.
    templateFiles_.clear();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    loadTemplates();
}

// Rows keep the order in which the folder listing gives the names; nothing is sorted here. Files
// with other extensions stay in the folder but are not shown.
void KQTemplateViewController::loadTemplates()
{
    const QString folder = createTemplatesFolderIfNecessary().path();
    templateFiles_.clear();
    for (const QString& name : platform::FileSystem::contentsOfDirectory(folder))
        if (isTemplateFileName(name))
            templateFiles_ << name;
    // Before loadView has made the table only the list is refreshed.
    if (tableView_)
        tableView_->reloadData();
}

// The copy keeps the source's file name, which is therefore what decides whether the template is
// already there.
void KQTemplateViewController::addTemplateFromURL(const platform::Url& url)
{
    const QString destination =
        platform::path::appendingPathComponent(createTemplatesFolderIfNecessary().path(), url.lastPathComponent());
    // An existing template is never overwritten: the method warns and leaves both the folder and
    // the list alone.
    if (platform::FileSystem::fileExists(destination)) {
        KQHomeAlert::warn(platform::localized(QStringLiteral("Another template with this file name already exists. Rename the new "
                                                "template file or delete the existing one, before retrying.")));
        return;
    }
    QString error;
    if (!platform::FileSystem::copyItem(url.path(), destination, &error))
        KQHomeAlert::warn(platform::localized(QStringLiteral("The template could not be added.")), error);
    // Runs after a failed copy too, so the list shows what the folder really holds.
    loadTemplates();
}

// Takes the file name with its extension, as templateFiles_ holds it, not the shortened text of
// the row.
void KQTemplateViewController::removeTemplateNamed(const QString& name)
{
    const QString item = platform::path::appendingPathComponent(createTemplatesFolderIfNecessary().path(), name);
    // A file that has already gone is no error; listing the folder again makes its row disappear.
    if (platform::FileSystem::fileExists(item)) {
        QString error;
        if (!platform::FileSystem::trashItem(item, nullptr, &error))
            KQHomeAlert::warn(platform::localized(QStringLiteral("The template could not be moved to the Trash.")), error);
    }
    loadTemplates();
}

void KQTemplateViewController::pushAdd(const platform::ObjectPtr&)
{
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowsMultipleSelection(false);
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    // These are the extensions of isTemplateFileName without the dot. Both lists must agree, or a
    // file could be added and then not be listed.
    panel->setAllowedFileTypes({QStringLiteral("kqoutline"), QStringLiteral("kqdoc"), QStringLiteral("kq2doc")});
    panel->setMessage(platform::localized(QStringLiteral("Choose an outline (.kq2doc, .kqdoc, .kqoutline) to add as a template")));
    panel->setPrompt(platform::localized(QStringLiteral("Add as template")));
    // Held weakly so that an open sheet does not keep the controller alive; if it is gone when the
    // user answers, the handler does nothing.
    std::weak_ptr<KQTemplateViewController> weak = sharedAs<KQTemplateViewController>();
    panel->beginSheetModalForWindow_completionHandler(view()->window(), [weak, panel](long result) {
        auto self = weak.lock();
        if (!self || result != platform::OpenPanel::ModalResponseOK)
            return;
        for (const platform::Url& url : panel->URLs())
            self->addTemplateFromURL(url);
    });
}

void KQTemplateViewController::pushRemove(const platform::ObjectPtr&)
{
    const long row = tableView_ ? tableView_->selectedRow() : -1;
    // Covers the -1 of no selection or no table, and a row beyond the current list.
    if (row < 0 || row >= templateFiles_.size())
        return;
    // A copy, so the name stays the one the alert asked about even if the list is rebuilt while
    // the alert runs.
    const QString name = templateFiles_.at(row);
    platform::Alert alert;
    alert.setMessageText(platform::format(platform::localized(QStringLiteral("Delete %@")), name));
    alert.setInformativeText(
        platform::format(platform::localized(QStringLiteral("Do you want to move the template %@ to the trash?")), name));
    alert.addButtonWithTitle(platform::localized(QStringLiteral("Keep")));
    alert.addButtonWithTitle(platform::localized(QStringLiteral("Delete")));
    // Results count up from the first button in the order of adding: "Keep" is FirstButtonReturn
    // and "Delete" one more. Swapping the two addButtonWithTitle calls would turn the answers
    // round.
    if (alert.runModal() == platform::Alert::FirstButtonReturn + 1)
        removeTemplateNamed(name);
}

void KQTemplateViewController::pushDone(const platform::ObjectPtr&)
{
    // Without a window neither the closing nor the callback happens.
    if (!parentWindow_)
        return;
    parentWindow_->close();
    if (showHomeWindow_)
        showHomeWindow_();
}

void KQTemplateViewController::showWindow()
{
    if (!parentWindow_) {
        auto window = std::make_shared<platform::Window>(
            platform::Rect(0, 0, 10, 10), platform::WindowStyleMask::Titled | platform::WindowStyleMask::Closable);
        // parentWindow_ still refers to the window after closing, and the next showWindow brings
        // the same one back.
        window->setReleasedWhenClosed(false);
        auto content = view();
        // Replaces the provisional 10 by 10 frame with the size of the content, 420 by 320 as
        // loadView makes it.
        window->setContentSize(content->frame().size);
        window->setContentView(content);
        window->setTitle(platform::localized(QStringLiteral("Outline Templates")));
        parentWindow_ = window;
    }
    // Files put into the folder some other way show on the next showing.
    loadTemplates();
    parentWindow_->makeKeyAndOrderFront();
    parentWindow_->center();
}

long KQTemplateViewController::numberOfRowsInTableView(platform::TableView*)
{
    return long(templateFiles_.size());
}

std::shared_ptr<platform::View> KQTemplateViewController::tableView_viewForTableColumn_row(platform::TableView*,
                                                                                          platform::TableColumn*,
                                                                                          long row)
{
    // value answers an empty string for a row outside the list, where at would not allow one.
    const QString name = templateFiles_.value(row);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Cuts only the last extension: "Plan.v2.kqdoc" shows as "Plan.v2". A name whose only dot
    // comes first, such as ".kqdoc", is shown whole, as cutting it would leave an empty label.
    return platform::TextField::labelWithString(dot > 0 ? name.left(dot) : name);
}

const platform::ActionTable& KQTemplateViewController::actionTable() const
{
    // Built once, on the first call, and shared by all instances. The base class's table is passed
    // in so that its actions stay reachable.
    static const platform::ActionTable table = platform::ActionTable::of<KQTemplateViewController>(
        &platform::ViewController::actionTable(), {{"pushAdd:", &KQTemplateViewController::pushAdd},
                                                   {"pushRemove:", &KQTemplateViewController::pushRemove},
                                                   {"pushDone:", &KQTemplateViewController::pushDone}});
    return table;
}
