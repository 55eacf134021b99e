#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "camera/cam_info.h"
#include "camera/setting_transfer.h"
#include "comm/comm.h"
#include "comm/result.h"
#include "platform/stop_request.h"
#include "platform/time_base.h"

class CCameraLine;
class CProtocol;

// The program's one connection to the camera, as its windows share it. The
// application owns it and hands it to every window that talks to the
// camera; nothing else reaches the line.
//
// A person's action is one operation (see Operation): a click on the form,
// reading or writing all settings, a register row, the serial number. Its
// exchanges run in order on the one thread that owns the line while the
// caller's thread waits through the Waiter, which in the desktop program
// keeps the windows painting and answering. The first failure ends the
// operation: later calls of it return that failure at once, without
// touching the line, and the operation's end brings one report. A long
// operation shows its progress. Any operation may be stopped at any moment,
// also in the middle of an exchange: every wait on the line watches the
// stop request beside its deadline, a frame under way is finished (none is
// ever sent in part), and the next message starts with a purge of the line.
//
// A camera that went away (a hang-up, an I/O error, a time-out, a port that
// would not open) is reached again by the next operation: it first reopens
// the same port at the same speed, or the same library, and only a failure
// of that is reported, with what the person can do about it.
//
// Every call, and every Observer callback, happens on the caller's thread;
// only the exchanges themselves run on the line's thread. The settings
// image (Image()) is the caller's: it is read and changed on the caller's
// thread between calls. The link to the camera is the line's thread's
// alone.
class CCameraSession {
public:
    // Every call returns a CResult. Besides a failure with a code, it may
    // have been stopped (CFailure::Stopped): the person stopped the
    // operation, before the call reached the line or while it waited there;
    // or refused as busy (CFailure::Busy) without touching the line: the
    // call came while the caller's thread was waiting for another one (a
    // window reached from inside that wait).

    // The highest COM number a port may have.
    static constexpr int kMaxPort = CComm::kMaxPort;

    // What a failed operation tells the person, once.
    struct Report {
        std::string text;
        // Empty: the program's own name.
        std::string caption;
        // The system's words for the failure, where there are any (why a
        // device or library would not open): they go beside the text, never
        // into it.
        std::string detail;
        // The error icon; false for a plain box.
        bool error = true;
    };

    // How the person sees the session. Every callback comes on the
    // caller's thread.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The outermost operation begins and ends; its report (if it failed)
        // comes just before its end.
        virtual void OperationBegins() {}
        virtual void OperationEnds() {}
        // The outermost operation failed or was stopped (told or silent):
        // comes at its end, before its report. What the person holds that
        // would go on acting (a held arrow repeating) ends here.
        virtual void OperationFailed() {}
        virtual void ShowReport(const Report& report) {}
        // What one exchange does ("Sending GAMMA ON/OFF data to camera...").
        virtual void ShowActivity(const std::string& text) {}
        // A long operation: done steps of count under label; it may be
        // stopped (RequestStop) until EndProgress, which says where it
        // ended: gone through, stopped or failed.
        virtual void ShowProgress(const std::string& label, int done, int count) {}
        virtual void EndProgress(const std::string& label, int done, int count, ResultKind ended) {}
        // A board library's own notice while it opened.
        virtual void ShowNotice(CComm::NoticeKind kind, const std::string& text,
                                const std::string& caption) {}
        // IsConnected() changed, or which settings hold the camera's
        // values (FromCamera).
        virtual void ConnectionChanged() {}
        // A call changed the image: a setting got a new value, or a whole
        // read went through (which counts whether or not a value differed).
        // Not for the program's own reads (OwnReads).
        virtual void ImageChanged() {}
    };

    // How the caller's thread waits for the line's. Wait returns after a
    // Wake that came since the previous Wait returned, or sooner; Wake may
    // be called from any thread.
    class Waiter {
    public:
        virtual ~Waiter() = default;
        virtual void Wait() = 0;
        virtual void Wake() = 0;
    };

    // How a failed operation is told: once, at its end, or not at all,
    // for reads whose failure the window shows in its own way. A silent
    // operation is the window's own, not the person's: it never reopens a
    // line the camera went away from.
    enum class Telling { kReport, kSilent };

    // A person's action on the camera: every call made while one exists
    // belongs to it. Operations nest: an inner one joins the outermost,
    // which alone begins, reports and ends. An operation with a label and
    // a count is long: its progress shows and it can be stopped.
    class Operation {
    public:
        explicit Operation(CCameraSession& session, Telling telling = Telling::kReport);
        Operation(CCameraSession& session, std::string label, int count);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

        // Steps done of a long operation's count.
        void Progress(int done);
        // The operation failed or was stopped: nothing more of it reaches
        // the line.
        bool Failed() const;
        bool Stopped() const;
        // A failure of this operation is told with the window's own text
        // instead of the code's, which goes to the report's detail.
        void ReportAs(std::string text, std::string caption, bool error);

    private:
        CCameraSession& m_session;
        bool m_outermost;
        std::string m_label;
        int m_count = 0;
        int m_done = 0;
    };

