#include "framework/wait_loop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Sees every event of the program once in place: it refuses the starts of
// gestures while an operation waits, and keeps track of the gesture under
// way at all times, so that it can tell an end to let through from one whose
// start it refused, and call a gesture off.
class InputGate : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Deferred {
    QPointer<QObject> context;
    std::function<void()> fn;
};

struct State {
    int depth = 0;
    int waiting = 0;
    QPointer<InputGate> gate;
    std::vector<QPointer<QWidget>> allowed;
    std::vector<QPointer<QWidget>> heldCloses;
    std::function<void()> onStop;

    // The mouse gesture under way: the widget its press went to (where Qt
    // sends the release), the buttons down and when the press came.
    QPointer<QWidget> holder;
    Qt::MouseButtons held;
    quint64 pressTime = 0;
    // Buttons whose next release is taken here: their press was refused,
    // or their gesture was called off and has had its end.
    Qt::MouseButtons refusedReleases;
    // Keys whose press was refused, for the same reason.
    std::vector<int> refusedKeys;

    std::vector<Deferred> afterOperation;
    bool callingOff = false;
    int callOffs = 0;
};

State& Current() {
    static State state;
    return state;
}

// What begins a gesture or acts at once; refused while an operation waits.
// The releases, leaves, focus changes and ungrabs that end one are not here.
bool IsStart(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TabletPress:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

bool Allowed(const QObject* watched) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    for (const QPointer<QWidget>& allowed : Current().allowed) {
        if (allowed != nullptr && allowed->isVisible() &&
            (widget == allowed || allowed->isAncestorOf(widget))) {
            return true;
        }
    }
    return false;
}

