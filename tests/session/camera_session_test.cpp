// The camera session without windows: operations end at their first failure
// with one report, a stop ends any of them at once, the line's work
// runs on its own thread while every callback comes on the caller's, the
// connection state follows what the line does, a camera that went away is
// reached again by the next operation, and the session knows which of the
// image's values are the camera's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "scratch_folder.h"
#include "session/camera_session.h"
#include "sim/pty_camera.h"
#include "sim_link.h"

namespace {

// What the person would have seen, and on which thread it was shown.
class Recorder : public CCameraSession::Observer {
public:
    void OperationBegins() override { Note(), ++begins; }
    void OperationEnds() override { Note(), ++ends; }
    void ShowReport(const CCameraSession::Report& report) override {
        Note();
        reports.push_back(report);
    }
    void ShowProgress(const std::string& label, int done, int count) override {
        Note();
        progress.push_back(done);
        if (onProgress) {
            onProgress(done);
        }
    }
    void EndProgress(const std::string& label, int done, int count, ResultKind kind) override {
        Note();
        ended.push_back({done, kind});
    }
    void ConnectionChanged() override { Note(), ++connectionChanges; }
    void ImageChanged() override { Note(), ++imageChanges; }

    struct End {
        int done;
        ResultKind outcome;
    };

    std::thread::id caller = std::this_thread::get_id();
    bool offThread = false;
    int begins = 0;
    int ends = 0;
    int connectionChanges = 0;
    int imageChanges = 0;
    std::vector<CCameraSession::Report> reports;
    std::vector<int> progress;
    std::vector<End> ended;
    std::function<void(int)> onProgress;

private:
    void Note() { offThread = offThread || std::this_thread::get_id() != caller; }
};

// The message that writes (reads) a setting, up to its data.
std::string Head(int index, bool read) {
    const SettingRow& row = GetSettingRow(index);
    char head[9];
    std::snprintf(head, sizeof head, "01FF%02X%02X", read ? row.readCode : row.writeCode,
                  row.address);
    return head;
}

// How a call failed; none when it went through.
template <typename T>
std::optional<CFailure> FailureOf(const CResult<T>& result) {
    return result ? std::nullopt : std::optional<CFailure>(result.Error());
}

// What the next operation says when the camera went away.
const std::string kAdvice =
    "\n\nCheck the cable and the camera's power; Ctrl+L chooses another port.";

class SessionTest : public ::testing::TestWithParam<LinkKind> {
protected:
    void SetUp() override {
        session.SetTimeBase(TestTime());
        session.SetObserver(&seen);
        if (GetParam() == LinkKind::kPty) {
            // COM1 is a name that stays while the terminal behind it goes
            // and another one comes, as a serial adapter's device does.
            ASSERT_TRUE(scratch.Ok());
            setenv("WXLM_COM1", scratch.Path("com1").c_str(), 1);
            Plug();
            ASSERT_TRUE(session.ConnectPort(1, kBaud).Ok());
        } else {
            setenv("WXLM_SIM_MODEL", "730", 1);
            setenv("WXLM_SIM_BAUD", std::to_string(kBaud).c_str(), 1);
            setenv("WXLM_SIM_FAULTS", "", 1);
            ASSERT_TRUE(session.ConnectLibrary(SimLibraryPath()).Ok());
            ASSERT_NE(LibraryCore(), nullptr);
        }
        ASSERT_TRUE(session.IsConnected());
        Core().ClearRecord();
        seen.reports.clear();
    }
    void TearDown() override {
        session.Close();
        unsetenv("WXLM_COM1");
        setenv("WXLM_SIM_FAULTS", "", 1);
    }

