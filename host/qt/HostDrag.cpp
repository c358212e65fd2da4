#include "host/qt/HostDrag.h"

#include "host/qt/HostWindow.h"
#include "host/qt/MimeTypes.h"
#include "platform/core/runtime/RunLoop.h"
#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DragSimulator.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/DraggingSource.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/views/Application.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>

#include <optional>

namespace host {

namespace {

using namespace platform;

// Stands in for another program as the source of a drop: it allows what
// the desktop says the drag allows.
class ForeignDragSource : public DraggingSource {
public:
    explicit ForeignDragSource(unsigned mask) : mask_(mask) {}
    unsigned draggingSession_sourceOperationMaskForDraggingContext(DraggingSession*, DraggingContext) override
    {
        return mask_;
    }

private:
    unsigned mask_;
};

struct State {
    DraggingSessionPtr before;  // the session current when the mouse went down
    DraggingSessionPtr session;
    std::optional<DragSimulator> simulator;
    bool onDesktop = false;     // handed to a QDrag
    bool droppedHere = false;   // the QDrag ended on one of our windows
    bool cancelled = false;     // ended by Escape, the button still down
    std::shared_ptr<ForeignDragSource> foreignSource;
};

State& state()
{
    static State s;
    return s;
}

Qt::DropActions toQt(unsigned mask)
{
    Qt::DropActions actions;
    if (mask & DragOperation::Copy)
        actions |= Qt::CopyAction;
    if (mask & (DragOperation::Move | DragOperation::Generic))
        actions |= Qt::MoveAction;
    if (mask & DragOperation::Link)
        actions |= Qt::LinkAction;
    return actions;
}

Qt::DropAction toQtAction(unsigned operation)
{
    if (operation & DragOperation::Copy)
        return Qt::CopyAction;
    if (operation & (DragOperation::Move | DragOperation::Generic))
        return Qt::MoveAction;
    if (operation & DragOperation::Link)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

unsigned fromQt(Qt::DropActions actions)
{
    unsigned mask = DragOperation::None;
    if (actions & Qt::CopyAction)
        mask |= DragOperation::Copy;
    if (actions & Qt::MoveAction)
        mask |= DragOperation::Move | DragOperation::Generic;
    if (actions & Qt::LinkAction)
        mask |= DragOperation::Link;
    return mask;
}

bool insideCanvas(const HostWindow& window, QPointF p)
{
    return window.rect().contains(p.toPoint());
}

// The whole drag goes to the desktop: other programs may take it.
void handToDesktop(HostWindow& window)
{
    State& s = state();
    s.onDesktop = true;
    s.droppedHere = false;
    auto* drag = new QDrag(&window);
    drag->setMimeData(MimeTypes::mimeDataFromPasteboard(s.session->draggingPasteboard()));
    const auto& items = s.session->draggingItems();
    if (!items.empty() && items.front() && items.front()->contents().isValid()) {
        const QImage image = items.front()->contents().bitmapForDrawing(window.devicePixelRatioF());
        if (!image.isNull())
            drag->setPixmap(QPixmap::fromImage(image));
    }
    unsigned mask = s.session->draggingSourceOperationMask();
    if (auto source = s.session->draggingSource())
        mask = source->draggingSession_sourceOperationMaskForDraggingContext(s.session.get(),
                                                                             DraggingContext::OutsideApplication);
    const Qt::DropActions allowed = toQt(mask) ? toQt(mask) : Qt::CopyAction;
    drag->exec(allowed, allowed & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
    drag->deleteLater();
    // A drop on one of our own windows went through the simulator already;
    // anywhere else the platform learns only that the drag is over.
    if (!s.droppedHere && s.simulator) {
        auto simulator = std::make_shared<DragSimulator>(*s.simulator);
        RunLoop::main().deliverInput([simulator] { simulator->cancel(); });
    }
    s.simulator.reset();
    s.session.reset();
    s.onDesktop = false;
}

}  // namespace

void HostDrag::noteMouseDown(HostWindow&)
{
    state().before = DraggingSession::current();
    state().cancelled = false;
}

void HostDrag::noteMouseDragged(HostWindow& /*window*/)
{
    State& s = state();
    if (s.simulator)
        return;
    auto current = DraggingSession::current();
    if (!current || current == s.before || current->isFinished())
        return;
    s.session = current;
    s.simulator.emplace(current);
    s.before = current;
}

bool HostDrag::isDragging()
{
    return state().simulator.has_value();
}

bool HostDrag::cancel()
{
    State& s = state();
    if (!s.simulator || s.onDesktop || s.cancelled)
        return false;
    // The view that began the drag sees no more of this press, as when a
    // drag ends by dropping.
    s.cancelled = true;
    RunLoop::main().deliverInput([] {
        State& st = state();
        if (!st.simulator)
            return;
        st.simulator->cancel();
        st.simulator.reset();
        st.session.reset();
    });
    return true;
}

bool HostDrag::mouseMoved(HostWindow& window, QPointF position, Qt::MouseButtons buttons)
{
    State& s = state();
    // Should the release of an ended drag never arrive, the first move
    // without a button is the pointer's own again.
    if (s.cancelled && buttons == Qt::NoButton)
        s.cancelled = false;
    if (s.cancelled)
        return true;
    if (!s.simulator || s.onDesktop)
        return false;
    if (!insideCanvas(window, position)) {
        handToDesktop(window);
        return true;
    }
    auto w = window.platformWindow();
    const Point p = window.toWindow(position);
    RunLoop::main().deliverInput([w, p] {
        if (state().simulator)
            state().simulator->moveTo(w, p);
    });
    return true;
}

bool HostDrag::mouseReleased(HostWindow& window, QPointF position)
{
    State& s = state();
    if (s.cancelled) {
        s.cancelled = false;
        return true;
    }
    if (!s.simulator || s.onDesktop)
        return false;
    auto w = window.platformWindow();
    const Point p = window.toWindow(position);
    RunLoop::main().deliverInput([w, p] {
        State& st = state();
        if (!st.simulator)
            return;
        st.simulator->moveTo(w, p);
        st.simulator->drop();
        st.simulator.reset();
        st.session.reset();
    });
    return true;
}

void HostDrag::dragMoved(HostWindow& window, QDragMoveEvent* event)
{
    State& s = state();
    auto w = window.platformWindow();
    if (!w || !event->mimeData()) {
        event->ignore();
        return;
    }
    if (!s.simulator) {
        // Another program's drag: its data goes on the drag pasteboard as
        // the items of a new session.
        std::vector<DraggingItemPtr> items;
        for (const auto& item : MimeTypes::itemsFromMimeData(*event->mimeData()))
            items.push_back(std::make_shared<DraggingItem>(item));
        s.foreignSource = std::make_shared<ForeignDragSource>(fromQt(event->possibleActions()));
        Event e = Event::mouse(EventType::LeftMouseDragged, window.toWindow(event->position()));
        e.setWindow(w);
        s.session = DraggingSession::beginDraggingSessionWithItems(items, e, nullptr, s.foreignSource);
        s.simulator.emplace(s.session);
    }
    unsigned operation = DragOperation::None;
    const Point p = window.toWindow(event->position());
    Application::dispatchEvent([&] { operation = s.simulator->moveTo(w, p); });
    if (event->type() == QEvent::DragEnter) {
        // Entering is always taken, so moves keep coming as the pointer
        // crosses views that do and do not take the drop.
        event->accept();
    }
    if (operation == DragOperation::None) {
        event->setDropAction(Qt::IgnoreAction);
        if (event->type() != QEvent::DragEnter)
            event->ignore();
        return;
    }
    event->setDropAction(toQtAction(operation));
    event->accept();
}

void HostDrag::dragLeft(HostWindow& /*window*/)
{
    State& s = state();
    if (!s.simulator || s.onDesktop)
        return;
    // Another program's drag left without a drop: its session ends here.
    Application::dispatchEvent([&] { s.simulator->cancel(); });
    s.simulator.reset();
    s.session.reset();
}

void HostDrag::dropped(HostWindow& window, QDropEvent* event)
{
    State& s = state();
    auto w = window.platformWindow();
    if (!s.simulator || !w) {
        event->ignore();
        return;
    }
    unsigned performed = DragOperation::None;
    const Point p = window.toWindow(event->position());
    Application::dispatchEvent([&] {
        s.simulator->moveTo(w, p);
        performed = s.simulator->drop();
    });
    if (s.onDesktop) {
        s.droppedHere = true;
    } else {
        s.simulator.reset();
        s.session.reset();
    }
    if (performed == DragOperation::None) {
        event->ignore();
        return;
    }
    event->setDropAction(toQtAction(performed));
    event->accept();
}

void HostDrag::reset()
{
    State& s = state();
    s.simulator.reset();
    s.session.reset();
    s.before.reset();
    s.onDesktop = false;
    s.cancelled = false;
    s.foreignSource.reset();
}

}  // namespace host
