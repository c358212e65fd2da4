/*
 * Answers the accessories' queries by locking the weak editor for one call and passing the
 * question on. Nothing is cached, so an answer reflects the editor's state at that moment and
 * callers have to test it for null.
 */
#include "accessories/KQEditorAccessoriesAdapter.h"

#include "accessories/KQTopClockController.h"
#include "editor/KQEditorViewController.h"
#include "platform/ui/tables/ScrollView.h"

std::shared_ptr<platform::View> KQEditorAccessoriesAdapter::view() const
{
    // Only a loaded view: asking for it must not prepare the editor.
    const auto editor = editor_.lock();
    // Null before loading too, in which case KQEditorAccessoryViewsController docks nothing.
    return editor && editor->isViewLoaded() ? editor->accessoryAreaView() : nullptr;
}

std::shared_ptr<platform::View> KQEditorAccessoriesAdapter::editorScrollView() const
{
    const auto editor = editor_.lock();
    return editor ? editor->editorScrollView() : nullptr;
}

std::shared_ptr<platform::View> KQEditorAccessoriesAdapter::footerView() const
{
    const auto editor = editor_.lock();
    return editor ? editor->footerView() : nullptr;
}

std::shared_ptr<platform::Window> KQEditorAccessoriesAdapter::docWindow() const
{
    const auto editor = editor_.lock();
    return editor ? editor->docWindow() : nullptr;
}

std::shared_ptr<KQTopClockController> KQEditorAccessoriesAdapter::topClockController() const
{
    const auto editor = editor_.lock();
    // The cast yields null as well when the editor's clock controller is of another type.
    return editor ? std::dynamic_pointer_cast<KQTopClockController>(editor->topClockController()) : nullptr;
}
