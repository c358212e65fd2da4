#pragma once

#include "documents/KQDocument.h"
#include "platform/core/base/Object.h"
#include "platform/ui/views/WindowDelegate.h"

#include <memory>

class KQEditorViewController;
class KQWindow;

// The delegate of a document window, made for the document's editor: live
// resizing, key and main status (menu state, floating level, translucency),
// full screen, the version browser and closing.
class KQDocumentWindowDelegate : public platform::Object, public platform::WindowDelegate {
public:
    explicit KQDocumentWindowDelegate(const std::shared_ptr<KQEditorViewController>& editor);
    static std::shared_ptr<KQDocumentWindowDelegate> initWithEditor(const std::shared_ptr<KQEditorViewController>& editor);
    QString className() const override { return QStringLiteral("KQDocumentWindowDelegate"); }
    // What a document makes its window's delegate with: one for its editor,
    // which keeps it.
    static KQDocument::WindowDelegateMaker maker();

    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }

    void windowWillStartLiveResize(platform::Window* window) override;
    void windowDidEndLiveResize(platform::Window* window) override;
    void windowDidBecomeKey(platform::Window* window) override;
    void windowDidResignKey(platform::Window* window) override;
    void windowDidBecomeMain(platform::Window* window) override;
    void windowDidResignMain(platform::Window* window) override;
    void windowWillClose(platform::Window* window) override;
    void windowWillEnterFullScreen(platform::Window* window) override;
    void windowDidEnterFullScreen(platform::Window* window) override;
    void windowWillExitFullScreen(platform::Window* window) override;
    void windowWillEnterVersionBrowser(platform::Window* window) override;
    void windowDidExitVersionBrowser(platform::Window* window) override;
    std::optional<std::vector<std::shared_ptr<platform::Window>>> customWindowsToEnterFullScreenForWindow(
        platform::Window* window) override;
    void window_startCustomAnimationToEnterFullScreenOnScreen_withDuration(platform::Window* window,
                                                                           const platform::Screen& screen,
                                                                           double duration) override;

private:
    // The editor's window; every message works on it, whatever window (if
    // any) it names.
    std::shared_ptr<KQWindow> docWindow() const;

    std::weak_ptr<KQEditorViewController> editor_;
};
