/*
 * Answers Qt's accessibility queries about a desktop window by walking the platform's view tree.
 * The factory makes a WindowAccessible for a HostWindow, and that object creates, caches and
 * finally deletes the ViewAccessible of each view asked for. Moving down with child() and up with
 * parent() both use interfaceFor(), so a view keeps one interface while it lives. Names, values,
 * roles and states are read from the view at each query, and a view that has gone gives empty or
 * invalid answers.
 */
#include "host/qt/HostAccessibility.h"

#include "host/qt/HostWindow.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace host {

namespace {

class WindowAccessible;

// The first class that matches decides, and dynamic_cast lets subclasses match too. A view of none
// of these classes is reported as a plain grouping.
QAccessible::Role roleOf(const platform::View& view)
{
    if (auto* button = dynamic_cast<const platform::Button*>(&view)) {
        switch (button->buttonType()) {
        case platform::ButtonType::Switch: return QAccessible::CheckBox;
        case platform::ButtonType::Radio: return QAccessible::RadioButton;
        default: return QAccessible::Button;
        }
    }
    if (auto* field = dynamic_cast<const platform::TextField*>(&view))
        return field->isEditable() ? QAccessible::EditableText : QAccessible::StaticText;
    if (dynamic_cast<const platform::TextView*>(&view))
        return QAccessible::EditableText;
    if (dynamic_cast<const platform::TableView*>(&view))
        return QAccessible::Table;
    if (dynamic_cast<const platform::TableRowView*>(&view))
        return QAccessible::Row;
    return QAccessible::Grouping;
}

// An explicit label wins over the button title or field text. An editable field without a label
// gets no name, because its text is what the user typed and valueOf() reports it.
QString nameOf(const platform::View& view)
{
    if (!view.accessibilityLabel().isEmpty())
        return view.accessibilityLabel();
    if (auto* button = dynamic_cast<const platform::Button*>(&view))
        return button->title();
    if (auto* field = dynamic_cast<const platform::TextField*>(&view); field && !field->isEditable())
        return field->stringValue();
    return QString();
}

// The counterpart of nameOf(): a field's text is its value only while it can be edited, so a
// static label is not read out twice.
QString valueOf(const platform::View& view)
{
    if (auto* field = dynamic_cast<const platform::TextField*>(&view); field && field->isEditable())
        return field->stringValue();
    if (auto* text = dynamic_cast<const platform::TextView*>(&view))
        return text->string();
    return QString();
}

// One view. Interfaces live in Qt's registry, keyed by view, and go when
// the window's interface goes.
class ViewAccessible : public QAccessibleInterface {
public:
    // Holds the view weakly, so that a screen reader keeping this interface does not keep the view
    // alive. Every query must therefore lock view_ and cope with null.
    ViewAccessible(WindowAccessible* window, const std::shared_ptr<platform::View>& view)
        : window_(window), view_(view)
    {
    }

    bool isValid() const override;
    // A platform view is not a QObject, so Qt cannot find its interface by object;
    // WindowAccessible keeps the registry ids instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        auto v = view_.lock();
        return v ? roleOf(*v) : QAccessible::NoRole;
    }
    QAccessible::State state() const override;
    std::shared_ptr<platform::View> view() const { return view_.lock(); }

private:
    // A plain pointer, valid because the window's interface deletes the registered view interfaces
    // in its destructor.
    WindowAccessible* window_;
    std::weak_ptr<platform::View> view_;
};