void PutGateInPlace() {
    State& state = Current();
    if (state.gate == nullptr && QCoreApplication::instance() != nullptr) {
        state.gate = new InputGate(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(state.gate);
    }
}

void AskToStop() {
    if (Current().depth == 0) {
        return;
    }
    if (Current().onStop) {
        const std::function<void()> handler = Current().onStop;
        handler();
    }
    // What the person holds must not go on once they asked to stop, whether
    // or not the line stops at once.
    CWaitLoop::CallOffGestures();
}

// A press that reached a widget begins the gesture it holds until the
// release. Qt hands a press a widget ignored on to its parents: those are
// the same press, not a new gesture.
void NotePress(State& state, QWidget* widget, const QMouseEvent& press) {
    const bool handedOn = state.holder != nullptr && press.timestamp() == state.pressTime &&
                          (widget == state.holder || widget->isAncestorOf(state.holder));
    if (!handedOn) {
        state.holder = widget;
        state.pressTime = press.timestamp();
    }
    state.held |= press.button();
}

bool OnMouseButton(State& state, QWidget* widget, QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (event->type() == QEvent::MouseButtonRelease) {
        if (state.callingOff) {
            return false;
        }
        if ((state.refusedReleases & button) != 0) {
            state.refusedReleases &= ~button;
            return true;
        }
        state.held &= ~button;
        if (state.held == Qt::NoButton) {
            state.holder = nullptr;
        }
        return false;
    }
    if (state.waiting > 0 && !Allowed(widget)) {
        // A double click's press has already been through here.
        if (event->type() == QEvent::MouseButtonPress) {
            state.refusedReleases |= button;
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A refused press whose release never came here (a modal box took
        // it) is over: this press begins a gesture of its own.
        state.refusedReleases &= ~button;
        NotePress(state, widget, *event);
    }
    return false;
}

bool OnKey(State& state, QWidget* widget, QKeyEvent* event) {
    std::vector<int>& refused = state.refusedKeys;
    if (event->type() == QEvent::KeyRelease) {
        const auto it = std::find(refused.begin(), refused.end(), event->key());
        if (event->isAutoRepeat() || it == refused.end()) {
            return false;
        }
        refused.erase(it);
        return true;
    }
    if (state.waiting == 0 || Allowed(widget)) {
        if (!event->isAutoRepeat()) {
            const auto it = std::find(refused.begin(), refused.end(), event->key());
            if (it != refused.end()) {
                refused.erase(it);
            }
        }
        return false;
    }
    if (!event->isAutoRepeat() &&
        std::find(refused.begin(), refused.end(), event->key()) == refused.end()) {
        refused.push_back(event->key());
    }
    if (event->key() == Qt::Key_Escape) {
        AskToStop();
    }
    return true;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    State& state = Current();
    // A window of the platform hands its input on to its widgets, and the
    // gate decides there, where it knows which widget it is for: the Stop
    // button takes a click that the rest of its window refuses.
    if (watched->isWindowType()) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            if (widget != nullptr) {
                return OnMouseButton(state, widget, static_cast<QMouseEvent*>(event));
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (widget != nullptr) {
                return OnKey(state, widget, static_cast<QKeyEvent*>(event));
            }
            break;
        case QEvent::Close:
            if (state.waiting == 0 || widget == nullptr || !widget->isWindow()) {
                return false;
            }
            state.heldCloses.emplace_back(widget);
            event->ignore();
            AskToStop();
            return true;
        default:
            break;
    }
    // Between two waits the operation's own boxes take input, and may be
    // closed, as usual.
    return state.waiting > 0 && IsStart(event->type()) && !Allowed(watched);
}

}  // namespace

CWaitLoop::CWaitLoop()
    : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      m_wakeNotifier(new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this)) {
    PutGateInPlace();
    // A wake that comes between two waits quits nothing and only makes the
    // next Wait return at once.
    connect(m_wakeNotifier, &QSocketNotifier::activated, this, [this] {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t taken = read(m_wakeFd, &count, sizeof count);
        if (m_loop != nullptr) {
            m_loop->quit();
        } else {
            m_pending = true;
        }
    });
}

CWaitLoop::~CWaitLoop() {
    // The notifier watches the descriptor: it goes first.
    delete m_wakeNotifier;
    close(m_wakeFd);
}

void CWaitLoop::Wait() {
    if (m_pending) {
        m_pending = false;
        return;
    }
    PutGateInPlace();
    QEventLoop loop;
    m_loop = &loop;
    ++Current().waiting;
    loop.exec();
    --Current().waiting;
    m_loop = nullptr;
    m_pending = false;
}

void CWaitLoop::Wake() {
    // Whatever thread calls, it touches nothing of Qt's: the descriptor
    // wakes this thread's loop, which quits the wait on its own. So the
    // hand-over between the threads is one a race checker sees, and a
    // waker never holds a Qt object of this thread.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void CWaitLoop::Install() {
    PutGateInPlace();
}

void CWaitLoop::Enter() {
    if (Current().depth++ == 0) {
        PutGateInPlace();
    }
}

void CWaitLoop::Leave() {
    State& state = Current();
    if (state.depth == 0 || --state.depth > 0) {
        return;
    }
    std::vector<QPointer<QWidget>> held;
    held.swap(state.heldCloses);
    for (const QPointer<QWidget>& widget : held) {
        if (widget != nullptr) {
            QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
        }
    }
    // From the loop, not from inside the operation's end; should another
    // operation have begun by then, after that one.
    std::vector<Deferred> due;
    due.swap(state.afterOperation);
    for (Deferred& d : due) {
        if (d.context != nullptr) {
            QObject* context = d.context;
            QMetaObject::invokeMethod(
                context,
                [context, fn = std::move(d.fn)]() mutable {
                    CWaitLoop::AfterOperation(context, std::move(fn));
                },
                Qt::QueuedConnection);
        }
    }
}

bool CWaitLoop::Busy() {
    return Current().depth > 0;
}

bool CWaitLoop::Waiting() {
    return Current().waiting > 0;
}

void CWaitLoop::AllowInput(QWidget* widget) {
    Current().allowed.emplace_back(widget);
}

void CWaitLoop::RequestStop() {
    AskToStop();
}

void CWaitLoop::SetStopHandler(std::function<void()> handler) {
    Current().onStop = std::move(handler);
}

bool CWaitLoop::TakesClick(const QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) {
        return false;
    }
    // A modal box takes the clicks of every window but its own and those
    // it owns.
    if (const QWidget* modal = QApplication::activeModalWidget()) {
        const QWidget* window = widget->window();
        bool inFront = false;
        for (const QWidget* w = window; w != nullptr; w = w->parentWidget()) {
            inFront = inFront || w == modal;
        }
        if (!inFront) {
            return false;
        }
    }
    return Current().waiting == 0 || Allowed(widget);
}

void CWaitLoop::AfterOperation(QObject* context, std::function<void()> fn) {
    if (context == nullptr || !fn) {
        return;
    }
    if (Current().depth == 0) {
        fn();
        return;
    }
    Current().afterOperation.push_back(Deferred{context, std::move(fn)});
}

void CWaitLoop::CallOffGestures() {
    State& state = Current();
    ++state.callOffs;
    const QPointer<QWidget> holder = state.holder;
    const Qt::MouseButtons buttons = state.held;
    state.holder = nullptr;
    state.held = Qt::NoButton;
    if (holder == nullptr || buttons == Qt::NoButton) {
        return;
    }
    // The person still holds the button: its real release comes later and
    // is taken here.
    state.refusedReleases |= buttons;
    // Let go just outside the widget, where a release ends a press without
    // acting on it.
    const QPointF away(-1, -1);
    const QPointF global = holder->mapToGlobal(away);
    const QPointF scene = holder->window()->mapFromGlobal(global);
    state.callingOff = true;
    Qt::MouseButtons still = buttons;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if ((buttons & button) == 0 || holder == nullptr) {
            continue;
        }
        still &= ~button;
        QMouseEvent release(QEvent::MouseButtonRelease, away, scene, global, button, still,
                            QGuiApplication::keyboardModifiers());
        QApplication::sendEvent(holder, &release);
    }
    state.callingOff = false;
}

bool CWaitLoop::CallingOff() {
    return Current().callingOff;
}

int CWaitLoop::CallOffCount() {
    return Current().callOffs;
}
