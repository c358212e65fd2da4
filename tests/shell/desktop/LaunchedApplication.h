#pragma once

#include "documents/KQDocumentController.h"
#include "host/qt/QtHost.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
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
    // Shift held at launch asks for an empty outline in place of the home window.
    void launch(const QStringList& arguments)
    {
        platform::Event::setCurrentModifierFlags(KQApplicationDelegate::ShiftKeyMask);
        launched = KQApplicationDelegate::launch(arguments);
        platform::Event::setCurrentModifierFlags(0);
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
