#include "framework/window_timers.h"

#include <QTimerEvent>

#include "framework/wait_loop.h"

CWindowTimers::~CWindowTimers() {
    for (const auto& entry : m_byTimer) {
        killTimer(entry.first);
    }
}

bool CWindowTimers::Set(int id, std::chrono::milliseconds interval) {
    Kill(id);
    const int timer = startTimer(interval, Qt::PreciseTimer);
    if (timer == 0) {
        return false;
    }
    m_byId[id] = timer;
    m_byTimer[timer] = id;
    return true;
}

bool CWindowTimers::Kill(int id) {
    const auto it = m_byId.find(id);
    if (it == m_byId.end()) {
        return false;
    }
    killTimer(it->second);
    m_byTimer.erase(it->second);
    m_byId.erase(it);
    return true;
}

void CWindowTimers::timerEvent(QTimerEvent* event) {
    const auto it = m_byTimer.find(event->timerId());
    // A tick that comes while an operation on the camera runs is skipped:
    // no operation starts inside another, and the timer comes again.
    if (it == m_byTimer.end() || CWaitLoop::Busy()) {
        return;
    }
    if (m_handler) {
        m_handler(it->second);
    }
}
