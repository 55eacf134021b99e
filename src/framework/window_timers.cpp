#include "framework/window_timers.h"

#include <QTimerEvent>

CWindowTimers::~CWindowTimers() {
    for (const auto& entry : m_byTimer) {
        killTimer(entry.first);
    }
}

bool CWindowTimers::Set(int id, int intervalMs) {
    Kill(id);
    const int timer = startTimer(intervalMs, Qt::PreciseTimer);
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
    if (it == m_byTimer.end()) {
        return;
    }
    if (m_handler) {
        m_handler(it->second);
    }
}