    // A camera on a timed line, so that a person can act while a read runs,
    // that hears only a line set to its own speed.
    void Plug() {
        sim::CameraConfig config;
        config.baud = kBaud;
        config.speedMustMatch = true;
        pty = std::make_unique<sim::PtyCamera>(config);
        ASSERT_TRUE(pty->IsOpen()) << pty->Error();
        unlink(scratch.Path("com1").c_str());
        ASSERT_EQ(symlink(pty->SlavePath().c_str(), scratch.Path("com1").c_str()), 0);
    }
    // The cable pulled: the program's side hangs up.
    void Unplug() {
        if (GetParam() == LinkKind::kPty) {
            pty->DropLink();
            pty.reset();
            // COM1 goes with it, so a terminal another test is given next
            // is never reopened as COM1.
            unlink(scratch.Path("com1").c_str());
        } else {
            Core().DropLink();
        }
    }

    // The camera the program has open: a reopened library has a camera of
    // its own.
    sim::CameraCore& Core() const { return pty != nullptr ? pty->Core() : *LibraryCore(); }
    // Faults of the camera, also of the one a reopened library brings.
    void Fault(const char* faults) {
        std::string error;
        ASSERT_TRUE(Core().SetFaults(faults, &error)) << error;
        setenv("WXLM_SIM_FAULTS", faults, 1);
    }
    size_t Frames() const { return Core().Frames().size(); }
    // Every byte the program put on the line.
    size_t BytesSent() const {
        size_t n = 0;
        for (const auto& b : Core().WireLog()) {
            n += b.fromCamera ? 0 : 1;
        }
        return n;
    }

    static constexpr int kBaud = 38400;
    Recorder seen;
    CCameraSession session;
    ScratchFolder scratch;
    std::unique_ptr<sim::PtyCamera> pty;
};

TEST_P(SessionTest, AFailedOperationSendsNothingMoreAndReportsOnce) {
    Fault("silent");
    std::string firstText;
    {
        const CCameraSession::Operation operation(session);
        const CResult<int> first = session.SendSetting(kSetGammaOnOff, 1);
        ASSERT_EQ(first.Kind(), ResultKind::kFailed);
        FormatErrorMessage(first.Code(), firstText);
        const size_t afterFirst = BytesSent();
        EXPECT_GT(afterFirst, 0u);
        // Each of these comes back at once with the first failure, the line
        // untouched.
        EXPECT_EQ(FailureOf(session.SendSetting(kSetGammaLevel, 5)), first.Error());
        EXPECT_EQ(FailureOf(session.Transact("01FF8102000000")), first.Error());
        EXPECT_EQ(FailureOf(session.UploadAll()), first.Error());
        EXPECT_EQ(BytesSent(), afterFirst);
        EXPECT_TRUE(operation.Failed());
        EXPECT_TRUE(seen.reports.empty()) << "reported before the operation ended";
    }
    ASSERT_EQ(seen.reports.size(), 1u);
    // A camera that does not answer: the box says what to do about it.
    EXPECT_EQ(seen.reports[0].text, firstText + kAdvice);
    EXPECT_TRUE(seen.reports[0].error);
    EXPECT_EQ(seen.begins, seen.ends);
    // The next operation starts afresh and meets the camera again.
    Core().ClearRecord();
    EXPECT_FALSE(session.SendSetting(kSetGammaOnOff, 1).Ok());
    EXPECT_GT(BytesSent(), 0u);
    EXPECT_EQ(seen.reports.size(), 2u);
    EXPECT_FALSE(seen.offThread);
}

TEST_P(SessionTest, TheWindowsOwnWordsReplaceTheCodesAndSilentReadsSayNothing) {
    Fault("silent");
    {
        CCameraSession::Operation operation(session);
        static_cast<void>(session.SendSetting(kSetFactoryAccess, 0x5A3C));
        operation.ReportAs("Write protect error.", "WX-LMXXPCL/SCL", false);
    }
    ASSERT_EQ(seen.reports.size(), 1u);
    EXPECT_EQ(seen.reports[0].text, "Write protect error." + kAdvice);
    EXPECT_EQ(seen.reports[0].caption, "WX-LMXXPCL/SCL");
    EXPECT_FALSE(seen.reports[0].error);
    EXPECT_EQ(seen.reports[0].detail.rfind("ERROR - ", 0), 0u) << seen.reports[0].detail;

    {
        const CCameraSession::Operation operation(session, CCameraSession::Telling::kSilent);
        EXPECT_FALSE(session.Transact("00FF8210000000").Ok());
    }
    EXPECT_EQ(seen.reports.size(), 1u);
}

TEST_P(SessionTest, AStopEndsAReadWhereverItIs) {
    // Asked for while the transfer runs: the read ends at once, also in the
    // middle of an exchange; what was read stays read, and nothing is
    // reported but how far it got.
    seen.onProgress = [this](int done) {
        if (done >= 10) {
            session.RequestStop();
        }
    };
    EXPECT_TRUE(session.UploadAll().Stopped());
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0].outcome, ResultKind::kStopped);
    const int done = seen.ended[0].done;
    EXPECT_GE(done, 10);
    EXPECT_LT(done, 76);
    // Every read counted was answered; the one under way when the stop
    // came may have reached the camera too, whole.
    EXPECT_GE(Frames(), static_cast<size_t>(done));
    EXPECT_LE(Frames(), static_cast<size_t>(done) + 1);
    for (const sim::ReceivedFrame& f : Core().Frames()) {
        EXPECT_TRUE(f.checksumGood) << f.message;
    }
    EXPECT_TRUE(seen.reports.empty());
    EXPECT_FALSE(session.HasCameraValues());
    EXPECT_TRUE(session.IsConnected()) << "a stop says nothing of the camera";
    // What was read is the camera's; the rest is not.
    int read = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & kReadFlag) != 0) {
            EXPECT_EQ(session.FromCamera(i), read++ < done) << i;
        }
    }

    // Asked for before a later step of the same operation: nothing of it
    // reaches the line.
    Core().ClearRecord();
    seen.onProgress = {};
    {
        const CCameraSession::Operation operation(session);
        EXPECT_TRUE(session.SendSetting(kSetGammaOnOff, 1).Ok());
        session.RequestStop();
        EXPECT_TRUE(session.SendAll().Stopped());
        EXPECT_TRUE(session.DeliverMessage("01FF0117010000").Stopped());
        EXPECT_TRUE(operation.Stopped());
    }
    EXPECT_EQ(Frames(), 1u);
    EXPECT_TRUE(seen.reports.empty());
    // A stop asked for outside an operation is forgotten.
    session.RequestStop();
    EXPECT_TRUE(session.UploadAll().Ok());
    EXPECT_TRUE(session.HasCameraValues());
}

