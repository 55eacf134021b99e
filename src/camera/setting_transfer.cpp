#include "camera/setting_transfer.h"

#include "comm/protocol.h"

namespace {

int CountFlag(uint8_t flag) {
    int count = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & flag) != 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace

int CSettingTransfer::WriteSetting(int index, int value) {
    const SettingRow& row = GetSettingRow(index);
    // The value goes out unchecked against the range; callers keep to it.
    // Settings live in the stored memory, so they outlast a power cycle.
    if (m_link.SendCommand(RegisterMemory::kStored, row.writeCode, row.address, row.minimum,
                           row.maximum, value) < 0) {
        return m_link.SetError(kErrKeep);
    }
    return m_image.SetValue(index, value);
}

int CSettingTransfer::ReadSetting(int index) {
    const SettingRow& row = GetSettingRow(index);
    if ((row.flags & kReadFlag) == 0) {
        return 0;
    }
    uint32_t value = 0;
    if (m_link.ReadValue(RegisterMemory::kStored, row.readCode, row.address, row.minimum,
                         row.maximum, value) < 0) {
        return m_link.SetError(kErrKeep);
    }
    return m_image.SetValue(index, static_cast<int>(value));
}

int CSettingTransfer::WriteAllCount() {
    return CountFlag(kWriteFlag);
}

int CSettingTransfer::ReadAllCount() {
    return CountFlag(kReadFlag);
}

void CSettingTransfer::Progress(int done, int count) const {
    if (m_progress) {
        m_progress(done, count);
    }
}

bool CSettingTransfer::StopAsked() const {
    return (m_stopCheck && m_stopCheck()) || m_link.StopRequested();
}

int CSettingTransfer::TransferFailed() {
    return m_link.StopRequested() ? CComm::kStopped : m_link.SetError(kErrKeep);
}

int CSettingTransfer::WriteAll(const std::array<int32_t, kSettingCount>& values) {
    const int count = WriteAllCount();
    int done = 0;
    Progress(done, count);
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & kWriteFlag) == 0) {
            continue;
        }
        if (StopAsked()) {
            return CComm::kStopped;
        }
        if (WriteSetting(i, values[static_cast<size_t>(i)]) < 0) {
            return TransferFailed();
        }
        Progress(++done, count);
    }
    return 0;
}

int CSettingTransfer::ReadAll() {
    const int count = ReadAllCount();
    int done = 0;
    Progress(done, count);
    for (int i = 0; i < kSettingCount; ++i) {
        // A setting without the read flag costs no exchange, so no stop is
        // owed before it.
        if ((GetSettingRow(i).flags & kReadFlag) != 0 && StopAsked()) {
            return CComm::kStopped;
        }
        if (ReadSetting(i) < 0) {
            return TransferFailed();
        }
        // A setting without the read flag costs no exchange.
        if ((GetSettingRow(i).flags & kReadFlag) != 0) {
            Progress(++done, count);
        }
    }
    return 1;
}
