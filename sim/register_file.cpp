/*
 * Keeps every register's three bytes in one flat array, indexed by memory, area and address. Get
 * and Set both find their slot through Slot, and SetBoth writes the same bytes to the working and
 * stored copies.
 */
#include "sim/register_file.h"

#include <cassert>

namespace sim {

namespace {

// Write codes of the register areas: Common, DSP, TG, AFE, I/F, information.
constexpr uint8_t kAreaCodes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x10};

}  // namespace

int RegisterFile::AreaOf(uint8_t code) {
    const uint8_t writeCode = code & 0x7F;
    for (int area = 0; area < kAreas; ++area) {
        if (kAreaCodes[area] == writeCode) {
            return area;
        }
    }
    return -1;
}

int RegisterFile::Slot(int memory, uint8_t code, uint8_t address) {
    const int area = AreaOf(code);
    assert(memory >= 0 && memory < kMemories && area >= 0);
    // Each memory holds 6 areas of 256 registers. For example, memory 1, code 0x83 (area 2) and
    // address 0x10 give (1*6+2)*256+16 = 2064, within the 3072 slots.
    return (memory * kAreas + area) * 256 + address;
}

const RegisterBytes& RegisterFile::Get(int memory, uint8_t code, uint8_t address) const {
    return m_bytes[Slot(memory, code, address)];
}

void RegisterFile::Set(int memory, uint8_t code, uint8_t address, const RegisterBytes& bytes) {
    m_bytes[Slot(memory, code, address)] = bytes;
}

void RegisterFile::SetBoth(uint8_t code, uint8_t address, const RegisterBytes& bytes) {
    Set(kWorking, code, address, bytes);
    Set(kStored, code, address, bytes);
}

}  // namespace sim