// Unstopped, each of these would wait out the protocol's time-outs (4 s to
// a minute); stopped, they end within milliseconds. The bound is broken
// only by a wait that misses the request.
constexpr std::chrono::milliseconds kWokeUp{2000};

// Waits as the window's thread does, and acts as a person who has waited
// long enough: once nothing has woken it for a while, it presses Stop.
class ImpatientWaiter : public CCameraSession::Waiter {
public:
    ImpatientWaiter(CCameraSession& session, std::chrono::milliseconds patience)
        : m_session(session), m_patience(patience) {}
    void Wait() override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_woken.wait_for(lock, m_patience, [this] { return m_pending; }) && !asked) {
            asked = std::chrono::steady_clock::now();
            lock.unlock();
            m_session.RequestStop();
            return;
        }
        m_pending = false;
    }
    void Wake() override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
        }
        m_woken.notify_one();
    }
    std::chrono::milliseconds SinceAsked() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - *asked);
    }

    std::optional<std::chrono::steady_clock::time_point> asked;

private:
    CCameraSession& m_session;
    std::chrono::milliseconds m_patience;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_pending = false;
};

TEST_P(SessionTest, AStopEndsAnOperationOnALineThatStreamsBytes) {
    session.SetTimeBase(platform::TimeBase::Real());
    // The camera answers a few settings, then sends nothing but noise.
    seen.onProgress = [this](int done) {
        if (done == 3) {
            Fault("noise=1000000");
        }
    };
    ImpatientWaiter person(session, std::chrono::milliseconds(500));
    session.SetWaiter(&person);
    EXPECT_TRUE(session.UploadAll().Stopped());
    session.SetWaiter(nullptr);
    ASSERT_TRUE(person.asked);
    EXPECT_LT(person.SinceAsked(), kWokeUp);
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0].outcome, ResultKind::kStopped) << "stopped, not failed";
    EXPECT_GE(seen.ended[0].done, 3);
    EXPECT_TRUE(seen.reports.empty());
}

