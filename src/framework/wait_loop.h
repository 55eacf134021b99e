#pragma once

#include <QObject>
#include <functional>

class QEventLoop;
class QWidget;

// The window's thread while an operation on the camera runs on another.
//
// Wait runs a local event loop until Wake, so the windows keep painting and
// keep answering the desktop and the accessibility bus, but it refuses the
// person's input (mouse, keys, wheel, dropped files) to everything but the
// widgets allowed for it, such as a Stop button: the order of the
// operation's exchanges and the results its window works with stay exactly
// those of a call that blocks.
//
// While an operation runs (Enter .. Leave, nested) window timers do not
// tick and controls' notifications are not handled, so no operation starts
// inside another. Closing a window while the operation waits is held: it
// asks the operation to stop and happens once the operation has ended.
class CWaitLoop : public QObject {
public:
    CWaitLoop();
    ~CWaitLoop() override;
    CWaitLoop(const CWaitLoop&) = delete;
    CWaitLoop& operator=(const CWaitLoop&) = delete;

    // Returns after a Wake that came since the previous Wait returned, or
    // sooner.
    void Wait();
    // From any thread.
    void Wake();

    static void Enter();
    static void Leave();
    // An operation runs on this thread.
    static bool Busy();
    // Inside Wait.
    static bool Waiting();

    // Input to widget (and its children) passes while waiting; it may go
    // away at any time.
    static void AllowInput(QWidget* widget);
    // Called when the person asks to get out while an operation runs: a
    // Stop button (RequestStop), Escape while waiting, a window's close box.
    static void SetStopHandler(std::function<void()> handler);
    static void RequestStop();

private:
    QEventLoop* m_loop = nullptr;
    bool m_pending = false;
};
