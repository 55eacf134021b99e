#include "sim/factory_state.h"

#include <cstdint>
#include <string>

namespace sim {

namespace {

constexpr uint8_t kCommon = 0x01;
constexpr uint8_t kDsp = 0x02;
constexpr uint8_t kInfo = 0x10;

struct ModelProfile {
    int model;
    const char* name;
    int programmableShutter;  // Common 11
    int partialWidth;         // Common 20
    int areaStartX;           // detect area the camera comes with
    int areaStartY;
};

constexpr ModelProfile kModels[] = {
    {730, "WX-LM730PCL", 976, 2050, 890, 955},
    {410, "WX-LM410PCL", 834, 1220, 1010, 582},
    {260, "WX-LM260PCL", 834, 1024, 1018, 497},
};

// The settings the camera keeps in the Common area. The range decides how
// many bytes a value takes on the wire, exactly as the program encodes it.
struct CommonSetting {
    uint8_t address;
    int defaultValue;
    int minimum;
    int maximum;
};

constexpr CommonSetting kCommonSettings[] = {
    {0x02, 1, 0, 1},       {0x04, 0, 0, 4},      {0x05, 0, 0, 1},     {0x06, 0, 0, 2},
    {0x08, 0, 0, 255},     {0x0B, 0, 0, 3},      {0x0C, 0, 0, 503},   {0x0F, 0, 0, 1},
    {0x10, 0, 0, 1},       {0x11, 834, 0, 1536}, {0x12, 0, 0, 2},     {0x14, 0, 0, 2},
    {0x15, 1, 0, 1},       {0x16, 1, 0, 1},      {0x17, 128, 0, 255}, {0x1C, 0, 0, 1023},
    {0x1D, 0, 0, 1023},    {0x1E, 0, 0, 1},      {0x1F, 1, 1, 1024},  {0x20, 1024, 1, 1024},
    {0x23, 0, 0, 1},       {0x24, 128, 0, 255},  {0x26, 128, 0, 255}, {0x27, 0, 0, 1},
    {0x28, 128, 0, 255},   {0x29, 2, 0, 3},      {0x2A, 128, 0, 255}, {0x2B, 128, 0, 255},
    {0x31, 0, 0, 1},       {0x32, 128, 0, 255},  {0x33, 128, 0, 255}, {0x34, 128, 0, 255},
    {0x35, 128, 0, 255},   {0x36, 128, 0, 255},  {0x37, 128, 0, 255}, {0x38, 128, 0, 255},
    {0x39, 128, 0, 255},   {0x3A, 128, 0, 255},  {0x3B, 128, 0, 255}, {0x3C, 128, 0, 255},
    {0x3D, 128, 0, 255},   {0x3E, 0, 0, 0},      {0x3F, 0, 0, 255},   {0x40, 0, 0, 255},
    {0x41, 0, 0, 255},     {0x42, 0, 0, 1},      {0x43, 0, 0, 32},    {0x44, 0, 0, 159},
    {0x77, 167, 128, 192}, {0x60, 0, 0, 65535},
};

// First register of each text in the information block, and its length in
// registers (two characters each).
constexpr uint8_t kVendorFirst = 0x00;
constexpr uint8_t kModelFirst = 0x08;
constexpr uint8_t kSerialFirst = 0x10;
constexpr uint8_t kVersionFirst = 0x14;

const ModelProfile* FindModel(int model) {
    for (const ModelProfile& profile : kModels) {
        if (profile.model == model) {
            return &profile;
        }
    }
    return nullptr;
}

// Common values travel most significant byte first, left-aligned in as many
// bytes as the setting's range needs.
RegisterBytes EncodeCommon(int value, int minimum, int maximum) {
    const unsigned range = static_cast<unsigned>(minimum) | static_cast<unsigned>(maximum);
    const unsigned v = static_cast<unsigned>(value);
    if ((range & 0xFF0000u) != 0) {
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v)};
    }
    if ((range & 0x00FF00u) != 0) {
        return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 0};
    }
    return {static_cast<uint8_t>(v), 0, 0};
}

// A register of the Common or DSP area written as one byte.
RegisterBytes OneByte(int value) {
    return {static_cast<uint8_t>(value), 0, 0};
}

void PutHighLow(RegisterFile* registers, uint8_t code, uint8_t high, int value) {
    registers->SetBoth(code, high, OneByte(value >> 8));
    registers->SetBoth(code, static_cast<uint8_t>(high + 1), OneByte(value & 0xFF));
}

// Two characters a register, the first in the low byte; the low byte goes
// first on the wire.
void PutText(RegisterFile* registers, uint8_t first, int registerCount, const std::string& text) {
    for (int i = 0; i < registerCount; ++i) {
        const size_t at = 2 * static_cast<size_t>(i);
        const uint8_t low = at < text.size() ? static_cast<uint8_t>(text[at]) : 0;
        const uint8_t high = at + 1 < text.size() ? static_cast<uint8_t>(text[at + 1]) : 0;
        registers->SetBoth(kInfo, static_cast<uint8_t>(first + i), {low, high, 0});
    }
}

}  // namespace

bool IsKnownModel(int model) {
    return FindModel(model) != nullptr;
}

const char* DefaultModelName(int model) {
    const ModelProfile* profile = FindModel(model);
    return profile ? profile->name : nullptr;
}

void LoadFactoryState(const CameraConfig& config, RegisterFile* registers) {
    const ModelProfile* profile = FindModel(config.model);
    if (profile == nullptr) {
        profile = &kModels[0];
    }
    for (const CommonSetting& setting : kCommonSettings) {
        int value = setting.defaultValue;
        if (setting.address == 0x11) {
            value = profile->programmableShutter;
        } else if (setting.address == 0x20) {
            value = profile->partialWidth;
        }
        registers->SetBoth(kCommon, setting.address,
                           EncodeCommon(value, setting.minimum, setting.maximum));
    }

    // Detect area: START X, WIDTH, START Y, HEIGHT, high byte then low byte.
    PutHighLow(registers, kCommon, 0x64, profile->areaStartX);
    PutHighLow(registers, kCommon, 0x66, 30);
    PutHighLow(registers, kCommon, 0x68, profile->areaStartY);
    PutHighLow(registers, kCommon, 0x6A, 30);

    // Pixel gains R, R-G, B-G, B at unity (1024), high byte then low byte.
    for (uint8_t high = 0x10; high < 0x18; high += 2) {
        PutHighLow(registers, kDsp, high, 1024);
    }
    // The camera runs with its own detection set-up (2) until the
    // adjustment switches it to 0.
    registers->SetBoth(kDsp, 0x18, OneByte(2));

    PutText(registers, kVendorFirst, 8, config.vendorName);
    PutText(registers, kModelFirst, 8,
            config.modelName.empty() ? std::string(profile->name) : config.modelName);
    PutText(registers, kSerialFirst, 4, config.serialNumber);
    PutText(registers, kVersionFirst, 2, config.version);
}

}  // namespace sim