TEST_P(SessionTest, AStopEndsAPauseAndTheCleanupStillGoesOut) {
    ImpatientWaiter person(session, std::chrono::milliseconds(100));
    session.SetWaiter(&person);
    {
        const CCameraSession::Operation operation(session);
        EXPECT_TRUE(session.Pause(std::chrono::milliseconds(60000)).Stopped());
        ASSERT_TRUE(person.asked);
        EXPECT_LT(person.SinceAsked(), kWokeUp);
        // Nothing of the operation after the stop reaches the line, but what
        // it owes the camera does.
        EXPECT_TRUE(session.SendSetting(kSetGammaOnOff, 1).Stopped());
        EXPECT_TRUE(session.Pause(std::chrono::milliseconds(1)).Stopped());
        EXPECT_TRUE(Core().Frames().empty());
        const CCameraSession::Cleanup cleanup(session);
        EXPECT_TRUE(session.SendSetting(kSetFactoryAccess, 0).Ok());
    }
    session.SetWaiter(nullptr);
    EXPECT_EQ(Messages(Core()), std::vector<std::string>{"01FF0160000000"});
    EXPECT_TRUE(seen.reports.empty());
    EXPECT_TRUE(session.IsConnected());
}

// What the windows ask of the link is what the line's thread left after the
// last call, and closing is an operation, so no input reaches the windows
// while the line's thread changes it.
TEST_P(SessionTest, TheLinkAsTheWindowsSeeItAndClosingAsAnOperation) {
    const bool pty = GetParam() == LinkKind::kPty;
    EXPECT_EQ(session.IsComOpen(), pty);
    EXPECT_EQ(session.IsLibraryOpen(), !pty);
    EXPECT_EQ(session.GetPortNumber(), pty ? 1 : 0);
    const int begins = seen.begins;
    session.Close();
    EXPECT_EQ(seen.begins, begins + 1);
    EXPECT_EQ(seen.ends, seen.begins);
    EXPECT_FALSE(session.IsComOpen());
    EXPECT_FALSE(session.IsLibraryOpen());
    EXPECT_FALSE(session.IsConnected());
}

TEST_P(SessionTest, ProgressComesOnTheCallersThreadFromNothingToAll) {
    EXPECT_TRUE(session.UploadAll().Ok());
    ASSERT_GE(seen.progress.size(), 2u);
    EXPECT_EQ(seen.progress.front(), 0);
    EXPECT_EQ(seen.progress.back(), 76);
    for (size_t k = 1; k < seen.progress.size(); ++k) {
        EXPECT_GT(seen.progress[k], seen.progress[k - 1]);
    }
    ASSERT_EQ(seen.ended.size(), 1u);
    EXPECT_EQ(seen.ended[0].outcome, ResultKind::kOk);
    EXPECT_FALSE(seen.offThread);
}

TEST_P(SessionTest, CleanupReachesACameraThatIsThereAfterAFailure) {
    Fault("bad-ack=4");
    {
        const CCameraSession::Operation operation(session);
        EXPECT_FALSE(session.SendSetting(kSetFactoryAccess, 0x5A3C).Ok());
        EXPECT_FALSE(session.SendSetting(kSetMaskingOnOff, 1).Ok());
        const CCameraSession::Cleanup cleanup(session);
        EXPECT_TRUE(session.SendSetting(kSetFactoryAccess, 0).Ok());
    }
    const auto messages = Messages(Core());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "01FF0160000000");
    for (const std::string& m : messages) {
        EXPECT_NE(m.substr(0, 8), Head(28, false)) << "the failed operation's own write went out";
    }
    EXPECT_EQ(seen.reports.size(), 1u);
}

