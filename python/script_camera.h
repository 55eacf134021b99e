#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "camera/camera.h"
#include "camera/settings_file.h"
#include "camera_link.h"
#include "platform/stop_request.h"

// One camera as a script holds it: the camera object of wxlm-cli over one
// way to the camera, with an optional time bound on each call. Plain C++, so
// the Python binding can run every call with the interpreter's lock
// released; the binding sees to it that one call runs at a time.
class ScriptCamera {
public:
    // Why the last call failed.
    struct Failure {
        int code = 0;           // the error register's code
        std::string text;       // "ERROR - ...", or the deadline's text
        std::string detail;     // why, where the system said; may be empty
        bool deadline = false;  // stopped at the deadline
    };

    // modelCode is the camera's model: the image starts at its defaults, and
    // they decide which values may be written (a setting's default for the
    // model may lie outside its range). deadline bounds each later call;
    // 0 for none.
    ScriptCamera(int modelCode, std::chrono::milliseconds deadline);

    // Each returns 0 on success, or a negative code with LastFailure() set.
    int Open(const CameraLink& link);
    int ReadAll(CSettingsFile::Values& values);
    int Get(int index, int32_t& value);
    int Set(int index, int value);
    // Writes the settings that files carry (the write flag) from values.
    int WriteAll(const CSettingsFile::Values& values);
    int Send(const std::string& message);
    int Transact(const std::string& message, std::string& reply);
    void Close();
    // The next call alone is bounded by time instead of the camera's own
    // bound; 0 keeps that.
    void LimitNextCall(std::chrono::milliseconds time) { m_next = time; }
    // Every byte of the calls from now on, until it is set empty (see
    // CComm::SetTraceSink).
    void SetTrace(CComm::TraceSink sink) { m_camera.SetTraceSink(std::move(sink)); }

    // Lets go of the line without touching it (see CComm::Abandon).
    void Abandon() { m_camera.Abandon(); }

    // Every wait of every call watches stop (see CComm::SetStopRequest),
    // which must outlive the camera.
    void SetStopRequest(const platform::StopRequest* stop) { m_camera.SetStopRequest(stop); }

    const CameraModel& Model() const { return m_camera.Model(); }
    const Failure& LastFailure() const { return m_failure; }

private:
    // Starts a call's time bound.
    void Begin();
    // Records why result failed; returns it, or 0 when it did not.
    int Finish(int result);

    CCamera m_camera;
    std::chrono::milliseconds m_deadline;
    std::chrono::milliseconds m_next{0};
    std::chrono::milliseconds m_call{0};  // the bound of the call under way, 0 for none
    Failure m_failure;
};
