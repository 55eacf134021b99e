#pragma once

#include <QObject>
#include <functional>

class QEventLoop;
class QSocketNotifier;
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
// The gate refuses the start of a gesture, never its end. A press, a key, a
// wheel notch or a drop that comes while an operation waits is refused; the
// release, key release, leave, focus-out and ungrab that end a gesture a
// widget already began always reach it, so no control is left pressed,
// dragging or repeating. (A bar that writes on press is still inside that
// write when a quick tap's release comes: the release reaches it there.) The
// end of a gesture whose start was refused is refused with it. Once in place
// (Install) the gate watches every gesture, between operations too.
//
// While an operation runs (Enter .. Leave, nested) window timers do not
// tick and controls' notifications are not handled, so no operation starts
// inside another: what a control hears while one runs it either drops or
// does after it (AfterOperation). Closing a window while the operation
// waits is held: it asks the operation to stop and happens once the
// operation has ended. When an operation fails or is stopped,
// CallOffGestures ends the person's gesture under way, so a held arrow does
// not go on writing after the error box or the Stop.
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

    // Puts the gate in place for the program, once; every window built from
    // a template does, and so do a wait loop and an operation.
    static void Install();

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
    // The gesture under way is called off as well.
    static void SetStopHandler(std::function<void()> handler);
    static void RequestStop();

    // Whether a person's click on widget would act now: it is shown and
    // enabled, no modal window stands before its window, and no wait
    // refuses it. What assistive technology does on a person's behalf asks
    // this first.
    static bool TakesClick(const QWidget* widget);

    // Runs fn once no operation runs: at once when none does, otherwise
    // from the event loop after the outermost one ended. Dropped when
    // context goes first.
    static void AfterOperation(QObject* context, std::function<void()> fn);

    // The running operation failed or was stopped: the person's gesture
    // under way ends now, as if the button had been let go away from its
    // widget (a repeating control stops, a pressed button comes up without
    // a click, a drag ends where the program last put the thumb); the
    // button's real release is then taken by the gate.
    static void CallOffGestures();
    // True while CallOffGestures ends a gesture: the end comes from the
    // program, not the person, and carries no position to act on.
    static bool CallingOff();
    // How many times gestures were called off; a control that keeps the end
    // of a gesture for later compares it to know it still holds.
    static int CallOffCount();

private:
    QEventLoop* m_loop = nullptr;
    bool m_pending = false;
    // An eventfd that Wake writes and this thread's loop watches.
    int m_wakeFd;
    QSocketNotifier* m_wakeNotifier;
};