TEST_P(SessionTest, AGoneCameraIsNotConnectedUntilAnExchangeGoesThrough) {
    EXPECT_TRUE(session.UploadAll().Ok());
    EXPECT_TRUE(session.HasCameraValues());
    const int changes = seen.connectionChanges;
    Fault("silent");
    EXPECT_FALSE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_FALSE(session.IsConnected());
    EXPECT_FALSE(session.HasCameraValues());
    EXPECT_EQ(seen.connectionChanges, changes + 1);
    // A camera that stays away does not cleanup-write into the void.
    {
        const CCameraSession::Operation operation(session);
        EXPECT_FALSE(session.SendSetting(kSetGammaOnOff, 1).Ok());
        Core().ClearRecord();
        const CCameraSession::Cleanup cleanup(session);
        EXPECT_FALSE(session.SendSetting(kSetFactoryAccess, 0).Ok());
    }
    EXPECT_EQ(BytesSent(), 0u);
    Fault("");
    EXPECT_TRUE(session.SendSetting(kSetGammaOnOff, 1).Ok());
    EXPECT_TRUE(session.IsConnected());
    // One setting is not the whole image.
    EXPECT_FALSE(session.HasCameraValues());
    EXPECT_TRUE(session.UploadAll().Ok());
    EXPECT_TRUE(session.HasCameraValues());
}

TEST_P(SessionTest, ABadAnswerIsAFailureButTheCameraIsStillThere) {
    // Every reply spoiled: the read fails with a code of a bad answer, which
    // says nothing of a camera gone.
    Fault("bad-checksum=100");
    EXPECT_FALSE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_TRUE(session.IsConnected());
}

