#pragma once

#include <array>
#include <functional>

#include "camera/cam_info.h"
#include "comm/protocol.h"

// The settings image joined to the protocol endpoint: a setting is sent or
// read by its index alone. The error register is the protocol's.
class CCamera : public CCamInfo, public CProtocol {
public:
    // How far a whole-image transfer has come: done exchanges of count. It
    // is told (0, count) before the first exchange, (k, count) after the
    // k-th, so (count, count) once a transfer has gone through; a transfer
    // that fails stops telling.
    using ProgressCallback = std::function<void(int done, int count)>;
    // Asked before each exchange of WriteAll and ReadAll; true ends the
    // transfer there. A stop request (SetStopRequest) ends it there too,
    // and also in the middle of an exchange.
    using StopCheck = std::function<bool()>;

    // The image starts at the model's defaults (see CCamInfo).
    explicit CCamera(int modelCode = kModelLM260) : CCamInfo(modelCode) {}

    // 1 if the stored value changed, 0 if not, or a negative code.
    int WriteSetting(int index, int value);
    int ReadSetting(int index);
    // 0, the negative code of the first failure, or kStopped (CComm's) when
    // the stop check or a stop request ended it; the settings already moved
    // stay moved.
    int WriteAll();
    // The same with values of the caller's in place of the image's: each
    // setting's value goes into the image only once the camera took it, so
    // a transfer that ends early leaves the image as the camera is.
    int WriteAll(const std::array<int32_t, kSettingCount>& values);
    // 1, the negative code of the first failure, or kStopped.
    int ReadAll();

    // The exchanges of WriteAll and ReadAll: one per setting with the write
    // (read) flag.
    static int WriteAllCount();
    static int ReadAllCount();

    // Replaces the callback of WriteAll and ReadAll; an empty one stops it.
    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // Replaces the stop check of WriteAll and ReadAll; an empty one never
    // stops.
    void SetStopCheck(StopCheck check) { m_stopCheck = std::move(check); }

private:
    void Progress(int done, int count) const;
    bool StopAsked() const { return (m_stopCheck && m_stopCheck()) || StopRequested(); }
    // A failed exchange of a transfer: kStopped when a stop request cut
    // it short.
    int TransferFailed();

    ProgressCallback m_progress;
    StopCheck m_stopCheck;
};
