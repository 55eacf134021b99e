#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "camera/cam_info.h"
#include "comm/result.h"

class CProtocol;

// Moves settings between a settings image and the camera at the other end
// of a protocol link: one setting, or every setting a whole-image transfer
// takes. The tools' camera runs it on its own thread, the desktop program's
// session on its line's thread while the image's owner waits; neither keeps
// a copy of these rules. A failure is the link's, passed on as it came.
class CSettingTransfer {
public:
    // How far a whole-image transfer has come: done exchanges of count. It
    // is told (0, count) before the first exchange, (k, count) after the
    // k-th, so (count, count) once a transfer has gone through; a transfer
    // that fails stops telling.
    using ProgressCallback = std::function<void(int done, int count)>;
    // Asked before each exchange of WriteAll and ReadAll; true ends the
    // transfer there. A stop request on the link ends it there too, and
    // also in the middle of an exchange.
    using StopCheck = std::function<bool()>;

    // Both must outlive the transfer.
    CSettingTransfer(CProtocol& link, CCamInfo& image) : m_link(link), m_image(image) {}

    // 1 if the image's value changed, 0 if not.
    CResult<int> WriteSetting(int index, int value);
    CResult<int> ReadSetting(int index);
    // Sends values in place of the image's: each setting's value goes into
    // the image only once the camera took it, so a transfer that ends early
    // leaves the image as the camera is. Fails with the first exchange's
    // failure, or as stopped when the stop check or a stop request ended
    // it; the settings already moved stay moved.
    CResult<> WriteAll(const std::array<int32_t, kSettingCount>& values);
    // The same for reading every readable setting into the image.
    CResult<> ReadAll();

    // The exchanges of WriteAll and ReadAll: one per setting with the write
    // (read) flag.
    static int WriteAllCount();
    static int ReadAllCount();

    // Empty for none.
    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    void SetStopCheck(StopCheck check) { m_stopCheck = std::move(check); }

private:
    void Progress(int done, int count) const;
    bool StopAsked() const;
    // A failed exchange of a transfer: stopped when a stop request cut it
    // short, whatever code the cut left behind.
    CFailure TransferFailed(const CFailure& failure) const;

    CProtocol& m_link;
    CCamInfo& m_image;
    ProgressCallback m_progress;
    StopCheck m_stopCheck;
};
