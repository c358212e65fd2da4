#pragma once

#include "documents/KQDocumentController.h"
#include "host/qt/QtHost.h"
#include "platform/ui/views/Application.h"
#include "shell/KQApplicationDelegate.h"

#include <QStringList>

// The application launched in the test's process through the desktop host
// (offscreen), and put away again with every document it opened.
class LaunchedApplication {
public:
    LaunchedApplication() { host::QtHost::start(); }
    ~LaunchedApplication()
    {
        if (launched.delegate)
            for (const auto& d : std::vector(documents()))
                d->close();
        settle();
        host::QtHost::stop();
        launched = {};
        platform::Application::sharedApplication().setMainMenu(nullptr);
        platform::Application::sharedApplication().resetForTesting();
    }
    void launch(const QStringList& arguments)
    {
        launched = KQApplicationDelegate::launch(arguments);
        settle();
    }
    static void settle() { host::QtHost::processEventsUntil([] { return false; }, 50); }
    const std::vector<platform::DocumentPtr>& documents() const
    {
        return launched.delegate->documentController()->documents();
    }
    KQApplicationDelegate& delegate() const { return *launched.delegate; }

private:
    KQApplicationDelegate::Launched launched;
};