private:
    // One of the session's counts, held one higher while the object lives:
    // how a scope of the caller's marks the calls made inside it.
    class CountedScope {
    public:
        CountedScope(const CountedScope&) = delete;
        CountedScope& operator=(const CountedScope&) = delete;

    protected:
        explicit CountedScope(int& count) : m_count(count) { ++m_count; }
        ~CountedScope() { --m_count; }

    private:
        int& m_count;
    };

public:
    // Calls made while one exists still reach the line after their
    // operation failed or was stopped, as long as the camera is there: a
    // protection put back, the camera's own state given back. Their own
    // failures add nothing to the operation's report. A stop asked for
    // before they start does not stop them; one asked for while they run
    // does.
    class Cleanup : private CountedScope {
    public:
        explicit Cleanup(CCameraSession& session) : CountedScope(session.m_cleanup) {}
    };

    // Reads the program makes of itself rather than for the person (the
    // first read as the program starts, a poll for the camera's own
    // change) are no change of the person's: while one of these lives,
    // the observer hears of no ImageChanged.
    class OwnReads : private CountedScope {
    public:
        explicit OwnReads(CCameraSession& session) : CountedScope(session.m_ownReads) {}
    };

    // The camera starts as the model (a model code) with its defaults.
    explicit CCameraSession(int modelCode = kModelLM260);
    // Closes the connection and ends the line's thread.
    ~CCameraSession();
    CCameraSession(const CCameraSession&) = delete;
    CCameraSession& operator=(const CCameraSession&) = delete;

    // Every byte on the line from now on, told on the line's thread; empty
    // for none. Whatever the sink writes to must outlive the session.
    void SetTraceSink(CComm::TraceSink sink);
    // Where the line's waits read the time and how long its time-outs
    // last; the real clock until set. It must outlive the session.
    void SetTimeBase(const platform::TimeBase& time);

    // Null for none. Without a waiter the caller's thread simply blocks.
    void SetObserver(Observer* observer) { m_observer = observer; }
    void SetWaiter(Waiter* waiter) { m_waiter = waiter; }

    // The settings image: the values the windows show and a settings file
    // fills. Read and change it only between calls; the exchanges go
    // through the calls below.
    CCamInfo& Image() { return m_image; }
    const CCamInfo& Image() const { return m_image; }
    int GetValue(int index) const { return m_image.GetValue(index); }

    // The model the camera is taken for: it decides defaults, the form's
    // ranges and captions and what the adjustment window does. A new model
    // keeps the values the image holds.
    const CameraModel& Model() const { return m_image.Model(); }
    void SetModel(int modelCode) { m_image.SetModel(modelCode); }

    CResult<> ConnectPort(int port, int baud);
    // A serial device by its path, or a port a server offers over the
    // network ("rfc2217://HOST:PORT", "tcp://HOST:PORT").
    CResult<> ConnectDevice(const std::string& path, int baud);
    CResult<> ConnectLibrary(const std::string& fileName);
    // An operation of its own (joining the one that runs), so no input
    // reaches the windows while the line closes.
    void Close();

    // What the session shows and reports for one setting: the camera's
    // results (1 when the stored value changed, 0 when not).
    CResult<int> SendSetting(int index, int value);
    CResult<int> UploadSetting(int index);
    // Long operations of their own: progress, and a stop between settings.
    CResult<> SendAll();
    CResult<> UploadAll();
    // Sends the values of the settings a write of all settings sends, as
    // SendAll does the image's; each goes into the image once the camera
    // took it, so a stop or a failure leaves the image as the camera is.
    CResult<> SendAll(const std::array<int32_t, kSettingCount>& values);
    // A raw command message, delivered, or answered with the camera's reply.
    CResult<> DeliverMessage(std::string_view message);
    CResult<std::string> Transact(std::string_view message);
    // A pause the camera needs between two steps, on the line like an
    // exchange: stopped when a stop cut it short, or the operation's
    // failure (then nothing waits).
    CResult<> Pause(std::chrono::milliseconds time);

    // Asks the running operation to stop now: the wait under way on the
    // line ends at once and nothing more of the operation goes out.
    void RequestStop();
    // The caller's thread is inside a wait for the line.
    bool Waiting() const { return m_waiting; }

    // False from a failure that means the camera is gone (a port that will
    // not open, a time-out, a hang-up) until the next exchange that goes
    // through.
    bool IsConnected() const { return m_connected; }
    // The image's value of a setting is the camera's: it was read from the
    // camera or taken by it, and the camera has not gone since. A value the
    // image got elsewhere (a settings file not sent yet, a write refused)
    // is not, until the camera holds it.
    bool FromCamera(int index) const;
    // Every setting a read of all settings brings is the camera's.
    bool HasCameraValues() const;
    // The line as its thread left it after the last call: the windows may
    // ask at any time, also while the line's thread works.
    bool IsComOpen() const { return m_lineState.comOpen; }
    bool IsLibraryOpen() const { return m_lineState.libraryOpen; }
    int GetPortNumber() const { return m_lineState.port; }
    int GetBaudRate() const { return m_lineState.baud; }
    // The device or network port of the last ConnectDevice, whether or not
    // it is open now; empty after ConnectPort or ConnectLibrary.
    const std::string& DevicePath() const {
        return m_link.kind == Link::Kind::kDevice ? m_link.path : kNoPath;
    }

