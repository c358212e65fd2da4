/*
 * Creates a controller's view on first request and links the two: the controller owns the view,
 * and the view points back weakly. A loadView override has to end up in setView, which makes that
 * link.
 */
#include "platform/ui/views/ViewController.h"

#include "platform/core/base/Log.h"
#include "platform/ui/views/InterfaceFile.h"
#include "platform/ui/views/View.h"

namespace platform {

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view()
{
    // While loadView runs, loading_ makes a nested view() call return what is set so far instead
    // of recursing. viewDidLoad comes after the reset.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(const std::shared_ptr<View>& view)
{
    if (view_ == view)
        return;
    // Another controller may have taken over the view since, and its link must survive.
    if (view_ && view_->viewController_.lock().get() == this)
        view_->viewController_.reset();
    view_ = view;
    if (view_)
        view_->viewController_ = weakAs<ViewController>();
}

void ViewController::loadView()
{
    if (!nibName_.isEmpty() && InterfaceFile::hasBuilder(nibName_)) {
        InterfaceFile::loadNamed(nibName_, sharedAs<Object>());
        if (view_)
            return;
        log(QStringLiteral("The interface file \"") + nibName_ + QStringLiteral("\" did not set the view"));
    } else if (!nibName_.isEmpty()) {
        log(QStringLiteral("Could not load the interface file \"") + nibName_ + QStringLiteral("\""));
    }
    setView(std::make_shared<View>());
}

std::shared_ptr<Responder> ViewController::nextResponder() const
{
    if (auto explicitNext = Responder::nextResponder())
        return explicitNext;
    return view_ ? view_->superResponder() : nullptr;
}

}  // namespace platform
