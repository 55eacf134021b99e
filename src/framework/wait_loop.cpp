#include "framework/wait_loop.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <utility>
#include <vector>

namespace {

// Sees every event of the program while an operation runs.
class InputGate : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct State {
    int depth = 0;
    int waiting = 0;
    InputGate* gate = nullptr;
    std::vector<QPointer<QWidget>> allowed;
    std::vector<QPointer<QWidget>> heldCloses;
    std::function<void()> onStop;
};

State& Current() {
    static State state;
    return state;
}

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

bool Allowed(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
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

void AskToStop() {
    if (Current().depth > 0 && Current().onStop) {
        const std::function<void()> handler = Current().onStop;
        handler();
    }
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    State& state = Current();
    // Between two waits the operation's own boxes take input, and may be
    // closed, as usual.
    if (state.waiting == 0) {
        return false;
    }
    if (event->type() == QEvent::Close) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !widget->isWindow()) {
            return false;
        }
        state.heldCloses.emplace_back(widget);
        event->ignore();
        AskToStop();
        return true;
    }
    if (!IsInput(event->type()) || Allowed(watched)) {
        return false;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        AskToStop();
    }
    return true;
}

}  // namespace

CWaitLoop::CWaitLoop() = default;

CWaitLoop::~CWaitLoop() = default;

void CWaitLoop::Wait() {
    if (m_pending) {
        m_pending = false;
        return;
    }
    QEventLoop loop;
    m_loop = &loop;
    ++Current().waiting;
    loop.exec();
    --Current().waiting;
    m_loop = nullptr;
    m_pending = false;
}

void CWaitLoop::Wake() {
    // Whatever thread calls, the loop is quit on its own, by a call queued
    // to this object; one that comes between two waits quits nothing and
    // only makes the next Wait return at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_loop != nullptr) {
                m_loop->quit();
            } else {
                m_pending = true;
            }
        },
        Qt::QueuedConnection);
}

void CWaitLoop::Enter() {
    State& state = Current();
    if (state.depth++ == 0 && QCoreApplication::instance() != nullptr) {
        state.gate = new InputGate;
        QCoreApplication::instance()->installEventFilter(state.gate);
    }
}

void CWaitLoop::Leave() {
    State& state = Current();
    if (state.depth == 0 || --state.depth > 0) {
        return;
    }
    delete state.gate;
    state.gate = nullptr;
    std::vector<QPointer<QWidget>> held;
    held.swap(state.heldCloses);
    for (const QPointer<QWidget>& widget : held) {
        if (widget != nullptr) {
            QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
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