// What keeps the settings learns of each change the person's calls bring
// into the image, and of nothing else: not a value the image held already,
// not a setting that is never read, not a write of the image as it is, not
// the program's own reads, not a failure.
TEST_P(SessionTest, TheObserverHearsOfEachChangeToTheImage) {
    const int gamma = session.GetValue(kSetGammaOnOff);
    // The other value of GAMMA, whatever the steps before left.
    const auto flipped = [&] { return 1 - session.GetValue(kSetGammaOnOff); };
    struct Step {
        const char* what;
        std::function<void()> call;
        int changes;
    };
    const Step steps[] = {
        {"the value it holds", [&] { (void)session.SendSetting(kSetGammaOnOff, gamma); }, 0},
        {"another value", [&] { (void)session.SendSetting(kSetGammaOnOff, 1 - gamma); }, 1},
        {"a setting never read", [&] { (void)session.UploadSetting(kSetReserved); }, 0},
        {"a whole read", [&] { (void)session.UploadAll(); }, 1},
        {"a whole write of the image", [&] { (void)session.SendAll(); }, 0},
        {"a whole write of other values",
         [&] {
             CSettingsFile::Values other = CSettingsFile::ValuesOf(session.Image());
             other[kSetGammaOnOff] = flipped();
             (void)session.SendAll(other);
         },
         1},
        {"the program's own reads",
         [&] {
             const CCameraSession::OwnReads own(session);
             (void)session.UploadSetting(kSetGammaOnOff);
             (void)session.UploadAll();
         },
         0},
        {"a gone camera",
         [&] {
             Unplug();
             (void)session.SendSetting(kSetGammaOnOff, flipped());
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        seen.imageChanges = 0;
        step.call();
        EXPECT_EQ(seen.imageChanges, step.changes);
    }
    EXPECT_FALSE(seen.offThread);
}

TEST_P(SessionTest, WhatTheCameraHoldsFollowsReadsWritesFilesAndAGoneCamera) {
    EXPECT_FALSE(session.FromCamera(kSetGammaOnOff)) << "nothing was read yet";
    EXPECT_FALSE(session.HasCameraValues());
    EXPECT_TRUE(session.UploadAll().Ok());
    EXPECT_TRUE(session.FromCamera(kSetGammaOnOff));
    EXPECT_FALSE(session.FromCamera(kSettingCount - 1)) << "a setting no read brings";

    // Values that came from elsewhere, as from a settings file: only those
    // that differ from the camera's are not the camera's.
    CCamInfo& image = session.Image();
    const int gamma = image.GetValue(kSetGammaOnOff);
    const int level = image.GetValue(kSetGammaLevel);
    image.SetValue(kSetGammaOnOff, 1 - gamma);
    image.SetValue(kSetGammaLevel, level);
    EXPECT_FALSE(session.FromCamera(kSetGammaOnOff));
    EXPECT_TRUE(session.FromCamera(kSetGammaLevel));
    EXPECT_FALSE(session.HasCameraValues());
    // Sent, it is the camera's again; put back, too.
    const int told = seen.connectionChanges;
    EXPECT_TRUE(session.SendSetting(kSetGammaOnOff, 1 - gamma).Ok());
    EXPECT_TRUE(session.FromCamera(kSetGammaOnOff));
    EXPECT_GT(seen.connectionChanges, told) << "the observer follows each setting";
    image.SetValue(kSetGammaOnOff, gamma);
    EXPECT_FALSE(session.FromCamera(kSetGammaOnOff));
    image.SetValue(kSetGammaOnOff, 1 - gamma);

    // A write the camera refused changes neither the image nor what it holds.
    Fault("bad-ack=100");
    EXPECT_FALSE(session.SendSetting(kSetGammaLevel, level + 1).Ok());
    EXPECT_TRUE(session.FromCamera(kSetGammaLevel));
    EXPECT_TRUE(session.IsConnected());

    // A writing of all settings stopped part-way: what went in is the
    // camera's, what did not is not where it differs.
    Fault("");
    image.SetValue(kSetKnee, 1 - image.GetValue(kSetKnee));                // late in the order
    image.SetValue(kSetTriggerMode, 1 - image.GetValue(kSetTriggerMode));  // early
    seen.onProgress = [this](int done) {
        if (done >= 5) {
            session.RequestStop();
        }
    };
    EXPECT_TRUE(session.SendAll().Stopped());
    seen.onProgress = {};
    EXPECT_TRUE(session.FromCamera(kSetTriggerMode));
    EXPECT_FALSE(session.FromCamera(kSetKnee));
    EXPECT_TRUE(session.FromCamera(kSetGammaLevel));

    // Gone: nothing is the camera's any more, not even after it answers
    // again, until it is read.
    Fault("silent");
    EXPECT_FALSE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_FALSE(session.FromCamera(kSetTriggerMode));
    Fault("");
    EXPECT_TRUE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_TRUE(session.FromCamera(kSetShutterSpeed));
    EXPECT_FALSE(session.FromCamera(kSetTriggerMode));
    EXPECT_TRUE(session.UploadAll().Ok());
    EXPECT_TRUE(session.HasCameraValues());
}

TEST_P(SessionTest, TheNextOperationReopensTheLineTheCameraWentAwayFrom) {
    EXPECT_TRUE(session.UploadAll().Ok());
    Unplug();
    EXPECT_FALSE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_FALSE(session.IsConnected());
    ASSERT_EQ(seen.reports.size(), 1u);
    // A library's short count is told as the code its purge left.
    const std::string code = GetParam() == LinkKind::kPty ? "Serial communication I/O error."
                                                          : "Communication port not opened.";
    EXPECT_EQ(seen.reports[0].text, "ERROR - " + code + kAdvice);

    if (GetParam() == LinkKind::kPty) {
        // Still away: the reopening fails, and that is the one report.
        seen.reports.clear();
        EXPECT_FALSE(session.UploadAll().Ok());
        ASSERT_EQ(seen.reports.size(), 1u);
        EXPECT_EQ(seen.reports[0].text, "ERROR - Can not open communciation port." + kAdvice);
        EXPECT_FALSE(seen.reports[0].detail.empty()) << "the system's words for it";
        ASSERT_EQ(seen.ended.size(), 2u);
        EXPECT_EQ(seen.ended[1].done, 0);
        EXPECT_FALSE(session.IsConnected());
        Plug();
    }

    // Back: the next operation reaches it the same way, at the same speed
    // (the camera hears no other), and nothing is reported.
    seen.reports.clear();
    EXPECT_TRUE(session.UploadAll().Ok());
    EXPECT_TRUE(seen.reports.empty()) << seen.reports[0].text;
    EXPECT_TRUE(session.IsConnected());
    EXPECT_TRUE(session.HasCameraValues());
    EXPECT_EQ(Frames(), 76u);
    if (GetParam() == LinkKind::kPty) {
        EXPECT_EQ(session.GetPortNumber(), 1);
        EXPECT_EQ(session.GetBaudRate(), kBaud);
    }
}

TEST_P(SessionTest, OneReopeningAnOperationAndNoneForTheWindowsOwnReads) {
    Fault("silent");
    EXPECT_FALSE(session.UploadSetting(kSetShutterSpeed).Ok());
    // The camera is still silent: the operation reopens once, meets the
    // silence once, and its later calls reach nothing.
    Core().ClearRecord();
    {
        const CCameraSession::Operation operation(session);
        EXPECT_FALSE(session.SendSetting(kSetGammaOnOff, 1).Ok());
        const size_t sent = BytesSent();
        EXPECT_GT(sent, 0u);
        EXPECT_FALSE(session.SendSetting(kSetGammaLevel, 1).Ok());
        EXPECT_EQ(BytesSent(), sent);
    }
    // A read of the window's own does not reopen what went away.
    Fault("");
    Unplug();
    if (GetParam() == LinkKind::kPty) {
        Plug();
    }
    {
        const CCameraSession::Operation operation(session, CCameraSession::Telling::kSilent);
        EXPECT_FALSE(session.Transact("00FF8210000000").Ok());
    }
    EXPECT_FALSE(session.IsConnected());
    if (GetParam() == LinkKind::kPty) {
        EXPECT_EQ(Frames(), 0u) << "the camera plugged in again heard nothing";
    }
    // A person's action does.
    EXPECT_TRUE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_TRUE(session.IsConnected());
}

TEST_P(SessionTest, AClosedConnectionIsNotReopened) {
    session.Close();
    EXPECT_FALSE(session.UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_FALSE(session.IsConnected());
    EXPECT_FALSE(session.IsComOpen());
}

INSTANTIATE_TEST_SUITE_P(Links, SessionTest, ::testing::Values(LinkKind::kPty, LinkKind::kLibrary),
                         [](const auto& info) { return std::string(LinkName(info.param)); });

// A waiter that, like a window reached from inside the wait, calls the
// session again while the line's thread works.
class ReenteringWaiter : public CCameraSession::Waiter {
public:
    explicit ReenteringWaiter(CCameraSession& session) : m_session(session) {}
    void Wait() override {
        if (!inner) {
            inner = m_session.SendSetting(kSetGammaOnOff, 1);
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_woken.wait(lock, [this] { return m_pending; });
        m_pending = false;
    }
    void Wake() override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
        }
        m_woken.notify_one();
    }
    // The call made from inside the wait, once it was made.
    std::optional<CResult<int>> inner;

private:
    CCameraSession& m_session;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_pending = false;
};

TEST(SessionLine, ACallFromInsideAWaitIsRefusedWithoutTouchingTheLine) {
    sim::PtyCamera camera;
    setenv("WXLM_COM1", camera.SlavePath().c_str(), 1);
    CCameraSession session;
    session.SetTimeBase(TestTime());
    ASSERT_TRUE(session.ConnectPort(1, 9600).Ok());
    ReenteringWaiter waiter(session);
    session.SetWaiter(&waiter);
    camera.Core().ClearRecord();
    EXPECT_TRUE(session.UploadSetting(kSetShutterSpeed).Ok());
    ASSERT_TRUE(waiter.inner.has_value());
    EXPECT_TRUE(waiter.inner->Busy());
    const auto messages = Messages(camera.Core());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, 8), Head(4, true));
    session.SetWaiter(nullptr);
    unsetenv("WXLM_COM1");
}

}  // namespace
