#pragma once

#include <chrono>
#include <optional>

#include "camera/register_map.h"

// The adjustment registers as the adjustment logic reaches them: one byte
// at a time, by register address. The window sends them through the camera
// object and shows the error box of a failure; a test may send them over a
// raw line to the simulated camera. Either way a failure has been reported
// by the time the call returns.
// One byte for one adjustment register, as a sequence lists it.
struct RegisterWrite {
    int address;
    int data;
    bool operator==(const RegisterWrite&) const = default;
};

class CAdjustPort {
public:
    // Memory selectors of a register write, as the memory byte of its
    // message: the camera's working registers, and its stored ones (pixel
    // gains).
    static constexpr int kWorking = static_cast<int>(RegisterMemory::kWorking);
    static constexpr int kStored = static_cast<int>(RegisterMemory::kStored);

    virtual ~CAdjustPort() = default;

    // Writes one data byte; false when the write failed.
    virtual bool WriteRegister(int memory, int address, int data) = 0;
    // Reads one byte from the working registers; nothing when the read
    // failed.
    virtual std::optional<int> ReadRegister(int address) = 0;
    // Sends the standard sensitivity (ADJUST GAIN LEFT); false on failure.
    virtual bool WriteSensitivity(int value) = 0;
    // Waits without doing anything else, as the camera needs before a
    // measurement starts.
    virtual void Pause(std::chrono::milliseconds time) = 0;
};
