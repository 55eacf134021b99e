/*
 * Turns settings files into value sets and back, and compares value sets by the setting table's
 * flags. Encode writes a one-byte header length, the header and 77 little-endian 32-bit values.
 * Decode reads the header through a length-prefixed text reader that also accepts longer length
 * forms and UTF-16. It refuses a different header, then demands that the data end exactly after
 * the values. Outside, LoadWritable and Compared pick settings by the write and read flags, so a
 * row's flags decide what files carry and what comparisons count.
 */
#include "camera/settings_file.h"

#include <cstring>

#include "camera/cam_property.h"
#include "camera/camera_model.h"
#include "camera/setting_values.h"
#include "platform/atomic_file.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Compares n with the bytes left rather than with m_pos + n, so a huge n cannot wrap. m_pos
    // stays within m_size as long as each Consume is preceded by a Has, as ReadText does.
    bool Has(uint64_t n) const { return n <= m_size - m_pos; }
    bool U8(uint8_t& v) {
        if (!Has(1))
            return false;
        v = m_data[m_pos++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (!Has(2))
            return false;
        // Little-endian: bytes 34 12 give 0x1234.
        v = static_cast<uint16_t>(m_data[m_pos] | m_data[m_pos + 1] << 8);
        m_pos += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Has(4))
            return false;
        v = static_cast<uint32_t>(m_data[m_pos]) | static_cast<uint32_t>(m_data[m_pos + 1]) << 8 |
            static_cast<uint32_t>(m_data[m_pos + 2]) << 16 |
            static_cast<uint32_t>(m_data[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    size_t Position() const { return m_pos; }
    const uint8_t* Consume(size_t n) {
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The length prefix of a stored text: one byte below 0xFF; else a 16-bit
// length below 0xFFFF; else a 32-bit length. FF FE FF ahead of the length
// marks a UTF-16 text.
bool ReadTextLength(Reader& in, uint32_t& length, bool& wide) {
    // Traced: 17 gives length 23, narrow; FF FE FF 17 gives length 23, wide; FF 00 01 gives 256;
    // FF FF FF and four more bytes give a 32-bit length.
    wide = false;
    for (;;) {
        uint8_t b;
        if (!in.U8(b))
            return false;
        if (b < 0xFF) {
            length = b;
            return true;
        }
        uint16_t w;
        if (!in.U16(w))
            return false;
        // Only the first FF FE switches to UTF-16; a second one is taken as the 16-bit length
        // 0xFFFE.
        if (w == 0xFFFE && !wide) {
            wide = true;
            continue;
        }
        if (w < 0xFFFF) {
            length = w;
            return true;
        }
        return in.U32(length);
    }
}

bool ReadText(Reader& in, std::string& text) {
    uint32_t length;
    bool wide;
    if (!ReadTextLength(in, length, wide))
        return false;
    // Computed in 64 bits, so a 32-bit length doubled for UTF-16 cannot wrap before Has compares
    // it.
    const uint64_t bytes = static_cast<uint64_t>(length) * (wide ? 2 : 1);
    if (!in.Has(bytes))
        return false;
    const uint8_t* p = in.Consume(static_cast<size_t>(bytes));
    text.clear();
    if (!wide) {
        text.assign(reinterpret_cast<const char*>(p), length);
        return true;
    }
    // Narrowed for the comparison with our ASCII header; a character outside
    // the single-byte set cannot match it and becomes '?'.
    text.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        const size_t at = 2 * static_cast<size_t>(i);
        const unsigned unit = p[at] | p[at + 1] << 8;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return true;
}

}  // namespace

std::vector<uint8_t> CSettingsFile::Encode(const Values& values) {
    std::vector<uint8_t> out;
    out.reserve(kFileSize);
    const size_t headerLength = std::strlen(kHeader);
    // The header is 23 characters, so the one-byte length form suffices and the file is 1 + 23 +
    // 308 = 332 bytes.
    out.push_back(static_cast<uint8_t>(headerLength));
    out.insert(out.end(), kHeader, kHeader + headerLength);
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) {
            // Low byte first, two's complement for negatives: 834 becomes 42 03 00 00 and -1
            // becomes FF FF FF FF.
            out.push_back(static_cast<uint8_t>(u >> shift));
        }
    }
    return out;
}

std::vector<uint8_t> CSettingsFile::Encode(const CCamProperty& image) {
    return Encode(ValuesOf(image));
}

CResultOf<CSettingsFile::Values, CSettingsFile::Fault> CSettingsFile::Decode(const uint8_t* data,
                                                                             size_t size) {
    Fault fault;
    Reader in(data, size);
    // A file that ends inside the header's prefix or text leaves the header empty and counts as
    // the wrong size.
    if (!ReadText(in, fault.header)) {
        fault.kind = Fault::Kind::kWrongSize;
        return fault;
    }
    if (fault.header != kHeader) {
        fault.kind = Fault::Kind::kHeaderMismatch;
        return fault;
    }
    // The header may be stored in a longer form than ours; the values
    // follow it, and nothing follows them.
    fault.expectedSize = in.Position() + kValueBytes;
    fault.tooLong = size > fault.expectedSize;
    if (size != fault.expectedSize) {
        fault.kind = Fault::Kind::kWrongSize;
        return fault;
    }
    Values values{};
    for (int32_t& v : values) {
        uint32_t u = 0;
        // The size check has already proved that 308 bytes remain, so these reads cannot fail.
        in.U32(u);
        v = static_cast<int32_t>(u);
    }
    return values;
}

CResultOf<CSettingsFile::Values, CSettingsFile::Fault> CSettingsFile::Read(
    const std::string& path) {
    // One byte past the limit tells a file that goes on from one that ends
    // there.
    const auto read = platform::ReadRegularFile(path, kReadLimit + 1);
    if (!read) {
        Fault fault;
        fault.kind = Fault::Kind::kCannotRead;
        fault.error = read.Error().text;
        return fault;
    }
    return Decode(read.Value().data(), read.Value().size());
}

CSettingsFile::Values CSettingsFile::ValuesOf(const CCamProperty& image) {
    Values values{};
    for (int i = 0; i < kSettingCount; ++i) {
        values[static_cast<size_t>(i)] = image.GetValue(i);
    }
    return values;
}

std::vector<int> CSettingsFile::Outside(const Values& values, const CameraModel& model) {
    std::vector<int> outside;
    for (int i = 0; i < kSettingCount; ++i) {
        // Only settings a file's load would store are checked; a read-only row's value may be
        // anything.
        if ((GetSettingRow(i).flags & kWriteFlag) != 0 &&
            !SettingValues::Of(model, i).Allows(values[static_cast<size_t>(i)])) {
            outside.push_back(i);
        }
    }
    return outside;
}

void CSettingsFile::LoadWritable(const Values& values, CCamProperty& image) {
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & kWriteFlag) != 0) {
            image.SetValue(i, values[static_cast<size_t>(i)]);
        }
    }
}

bool CSettingsFile::Compared(int index, Against against, Scope scope) {
    const uint8_t flags = GetSettingRow(index).flags;
    if (scope == Scope::kWritten) {
        return (flags & kWriteFlag) != 0;
    }
    // A comparison of all settings between two files counts every row, the flagless last one too;
    // against the camera it counts only rows read-all fetches.
    return against == Against::kFile || (flags & kReadFlag) != 0;
}

int CSettingsFile::ComparedCount(Against against, Scope scope) {
    int count = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        count += Compared(i, against, scope) ? 1 : 0;
    }
    return count;
}

std::vector<int> CSettingsFile::Differences(const Values& first, const Values& second,
                                            Against against, Scope scope) {
    std::vector<int> differ;
    for (int i = 0; i < kSettingCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (Compared(i, against, scope) && first[at] != second[at]) {
            differ.push_back(i);
        }
    }
    return differ;
}
