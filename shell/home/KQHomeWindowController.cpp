/*
 * Makes the window and its content on the first show and reuses both afterwards. Each show then
 * connects the templates window, reloads the lists, and brings the window forward and centres it.
 * The templates window is made on demand and leads back here through show, so the two can open
 * each other.
 */
#include "shell/home/KQHomeWindowController.h"

#include "platform/core/base/Bundle.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"
#include "shell/home/KQDocumentDrawerDataAccessController.h"
#include "shell/home/KQDocumentDrawerViewController.h"
#include "shell/home/KQTemplateViewController.h"

void KQHomeWindowController::show()
{
    if (!window_) {
        // The 10 by 10 size is provisional; the content view's own size replaces it below.
        window_ = std::make_shared<platform::Window>(
            platform::Rect(0, 0, 10, 10), platform::WindowStyleMask::Titled | platform::WindowStyleMask::Closable |
                                              platform::WindowStyleMask::FullSizeContentView);
        // window_ still owns the window after it is closed, and the next show opens it again.
        window_->setReleasedWhenClosed(false);
        window_->setTitle(platform::Bundle::main().name() + QStringLiteral(" \u2013 Home"));
        window_->setMovableByWindowBackground(true);
        window_->setTitlebarAppearsTransparent(true);
        window_->setHidesOnDeactivate(true);
    }
    if (!content_) {
        content_ = std::make_shared<KQDocumentDrawerViewController>();
        auto view = content_->view();
        window_->setContentSize(view->frame().size);
        window_->setContentView(view);
        content_->setParentWindow(window_);
    }
    connectTemplatesWindow();
    content_->reloadContent();
    platform::Application::sharedApplication().activateIgnoringOtherApps(true);
    window_->makeKeyAndOrderFront();
    window_->center();
}

void KQHomeWindowController::connectTemplatesWindow()
{
    // Both closures capture this, so the controller must outlive the shared data access
    // controller's and the templates window's use of them.
    KQDocumentDrawerDataAccessController::sharedController()->setShowTemplatesWindow([this] {
        if (!templates_) {
            templates_ = std::make_shared<KQTemplateViewController>();
            templates_->setShowHomeWindow([this] { show(); });
        }
        templates_->showWindow();
    });
}

void KQHomeWindowController::close()
{
    if (window_)
        window_->close();
}

bool KQHomeWindowController::isVisible() const
{
    return window_ && window_->isVisible();
}