private:
    struct Notice {
        CComm::NoticeKind kind;
        std::string text;
        std::string caption;
    };

    // What the windows may ask of the line (see IsComOpen).
    struct LineState {
        bool comOpen = false;
        bool libraryOpen = false;
        int port = 0;
        int baud = 0;
    };
    // A call on the line: a count or value when it went through.
    using LineJob = std::function<CResult<int>(CProtocol&)>;

    class BlockingWaiter;

    // Runs job on the line's thread and waits for it; records its result
    // in the running operation. Starts an operation of its own when none
    // runs.
    CResult<int> Exchange(const LineJob& job);
    Waiter& ActiveWaiter();
    CResult<int> RunOnLine(const LineJob& job);
    void Record(const CResult<int>& result);
    void RecordConnection(const CResult<int>& result);
    // Opens the line the last Connect call chose, the same way, once an
    // operation.
    CResult<> Reopen();
    void SetConnection(bool connected);
    // The camera holds the image's value of setting index now; or the
    // first count settings of a transfer (those with flag, in order).
    void Hold(int index);
    void HoldTransferred(uint8_t flag, int count);
    // Tells the observer when the connection or FromCamera changed.
    void TellState();
    // Tells the observer of a change of the image, outside OwnReads.
    void TellImage(bool changed);
    void DeliverProgress();
    void DeliverNotices();
    CResult<int> Transfer(unsigned labelId, int count,
                          const std::function<CResult<int>(CSettingTransfer&)>& transfer);

    void Begin();
    void End();

    // First: the link watches it as long as it lives.
    platform::StopRequest m_stop;
    CCamInfo m_image;
    std::unique_ptr<BlockingWaiter> m_blockingWaiter;
    Observer* m_observer = nullptr;
    int m_ownReads = 0;  // OwnReads alive
    Waiter* m_waiter = nullptr;

    // The running operation.
    int m_depth = 0;
    // The first failure or the stop; none while the operation goes well.
    std::optional<CFailure> m_failure;
    Report m_failureReport;
    Report m_ownReport;
    bool m_hasOwnReport = false;
    bool m_silent = false;
    bool m_waiting = false;
    int m_cleanup = 0;

    // The long operation whose progress shows, and how far the line's
    // thread says its transfer has come (-1: nothing new).
    Operation* m_progressOperation = nullptr;
    std::atomic<int> m_progressDone{-1};

    // A board library's notices while it opened, told on the caller's
    // thread afterwards.
    std::vector<Notice> m_notices;

    // The way to the camera the person chose last, for reopening it.
    struct Link {
        enum class Kind { kNone, kPort, kDevice, kLibrary };
        Kind kind = Kind::kNone;
        int port = 0;
        int baud = 0;
        // The device's path or the library's file.
        std::string path;
    };
    static const std::string kNoPath;
    Link m_link;
    // The running operation has tried to reopen the line; its failure
    // means the camera is gone.
    bool m_reopened = false;
    bool m_failureGone = false;

    bool m_connected = false;
    // The value the camera holds of each setting, as far as it is known.
    std::array<std::optional<int>, kSettingCount> m_held;
    // The transfer under way: exchanges done (the line's thread writes it,
    // the caller reads it once the transfer is over).
    int m_transferred = 0;
    // What the observer was told last.
    bool m_toldConnected = false;
    std::bitset<kSettingCount> m_toldFromCamera;
    LineState m_lineState;

    // Last: its thread ends before anything above goes.
    std::unique_ptr<CCameraLine> m_line;
};
