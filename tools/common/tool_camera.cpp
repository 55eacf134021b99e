#include "tool_camera.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

ToolCamera::ToolCamera(int modelCode, std::chrono::milliseconds deadline)
    : m_camera(modelCode), m_deadline(deadline) {}

void ToolCamera::Begin() {
    m_failure = Failure();
    constexpr std::chrono::milliseconds kNone{0};
    if (m_shared) {
        m_call = m_deadline;
        m_limit = m_shared;
    } else {
        m_call = m_next != kNone ? m_next : m_deadline;
        m_limit.reset();
        if (m_call != kNone) {
            m_limit = platform::Deadline::Unscaled(m_call);
        }
    }
    m_next = kNone;
    m_camera.SetOverallLimit(m_limit);
}

int ToolCamera::Failed(const CFailure& failure) {
    // A stop has no code of its own: it is worded as the time-out that a
    // stop ends the exchange it cuts short with.
    const bool stopped = failure.Kind() == ResultKind::kStopped;
    const ErrorCode code = stopped ? kErrTimeout : failure.Code();
    m_failure.code = code;
    m_failure.deadline = m_camera.StoppedAtLimit();
    if (m_failure.deadline) {
        m_failure.text = DeadlineStopText(m_call);
    } else {
        FormatErrorMessage(code, m_failure.text);
        m_failure.detail = failure.Detail();
    }
    return stopped ? CComm::kStopped : -code;
}

bool ToolCamera::Pause(std::chrono::milliseconds time) const {
    if (m_stop != nullptr) {
        return m_stop->WaitFor(time);
    }
    std::this_thread::sleep_for(time);
    return false;
}

int ToolCamera::Open(const CameraLink& link, std::chrono::milliseconds waitLock) {
    using std::chrono::milliseconds;
    Begin();
    const platform::Deadline waitUntil = platform::Deadline::Unscaled(waitLock);
    for (;;) {
        const CResult<> result = OpenCameraLink(m_camera, link);
        if (result || waitLock == milliseconds(0) || !m_camera.PortHeldByOther() ||
            waitUntil.Expired() || (m_limit && m_limit->Expired())) {
            return Finish(result);
        }
        milliseconds pause = std::min(milliseconds(100), waitUntil.Remaining());
        if (m_limit) {
            pause = std::min(pause, m_limit->Remaining());
        }
        if (Pause(pause)) {
            return Finish(result);
        }
    }
}

int ToolCamera::ReadAll(CSettingsFile::Values& values) {
    Begin();
    const int result = Finish(m_camera.ReadAll());
    if (result == 0) {
        values = CSettingsFile::ValuesOf(m_camera.Image());
    }
    return result;
}

int ToolCamera::Get(int index, int32_t& value) {
    Begin();
    const int result = Finish(m_camera.ReadSetting(index));
    if (result == 0) {
        value = m_camera.GetValue(index);
    }
    return result;
}

int ToolCamera::Set(int index, int value) {
    Begin();
    return Finish(m_camera.WriteSetting(index, value));
}

int ToolCamera::WriteAll(const CSettingsFile::Values& values) {
    Begin();
    CSettingsFile::LoadWritable(values, m_camera.Image());
    return Finish(m_camera.WriteAll());
}

int ToolCamera::Send(const std::string& message) {
    Begin();
    return Finish(m_camera.DeliverMessage(message));
}

int ToolCamera::Transact(const std::string& message, std::string& reply) {
    Begin();
    const CResult<std::string> got = m_camera.Transact(message);
    if (got) {
        reply = got.Value();
    }
    return Finish(got);
}

int ToolCamera::Search(const CCameraSearch& search, const CCameraSearch::Found& found) {
    Begin();
    if (search.Run(m_camera, found)) {
        return 0;
    }
    // The search ends early only for a stop request or at the bound, and
    // a step past the bound fails with the time-out code.
    return Failed(m_camera.StopRequested() ? CFailure::Stopped() : CFailure::Error(kErrTimeout));
}

void ToolCamera::Close() {
    m_camera.Close();
}