// The window: its content view's subviews are its children.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(HostWindow* window) : QAccessibleWidget(window, QAccessible::Window), host_(window) {}
    // Qt's registry owns the view interfaces, and they point back here, so they must go before
    // this object does.
    ~WindowAccessible() override
    {
        for (auto& [view, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    HostWindow* host() const { return host_; }
    std::shared_ptr<platform::View> contentView() const
    {
        auto w = host_ ? host_->platformWindow() : nullptr;
        return w ? w->contentView() : nullptr;
    }
    // Indices count visible views only: with subviews A, hidden B and C, C has index 1. Counting,
    // child() and indexOfChild() must all go through this list, or they would disagree.
    static std::vector<std::shared_ptr<platform::View>> visibleChildren(const platform::View& view)
    {
        std::vector<std::shared_ptr<platform::View>> children;
        for (const auto& sub : view.subviews())
            if (!sub->isHidden())
                children.push_back(sub);
        return children;
    }
    // Returns the cached interface or registers a new one; null in, null out.
    QAccessibleInterface* interfaceFor(const std::shared_ptr<platform::View>& view)
    {
        if (!view)
            return nullptr;
        auto it = ids_.find(view.get());
        if (it != ids_.end()) {
            auto* existing = static_cast<ViewAccessible*>(QAccessible::accessibleInterface(it->second));
            // The map is keyed by address, and a new view may be given the address of a freed one.
            // The old interface's weak pointer is then empty, so the comparison fails and the
            // stale entry is replaced.
            if (existing && existing->view() == view)
                return existing;
            QAccessible::deleteAccessibleInterface(it->second);
            ids_.erase(it);
        }
        auto* made = new ViewAccessible(this, view);
        ids_[view.get()] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

    int childCount() const override
    {
        auto content = contentView();
        return content ? int(visibleChildren(*content).size()) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        auto content = contentView();
        if (!content)
            return nullptr;
        auto children = visibleChildren(*content);
        if (index < 0 || index >= int(children.size()))
            return nullptr;
        // Qt declares child() const, but the first request for a view adds to ids_.
        return const_cast<WindowAccessible*>(this)->interfaceFor(children[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto content = contentView();
        auto* v = dynamic_cast<const ViewAccessible*>(child);
        if (!content || !v)
            return -1;
        auto children = visibleChildren(*content);
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] == v->view())
                return int(i);
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (auto w = host_ ? host_->platformWindow() : nullptr)
                return w->title();
        return QAccessibleWidget::text(t);
    }

private:
    // Becomes null when Qt destroys the widget, which makes the view interfaces invalid through
    // isValid().
    QPointer<HostWindow> host_;
    std::map<const platform::View*, QAccessible::Id> ids_;
};

bool ViewAccessible::isValid() const
{
    return !view_.expired() && window_->host();
}

QWindow* ViewAccessible::window() const
{
    return window_->window();
}

// The content view has no element of its own. Its direct subviews name the window as their parent,
// matching WindowAccessible::child(); so does a view that is gone or has no superview.
QAccessibleInterface* ViewAccessible::parent() const
{
    auto v = view_.lock();
    auto sup = v ? v->superview() : nullptr;
    if (!sup || sup == window_->contentView())
        return window_;
    return window_->interfaceFor(sup);
}

QAccessibleInterface* ViewAccessible::child(int index) const
{
    auto v = view_.lock();
    if (!v)
        return nullptr;
    auto children = WindowAccessible::visibleChildren(*v);
    if (index < 0 || index >= int(children.size()))
        return nullptr;
    return window_->interfaceFor(children[size_t(index)]);
}

int ViewAccessible::childCount() const
{
    auto v = view_.lock();
    return v ? int(WindowAccessible::visibleChildren(*v).size()) : 0;
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    auto v = view_.lock();
    auto* c = dynamic_cast<const ViewAccessible*>(child);
    if (!v || !c)
        return -1;
    auto children = WindowAccessible::visibleChildren(*v);
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == c->view())
            return int(i);
    return -1;
}

// Looks at direct children only, in global coordinates like those of rect(); Qt's caller descends
// further by asking the child found.
QAccessibleInterface* ViewAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}

QString ViewAccessible::text(QAccessible::Text t) const
{
    auto v = view_.lock();
    if (!v)
        return QString();
    switch (t) {
    case QAccessible::Name: return nameOf(*v);
    case QAccessible::Value: return valueOf(*v);
    case QAccessible::Description: return v->toolTip();
    default: return QString();
    }
}

QRect ViewAccessible::rect() const
{
    auto v = view_.lock();
    HostWindow* host = window_->host();
    if (!v || !host)
        return QRect();
    // Converting to a null view gives window coordinates, which toWidget() turns into the
    // widget's. The result is rounded outwards so that no part of the view is cut off: x 10.4 with
    // width 9.8 becomes x 10 with width 11.
    const QRect local = host->toWidget(v->convertRect_toView(v->bounds(), nullptr)).toAlignedRect();
    return QRect(host->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State ViewAccessible::state() const
{
    QAccessible::State s;
    auto v = view_.lock();
    if (!v) {
        s.invalid = true;
        return s;
    }
    // Hidden ancestors count here, whereas visibleChildren() tests only the view itself, so an
    // interface obtained before an ancestor was hidden still reports invisible.
    s.invisible = v->isHiddenOrHasHiddenAncestor();
    if (auto* control = dynamic_cast<const platform::Control*>(v.get()))
        s.disabled = !control->isEnabled();
    if (auto* button = dynamic_cast<const platform::Button*>(v.get())) {
        s.checkable = button->buttonType() == platform::ButtonType::Switch
                      || button->buttonType() == platform::ButtonType::Radio;
        s.checked = button->state() == 1;
    }
    // A view outside any window keeps the default, not focused.
    if (auto w = v->window())
        s.focused = w->firstResponder() == v;
    s.focusable = v->acceptsFirstResponder();
    return s;
}

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<QWidget*>(object))
        if (auto* host = dynamic_cast<HostWindow*>(window))
            return new WindowAccessible(host);
    return nullptr;
}

}  // namespace

void HostAccessibility::install()
{
    QAccessible::installFactory(factory);
}

void HostAccessibility::remove()
{
    // Qt finds the factory by its function pointer, so this must be the one given to install().
    QAccessible::removeFactory(factory);
}

}  // namespace host
