#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sim {

// Three data bytes exactly as they travel in a command message.
using RegisterBytes = std::array<uint8_t, 3>;

// The camera's registers: two memories (0 working, 1 stored), each with the
// six register areas that the write codes 01 to 05 and 10 address, each area
// 256 registers of three raw data bytes. The bytes are kept as they were
// written, so a read answers in the byte order of the write.
class RegisterFile {
public:
    static constexpr int kWorking = 0;
    static constexpr int kStored = 1;
    static constexpr int kMemories = 2;

    // The area of a write or read code (bit 7 is ignored), or -1 for a code
    // the camera does not know.
    static int AreaOf(uint8_t code);

    // memory must be 0 or 1 and code a known one; callers check first.
    const RegisterBytes& Get(int memory, uint8_t code, uint8_t address) const;
    void Set(int memory, uint8_t code, uint8_t address, const RegisterBytes& bytes);

    // Sets the register in both memories.
    void SetBoth(uint8_t code, uint8_t address, const RegisterBytes& bytes);

private:
    static constexpr int kAreas = 6;
    static int Slot(int memory, uint8_t code, uint8_t address);

    std::array<RegisterBytes, static_cast<std::size_t>(kMemories) * kAreas * 256> m_bytes{};
};

}  // namespace sim
