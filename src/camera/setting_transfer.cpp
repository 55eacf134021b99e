/*
 * Moves settings between the image and the camera one exchange at a time. Each exchange goes to
 * the stored memory with the codes, register and range of the setting's table row. WriteAll and
 * ReadAll walk the table in index order, skip rows lacking their flag, check for a stop before
 * each exchange and report progress after it. The first failure ends the walk and is reported as
 * stopped when the link had a stop request.
 */
#include "camera/setting_transfer.h"

#include "comm/protocol.h"

namespace {

// Counts the table rows carrying flag, which is the number of exchanges a whole-image transfer
// makes.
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

CResult<int> CSettingTransfer::WriteSetting(int index, int value) {
    const SettingRow& row = GetSettingRow(index);
    // The value goes out unchecked against the range; callers keep to it.
    // Settings live in the stored memory, so they outlast a power cycle.
    if (CResult<> sent = m_link.SendCommand(RegisterMemory::kStored, row.writeCode, row.address,
                                            row.minimum, row.maximum, value);
        !sent) {
        return sent.Error();
    }
    // The image changes only after the camera accepted the value, and SetValue's 1 or 0 becomes
    // the result.
    return m_image.SetValue(index, value);
}

CResult<int> CSettingTransfer::ReadSetting(int index) {
    const SettingRow& row = GetSettingRow(index);
    if ((row.flags & kReadFlag) == 0) {
        // A row without the read flag costs no exchange and leaves the image as it is; ReadAll
        // relies on this to pass over such rows.
        return 0;
    }
    const CResult<uint32_t> value = m_link.ReadValue(RegisterMemory::kStored, row.readCode,
                                                     row.address, row.minimum, row.maximum);
    if (!value) {
        return value.Error();
    }
    return m_image.SetValue(index, static_cast<int>(value.Value()));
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
    // The caller's check runs first; the link's stop request is still asked when no check is set
    // or the check returns false.
    return (m_stopCheck && m_stopCheck()) || m_link.StopRequested();
}

CFailure CSettingTransfer::TransferFailed(const CFailure& failure) const {
    return m_link.StopRequested() ? CFailure::Stopped() : failure;
}

CResult<> CSettingTransfer::WriteAll(const std::array<int32_t, kSettingCount>& values) {
    const int count = WriteAllCount();
    int done = 0;
    Progress(done, count);
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & kWriteFlag) == 0) {
            continue;
        }
        if (StopAsked()) {
            return CFailure::Stopped();
        }
        if (CResult<int> written = WriteSetting(i, values[static_cast<size_t>(i)]); !written) {
            return TransferFailed(written.Error());
        }
        Progress(++done, count);
    }
    return {};
}

CResult<> CSettingTransfer::ReadAll() {
    const int count = ReadAllCount();
    int done = 0;
    Progress(done, count);
    for (int i = 0; i < kSettingCount; ++i) {
        // A setting without the read flag costs no exchange, so no stop is
        // owed before it.
        if ((GetSettingRow(i).flags & kReadFlag) != 0 && StopAsked()) {
            return CFailure::Stopped();
        }
        if (CResult<int> read = ReadSetting(i); !read) {
            return TransferFailed(read.Error());
        }
        // A setting without the read flag costs no exchange.
        if ((GetSettingRow(i).flags & kReadFlag) != 0) {
            Progress(++done, count);
        }
    }
    return {};
}
