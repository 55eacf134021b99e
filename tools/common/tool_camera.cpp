/*
 * Wraps one CCamera for the tools. Every public call first runs Begin, which puts the call's time
 * bound on the camera. It then runs one camera operation and turns any CFailure into a Failure
 * through Finish or Failed. Bounds are chosen in this order: a BoundAllCalls bound, then a
 * one-shot LimitNextCall bound, then the constructor's deadline. m_call keeps the chosen length
 * for the failure text, and m_limit keeps its end. Waits inside Open use Pause, so a stop request
 * cuts them short.
 */
#include "tool_camera.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

ToolCamera::ToolCamera(int modelCode, std::chrono::milliseconds deadline)
    : m_camera(modelCode), m_deadline(deadline) {}

void ToolCamera::Begin() {
    constexpr std::chrono::milliseconds kNone{0};
    // A shared bound wins, so LimitNextCall has no effect while it is set. m_call becomes the
    // total given to BoundAllCalls, so the text names that total.
    if (m_shared) {
        m_call = m_deadline;
        m_limit = m_shared;
    } else {
        // For example, with a deadline of 5000 ms and LimitNextCall(200), this call gets 200 ms
        // and later calls get 5000 again. A length of 0 leaves m_limit empty, which means no
        // bound.
        m_call = m_next != kNone ? m_next : m_deadline;
        m_limit.reset();
        if (m_call != kNone) {
            m_limit = platform::Deadline::Unscaled(m_call);
        }
    }
    // Cleared on every call, so a one-shot bound never carries over to the next call.
    m_next = kNone;
    m_camera.SetOverallLimit(m_limit);
}

ToolCamera::Failure ToolCamera::Failed(const CFailure& failure) const {
    // A stop has no code of its own: it is worded as the time-out that a
    // stop ends the exchange it cuts short with.
    Failure failed;
    failed.stopped = failure.Kind() == ResultKind::kStopped;
    const ErrorCode code = failed.stopped ? kErrTimeout : failure.Code();
    failed.code = code;
    // A stop at the bound is worded with the bound's length and has no detail. Any other failure
    // is worded from its code, with the system's detail.
    failed.deadline = m_camera.StoppedAtLimit();
    if (failed.deadline) {
        failed.text = DeadlineStopText(m_call);
    } else {
        FormatErrorMessage(code, failed.text);
        failed.detail = failure.Detail();
    }
    return failed;
}

bool ToolCamera::Pause(std::chrono::milliseconds time) const {
    // Without a stop request this is a plain sleep that nothing can cut short, so it always
    // returns false.
    if (m_stop != nullptr) {
        return m_stop->WaitFor(time);
    }
    std::this_thread::sleep_for(time);
    return false;
}

CResultOf<void, ToolCamera::Failure> ToolCamera::Open(const CameraLink& link,
                                                      std::chrono::milliseconds waitLock) {
    using std::chrono::milliseconds;
    Begin();
    // The lock wait has a clock of its own, separate from the call's bound. Whichever ends first
    // ends the retries.
    const platform::Deadline waitUntil = platform::Deadline::Unscaled(waitLock);
    for (;;) {
        const CResult<> result = OpenCameraLink(m_camera, link);
        if (result || waitLock == milliseconds(0) || !m_camera.PortHeldByOther() ||
            waitUntil.Expired() || (m_limit && m_limit->Expired())) {
            return Finish(result);
        }
        // Pauses are at most 100 ms and are cut to what is left of either clock. With a waitLock
        // of 250 ms, tries come at about 0, 100, 200 and 250 ms, and the last try returns its
        // failure.
        milliseconds pause = std::min(milliseconds(100), waitUntil.Remaining());
        if (m_limit) {
            pause = std::min(pause, m_limit->Remaining());
        }
        // On a stop request, the last failed open is what gets returned.
        if (Pause(pause)) {
            return Finish(result);
        }
    }
}

CResultOf<CSettingsFile::Values, ToolCamera::Failure> ToolCamera::ReadAll() {
    Begin();
    if (const CResult<> read = m_camera.ReadAll(); !read) {
        return Failed(read.Error());
    }
    return CSettingsFile::ValuesOf(m_camera.Image());
}

CResultOf<int32_t, ToolCamera::Failure> ToolCamera::Get(int index) {
    Begin();
    if (const CResult<int> read = m_camera.ReadSetting(index); !read) {
        return Failed(read.Error());
    }
    // The value is taken from the camera's image, which ReadSetting has just filled.
    return m_camera.GetValue(index);
}

CResultOf<void, ToolCamera::Failure> ToolCamera::Set(int index, int value) {
    Begin();
    return Finish(m_camera.WriteSetting(index, value));
}

CResultOf<void, ToolCamera::Failure> ToolCamera::WriteAll(const CSettingsFile::Values& values) {
    Begin();
    // Only the write-flagged settings of values go into the image before the whole image is
    // written.
    CSettingsFile::LoadWritable(values, m_camera.Image());
    return Finish(m_camera.WriteAll());
}

CResultOf<void, ToolCamera::Failure> ToolCamera::Send(const std::string& message) {
    Begin();
    return Finish(m_camera.DeliverMessage(message));
}

CResultOf<std::string, ToolCamera::Failure> ToolCamera::Transact(const std::string& message) {
    Begin();
    CResult<std::string> got = m_camera.Transact(message);
    if (!got) {
        return Failed(got.Error());
    }
    return std::move(got).Value();
}

CResultOf<void, ToolCamera::Failure> ToolCamera::Search(const CCameraSearch& search,
                                                        const CCameraSearch::Found& found) {
    Begin();
    if (search.Run(m_camera, found)) {
        return {};
    }
    // The search ends early only for a stop request or at the bound, and
    // a step past the bound fails with the time-out code.
    return Failed(m_camera.StopRequested() ? CFailure::Stopped() : CFailure::Error(kErrTimeout));
}

void ToolCamera::Close() {
    m_camera.Close();
}
