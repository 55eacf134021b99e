#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "camera/cam_info.h"
#include "camera/setting_transfer.h"
#include "comm/protocol.h"

// A camera as a tool on one thread has it: the settings image beside the
// protocol link that reaches the camera, so a setting is sent or read by its
// index alone.
class CCamera {
public:
    static constexpr int kMaxPort = CComm::kMaxPort;

    // See CSettingTransfer.
    using ProgressCallback = CSettingTransfer::ProgressCallback;
    using StopCheck = CSettingTransfer::StopCheck;

    // The image starts at the model's defaults (see CCamInfo).
    explicit CCamera(int modelCode = kModelLM260) : m_image(modelCode) {}

    CCamInfo& Image() { return m_image; }
    const CCamInfo& Image() const { return m_image; }
    CProtocol& Link() { return m_link; }
    const CProtocol& Link() const { return m_link; }

    // 1 if the stored value changed, 0 if not.
    CResult<int> WriteSetting(int index, int value) {
        return Transfer().WriteSetting(index, value);
    }
    CResult<int> ReadSetting(int index) { return Transfer().ReadSetting(index); }
    // Fails with the first exchange's failure, or as stopped when the stop
    // check or a stop request ended it; the settings already moved stay
    // moved.
    CResult<> WriteAll();
    // The same with values of the caller's in place of the image's: each
    // setting's value goes into the image only once the camera took it, so
    // a transfer that ends early leaves the image as the camera is.
    CResult<> WriteAll(const std::array<int32_t, kSettingCount>& values) {
        return Transfer().WriteAll(values);
    }
    CResult<> ReadAll() { return Transfer().ReadAll(); }

    static int WriteAllCount() { return CSettingTransfer::WriteAllCount(); }
    static int ReadAllCount() { return CSettingTransfer::ReadAllCount(); }

    // Replaces the callback of WriteAll and ReadAll; an empty one stops it.
    void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // Replaces the stop check of WriteAll and ReadAll; an empty one never
    // stops.
    void SetStopCheck(StopCheck check) { m_stopCheck = std::move(check); }

    // The image (see CCamInfo).
    int GetValue(int index) const { return m_image.GetValue(index); }
    int SetValue(int index, int value) { return m_image.SetValue(index, value); }
    const CameraModel& Model() const { return m_image.Model(); }
    void SetModel(int modelCode) { m_image.SetModel(modelCode); }
    int GetDefault(int index) const { return m_image.GetDefault(index); }
    int ResetToDefault(int index) { return m_image.ResetToDefault(index); }

    // The link (see CProtocol, CComm).
    CResult<> OpenPort(int port, int baud) { return m_link.OpenPort(port, baud); }
    CResult<> OpenDevicePort(const std::string& path, int baud) {
        return m_link.OpenDevicePort(path, baud);
    }
    CResult<> OpenLibrary(const std::string& fileName) { return m_link.OpenLibrary(fileName); }
    void Close() { m_link.Close(); }
    void Abandon() { m_link.Abandon(); }
    CResult<> Purge(uint32_t flags) { return m_link.Purge(flags); }
    CResult<> Pause(std::chrono::milliseconds time) { return m_link.Pause(time); }
    CResult<> DeliverMessage(std::string_view message) { return m_link.DeliverMessage(message); }
    CResult<std::string> Transact(std::string_view message) { return m_link.Transact(message); }
    CResult<> SendCommand(RegisterMemory memory, uint8_t command, uint8_t address, int minimum,
                          int maximum, int value) {
        return m_link.SendCommand(memory, command, address, minimum, maximum, value);
    }
    CResult<uint32_t> ReadValue(RegisterMemory memory, uint8_t command, uint8_t address,
                                int minimum, int maximum) {
        return m_link.ReadValue(memory, command, address, minimum, maximum);
    }
    int GetPortNumber() const { return m_link.GetPortNumber(); }
    int GetBaudRate() const { return m_link.GetBaudRate(); }
    bool IsComOpen() const { return m_link.IsComOpen(); }
    bool IsLibraryOpen() const { return m_link.IsLibraryOpen(); }
    bool PortHeldByOther() const { return m_link.PortHeldByOther(); }
    void SetTraceSink(CComm::TraceSink sink) { m_link.SetTraceSink(std::move(sink)); }
    void SetNoticeSink(CComm::NoticeSink sink) { m_link.SetNoticeSink(std::move(sink)); }
    void SetTimeBase(const platform::TimeBase& time) { m_link.SetTimeBase(time); }
    const platform::TimeBase& Time() const { return m_link.Time(); }
    void SetStopRequest(const platform::StopRequest* stop) { m_link.SetStopRequest(stop); }
    bool StopRequested() const { return m_link.StopRequested(); }
    void SetConnectLimit(std::optional<platform::Deadline> limit) { m_link.SetConnectLimit(limit); }
    void SetOverallLimit(std::optional<platform::Deadline> limit) { m_link.SetOverallLimit(limit); }
    bool StoppedAtLimit() const { return m_link.StoppedAtLimit(); }
    void SetProbing(bool probing) { m_link.SetProbing(probing); }

private:
    CSettingTransfer Transfer();

    CCamInfo m_image;
    CProtocol m_link;
    ProgressCallback m_progress;
    StopCheck m_stopCheck;
};
