#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "camera/camera.h"
#include "camera/settings_file.h"
#include "camera_link.h"
#include "camera_search.h"
#include "platform/deadline.h"
#include "platform/result.h"
#include "platform/stop_request.h"

// One camera as a tool holds it, wxlm-cli and a script alike: the camera
// object over one way to the camera, a time bound on each call, and why a
// call failed, worded once for both. Plain C++, so the Python binding
// can run every call with the interpreter's lock released; whoever holds
// it sees to it that one call runs at a time.
class ToolCamera {
public:
    // Why a call failed.
    struct Failure {
        int code = 0;           // the failure's code; the time-out's for a stop
        std::string text;       // "ERROR - ...", or the deadline's text
        std::string detail;     // why, where the system said; may be empty
        bool stopped = false;   // a stop request, not the camera, ended the call
        bool deadline = false;  // stopped at the deadline

        // text, and detail after between when there is one.
        std::string Full(const std::string& between) const {
            return detail.empty() ? text : text + between + detail;
        }
    };

    // modelCode is the camera's model: the image starts at its defaults, and
    // they decide which values may be written (a setting's default for the
    // model may lie outside its range). deadline bounds each later call;
    // 0 for none.
    ToolCamera(int modelCode, std::chrono::milliseconds deadline);

    // Each returns what it read, or why it failed. With waitLock, a port
    // another program holds is tried again every 0.1 s until it is free,
    // waitLock is up, the call's bound passes or a stop is requested.
    CResultOf<void, Failure> Open(
        const CameraLink& link, std::chrono::milliseconds waitLock = std::chrono::milliseconds(0));
    CResultOf<CSettingsFile::Values, Failure> ReadAll();
    CResultOf<int32_t, Failure> Get(int index);
    CResultOf<void, Failure> Set(int index, int value);
    // Writes the settings that files carry (the write flag) from values.
    CResultOf<void, Failure> WriteAll(const CSettingsFile::Values& values);
    CResultOf<void, Failure> Send(const std::string& message);
    // The camera's reply.
    CResultOf<std::string, Failure> Transact(const std::string& message);
    // Tells found about each place of search as it is done; fails when the
    // call's bound or a stop request ended the search.
    CResultOf<void, Failure> Search(const CCameraSearch& search, const CCameraSearch::Found& found);
    void Close();

    // Every call from now on is bounded by limit, one bound that runs
    // already (a whole command's), which was given as total: the failure
    // text names total, as the person gave it.
    void BoundAllCalls(const platform::Deadline& limit, std::chrono::milliseconds total) {
        m_shared = limit;
        m_deadline = total;
    }
    // The next call alone is bounded by time instead of the camera's own
    // bound; 0 keeps that. A bound of BoundAllCalls() stays.
    void LimitNextCall(std::chrono::milliseconds time) { m_next = time; }
    // Every byte of the calls from now on, until it is set empty (see
    // CComm::SetTraceSink).
    void SetTrace(CComm::TraceSink sink) { m_camera.SetTraceSink(std::move(sink)); }
    // What the connection says to the operator (see CComm::SetNoticeSink).
    void SetNoticeSink(CComm::NoticeSink sink) { m_camera.SetNoticeSink(std::move(sink)); }

    // Lets go of the line without touching it (see CComm::Abandon).
    void Abandon() { m_camera.Abandon(); }

    // Every wait of every call watches stop (see CComm::SetStopRequest),
    // which must outlive the camera.
    void SetStopRequest(const platform::StopRequest* stop) {
        m_stop = stop;
        m_camera.SetStopRequest(stop);
    }

    const CameraModel& Model() const { return m_camera.Model(); }

private:
    // Starts a call's time bound.
    void Begin();
    // result's failure in the tools' words; its value, where it has one,
    // is the camera's image, which the caller reads.
    template <typename T>
    CResultOf<void, Failure> Finish(const CResult<T>& result) const {
        if (!result) {
            return Failed(result.Error());
        }
        return {};
    }
    Failure Failed(const CFailure& failure) const;
    // Waits time, or less when a stop is requested: true then.
    bool Pause(std::chrono::milliseconds time) const;

    CCamera m_camera;
    const platform::StopRequest* m_stop = nullptr;
    std::chrono::milliseconds m_deadline;
    std::optional<platform::Deadline> m_shared;  // BoundAllCalls()'s
    std::chrono::milliseconds m_next{0};
    std::chrono::milliseconds m_call{0};        // the bound of the call under way, 0 for none
    std::optional<platform::Deadline> m_limit;  // its end, none for no bound
};
