/*
 * Wraps one CCamera so that each call a script makes is bounded in time and leaves its failure
 * behind. Every call except Close() runs Begin(), then the camera operation, then Finish().
 * Begin() spends the one-call bound set by LimitNextCall(), and Finish() fills the Failure that
 * LastFailure() returns.
 */
#include "script_camera.h"

#include <chrono>
#include <optional>

#include "platform/deadline.h"

ScriptCamera::ScriptCamera(int modelCode, std::chrono::milliseconds deadline)
    : m_camera(modelCode), m_deadline(deadline) {}

void ScriptCamera::Begin() {
    // Cleared first, so LastFailure() never reports an earlier call's failure after this one
    // succeeds.
    m_failure = Failure();
    constexpr std::chrono::milliseconds kNone{0};
    // With a deadline of 5000 ms and LimitNextCall(200), this call gets 200 ms, and m_next reset
    // to 0 means the next call gets 5000 again.
    m_call = m_next != kNone ? m_next : m_deadline;
    m_next = kNone;
    if (m_call != kNone) {
        m_camera.SetOverallLimit(platform::Deadline::Unscaled(m_call));
    } else {
        m_camera.SetOverallLimit(std::nullopt);
    }
}

int ScriptCamera::Finish(int result) {
    if (result >= 0) {
        return 0;
    }
    m_failure.code = m_camera.GetError();
    m_failure.deadline = m_camera.StoppedAtLimit();
    // A stop at the limit gives the deadline's text instead of the camera's error message, and
    // detail stays empty.
    if (m_failure.deadline) {
        m_failure.text = DeadlineStopText(m_call);
    } else {
        m_camera.GetErrorMessage(m_failure.text);
        m_failure.detail = m_camera.GetErrorDetail();
    }
    return result;
}

int ScriptCamera::Open(const CameraLink& link) {
    Begin();
    return Finish(OpenCameraLink(m_camera, link));
}

int ScriptCamera::ReadAll(CSettingsFile::Values& values) {
    Begin();
    const int result = Finish(m_camera.ReadAll());
    // On failure the caller's values are left as they were.
    if (result == 0) {
        for (int i = 0; i < kSettingCount; ++i) {
            values[static_cast<size_t>(i)] = m_camera.GetValue(i);
        }
    }
    return result;
}

int ScriptCamera::Get(int index, int32_t& value) {
    Begin();
    const int result = Finish(m_camera.ReadSetting(index));
    if (result == 0) {
        value = m_camera.GetValue(index);
    }
    return result;
}

int ScriptCamera::Set(int index, int value) {
    Begin();
    return Finish(m_camera.WriteSetting(index, value));
}

int ScriptCamera::WriteAll(const CSettingsFile::Values& values) {
    Begin();
    // Only the writable settings are copied into the image, so the others keep what the image
    // already held.
    CSettingsFile::LoadWritable(values, m_camera.Image());
    return Finish(m_camera.WriteAll());
}

int ScriptCamera::Send(const std::string& message) {
    Begin();
    return Finish(m_camera.DeliverMessage(message));
}

int ScriptCamera::Transact(const std::string& message, std::string& reply) {
    Begin();
    return Finish(m_camera.Transact(message, reply));
}

// No Begin() or Finish(): closing has no time bound and leaves LastFailure() untouched.
void ScriptCamera::Close() {
    m_camera.Close();
}
