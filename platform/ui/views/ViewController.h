#pragma once

#include "platform/ui/views/Responder.h"

#include <QString>
#include <memory>

namespace platform {

class View;

// Owns a view, loaded lazily: the first request for view() runs loadView
// (by default the interface file of the controller's name, which creates the
// views, connects the outlets and sends awakeFromNib) and then viewDidLoad.
// The controller is its view's next responder.
class ViewController : public Responder {
public:
    ViewController() = default;
    // The bundle is always the main one and is not needed here.
    explicit ViewController(const QString& nibName) : nibName_(nibName) {}
    ~ViewController() override;
    QString className() const override { return QStringLiteral("NSViewController"); }

    QString nibName() const { return nibName_; }
    std::shared_ptr<View> view();
    void setView(const std::shared_ptr<View>& view);
    bool isViewLoaded() const { return view_ != nullptr; }

    // Loads the interface file named nibName with this controller as owner;
    // without a name (or a file) the controller gets a plain, empty view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewDidLayout() {}

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // The view's superview (or window) comes after the controller.
    std::shared_ptr<Responder> nextResponder() const override;

private:
    QString nibName_;
    QString title_;
    std::shared_ptr<View> view_;
    bool loading_ = false;
};

}  // namespace platform
