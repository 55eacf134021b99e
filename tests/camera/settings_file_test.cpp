#include "camera/settings_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "camera/cam_info.h"
#include "camera/camera.h"
#include "camera/setting_table.h"
#include "scratch_folder.h"

namespace {

CSettingsFile::Values Numbered() {
    CSettingsFile::Values v;
    for (int i = 0; i < kSettingCount; ++i) {
        v[static_cast<size_t>(i)] = 1000 + i;
    }
    v[3] = -2;
    return v;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

CResultOf<CSettingsFile::Values, CSettingsFile::Fault> Decode(const std::vector<uint8_t>& bytes) {
    return CSettingsFile::Decode(bytes.data(), bytes.size());
}

}  // namespace

TEST(SettingsFile, WritesLengthHeaderAndLittleEndianValues) {
    const auto bytes = CSettingsFile::Encode(Numbered());
    ASSERT_EQ(bytes.size(), 332u);
    EXPECT_EQ(bytes[0], 0x17);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 24), "WX-R70 Data Version1.00");
    // value 0 = 1000 = 0x3E8
    EXPECT_EQ(bytes[24], 0xE8);
    EXPECT_EQ(bytes[25], 0x03);
    EXPECT_EQ(bytes[26], 0x00);
    // value 3 = -2
    EXPECT_EQ(bytes[36], 0xFE);
    EXPECT_EQ(bytes[39], 0xFF);

    const auto decoded = Decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.Value(), Numbered());
}

TEST(SettingsFile, AcceptsTheLongLengthAndWideForms) {
    const auto plain = CSettingsFile::Encode(Numbered());
    const std::vector<uint8_t> values(plain.begin() + 24, plain.end());
    const std::string header = "WX-R70 Data Version1.00";

    std::vector<uint8_t> longForm = {0xFF, 23, 0};  // 16-bit length
    longForm.insert(longForm.end(), header.begin(), header.end());
    std::vector<uint8_t> veryLong = {0xFF, 0xFF, 0xFF, 23, 0, 0, 0};  // 32-bit length
    veryLong.insert(veryLong.end(), header.begin(), header.end());
    std::vector<uint8_t> wide = {0xFF, 0xFE, 0xFF, 23};  // UTF-16 marker, then the length
    for (char c : header) {
        wide.push_back(static_cast<uint8_t>(c));
        wide.push_back(0);
    }
    for (auto* form : {&longForm, &veryLong, &wide}) {
        const size_t size = form->size() + values.size();
        form->insert(form->end(), values.begin(), values.end());
        const auto decoded = Decode(*form);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.Value(), Numbered());
        EXPECT_LE(size, CSettingsFile::kReadLimit);
        // Its size is its own header's and the values': one byte more is
        // no settings file either.
        form->push_back(0);
        const auto longer = Decode(*form);
        ASSERT_FALSE(longer);
        EXPECT_EQ(longer.Error().kind, CSettingsFile::Fault::Kind::kWrongSize);
        EXPECT_EQ(longer.Error().expectedSize, size);
        EXPECT_TRUE(longer.Error().tooLong);
    }
}

TEST(SettingsFile, HeaderMustMatchExactly) {
    for (const char* header :
         {"WX-R70 Data Version1.01", "wx-R70 Data Version1.00", "WX-R70 Data Version1.0", ""}) {
        auto bytes = Bytes(std::string(1, static_cast<char>(strlen(header))) + header);
        bytes.resize(bytes.size() + 77 * 4);
        const auto decoded = Decode(bytes);
        ASSERT_FALSE(decoded) << header;
        EXPECT_EQ(decoded.Error().kind, CSettingsFile::Fault::Kind::kHeaderMismatch) << header;
        EXPECT_EQ(decoded.Error().header, header);
    }
}

