#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <map>

// Timers of one window, known by the window's own identifiers. Setting an
// identifier that runs already restarts it with the new interval. A timer
// does not tick again while its own handler runs, even when the handler
// waits in an event loop of its own (a message box); the window's other
// timers do.
class CWindowTimers : public QObject {
public:
    using Handler = std::function<void(int id)>;

    explicit CWindowTimers(QObject* owner = nullptr) : QObject(owner) {}
    ~CWindowTimers() override;

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // False when the system has no timer to give.
    bool Set(int id, std::chrono::milliseconds interval);
    // Returns false when id was not running.
    bool Kill(int id);
    bool IsRunning(int id) const { return m_byId.count(id) != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    Handler m_handler;
    std::map<int, int> m_byId;     // window id -> Qt timer id
    std::map<int, int> m_byTimer;  // Qt timer id -> window id
};
