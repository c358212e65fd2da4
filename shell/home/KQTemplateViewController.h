#pragma once

#include "platform/core/base/Url.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"
#include "platform/ui/views/ViewController.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class TableView;
class Window;
}

// The templates window's content: the template files by name, adding one by
// copying a chosen outline into the folder, moving one to the Trash.
class KQTemplateViewController : public platform::ViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
public:
    static constexpr double ViewWidth = 420;
    static constexpr double ViewHeight = 320;

    KQTemplateViewController();
    QString className() const override { return QStringLiteral("KQTemplateViewController"); }

    // "Templates" in the Documents folder, created with its parents when
    // missing; the URL is answered even when creating it failed.
    static platform::Url createTemplatesFolderIfNecessary();
    // Whether a file name ends in one of the outline extensions, in any case.
    static bool isTemplateFileName(const QString& name);

    void loadView() override;
    void loadTemplates();
    void addTemplateFromURL(const platform::Url& url);
    void removeTemplateNamed(const QString& name);
    void pushAdd(const platform::ObjectPtr& sender);
    void pushRemove(const platform::ObjectPtr& sender);
    void pushDone(const platform::ObjectPtr& sender);
    const platform::ActionTable& actionTable() const override;

    // Makes the window on first use; every showing lists the folder afresh.
    void showWindow();
    // What the finishing button brings back (the home window).
    void setShowHomeWindow(std::function<void()> show) { showHomeWindow_ = std::move(show); }

    long numberOfRowsInTableView(platform::TableView* tableView) override;
    std::shared_ptr<platform::View> tableView_viewForTableColumn_row(platform::TableView* tableView,
                                                                     platform::TableColumn* column, long row) override;

    const QStringList& templateFiles() const { return templateFiles_; }
    std::shared_ptr<platform::Window> parentWindow() const { return parentWindow_; }
    void setParentWindow(const std::shared_ptr<platform::Window>& window) { parentWindow_ = window; }
    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }

private:
    QStringList templateFiles_;
    std::shared_ptr<platform::Window> parentWindow_;
    std::shared_ptr<platform::TableView> tableView_;
    std::function<void()> showHomeWindow_;
};