// A settings file is exactly its header and its values: a file cut short
// and one that goes on after the values are both no settings file, and
// nothing of either is taken.
TEST(SettingsFile, AFileOfAnotherSizeIsNoSettingsFile) {
    auto full = CSettingsFile::Encode(Numbered());
    for (size_t size : {size_t{0}, size_t{1}, size_t{23}, size_t{24}, size_t{331}}) {
        const auto decoded = CSettingsFile::Decode(full.data(), size);
        ASSERT_FALSE(decoded) << size;
        EXPECT_EQ(decoded.Error().kind, CSettingsFile::Fault::Kind::kWrongSize) << size;
        EXPECT_FALSE(decoded.Error().tooLong) << size;
        EXPECT_EQ(decoded.Error().expectedSize, 332u) << size;
    }
    full.resize(332 + 300, 0xAB);
    for (size_t size : {size_t{333}, size_t{632}}) {
        const auto decoded = CSettingsFile::Decode(full.data(), size);
        ASSERT_FALSE(decoded) << size << ": nothing of it is taken";
        EXPECT_EQ(decoded.Error().kind, CSettingsFile::Fault::Kind::kWrongSize) << size;
        EXPECT_TRUE(decoded.Error().tooLong) << size;
    }
    // A length that claims more than the file holds is refused, not read past the end.
    const std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'W'};
    const auto refused = Decode(huge);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().kind, CSettingsFile::Fault::Kind::kWrongSize);
}

TEST(SettingsFile, ReadsNoMoreOfAFileThanASettingsFileCanHold) {
    const ScratchFolder folder;
    ASSERT_TRUE(folder.Ok());
    const auto bytes = CSettingsFile::Encode(Numbered());
    const std::string file(bytes.begin(), bytes.end());
    folder.Put("good.wx", file);
    folder.Put("big.wx", file);
    // A valid file followed by 300 MB of something else: a hole, so the
    // test costs no disk.
    ASSERT_EQ(truncate(folder.Path("big.wx").c_str(), 332 + 300L * 1000 * 1000), 0);

    const auto read = CSettingsFile::Read(folder.Path("good.wx"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value(), Numbered());
    const auto refused = CSettingsFile::Read(folder.Path("big.wx"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().kind, CSettingsFile::Fault::Kind::kWrongSize);
    EXPECT_TRUE(refused.Error().tooLong);
    const auto missing = CSettingsFile::Read(folder.Path("none.wx"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().kind, CSettingsFile::Fault::Kind::kCannotRead);
    EXPECT_NE(missing.Error().error.find("none.wx"), std::string::npos) << missing.Error().error;
    const auto folderRead = CSettingsFile::Read(folder.Dir());
    ASSERT_FALSE(folderRead);
    EXPECT_EQ(folderRead.Error().kind, CSettingsFile::Fault::Kind::kCannotRead);
}

TEST(SettingsFile, LoadsOnlyTheSettingsFilesCarry) {
    CCamInfo image;
    const int before15 = image.GetValue(kSetAdjustGainLeft);
    const int before60 = image.GetValue(kSetVendorNameFirst + 7);
    CSettingsFile::LoadWritable(Numbered(), image);
    EXPECT_EQ(image.GetValue(kSetHdReset), 1000);
    EXPECT_EQ(image.GetValue(kSetKneeSlope), 1047);
    EXPECT_EQ(image.GetValue(kSetAdjustGainLeft), before15);
    EXPECT_EQ(image.GetValue(kSetVendorNameFirst + 7), before60);
}

// By default a comparison looks at what a write of all settings sets, so a
// golden set matches every unit it was written to; all of them, the unit's
// own information too, only when asked, and against the camera only what
// it tells.
TEST(SettingsFile, DifferencesCompareWhatAWriteSetsUnlessAllAreAskedFor) {
    const int reserved = kSettingCount - 1;  // no flag: the camera is never asked
    ASSERT_EQ(GetSettingRow(reserved).flags, 0);
    const int serial = kSetSerialNumberFirst;
    CSettingsFile::Values golden{};
    CSettingsFile::Values other = golden;
    other[6] = 12;       // GAIN LEVEL, written and read
    other[15] = 300;     // Adjust GAIN, read only
    other[serial] = 77;  // the unit's serial number
    other[reserved] = 1;
    using A = CSettingsFile::Against;
    using S = CSettingsFile::Scope;
    struct Case {
        A against;
        S scope;
        std::vector<int> differ;
        int compared;
    };
    const Case cases[] = {
        {A::kFile, S::kWritten, {6}, 46},
        {A::kCamera, S::kWritten, {6}, 46},
        {A::kFile, S::kAll, {6, 15, serial, reserved}, 77},
        {A::kCamera, S::kAll, {6, 15, serial}, 76},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSettingsFile::Differences(golden, other, c.against, c.scope), c.differ);
        EXPECT_TRUE(CSettingsFile::Differences(other, other, c.against, c.scope).empty());
        EXPECT_EQ(CSettingsFile::ComparedCount(c.against, c.scope), c.compared);
    }
    EXPECT_EQ(CSettingsFile::ComparedCount(A::kCamera, S::kWritten), CCamera::WriteAllCount());
}
