/*
 * Builds the message text for one adjustment-register write or read: the register area comes from
 * the address, and the memory comes from the selector. Builder faults come back as this class's
 * own. Only Read refuses a selector that is neither working nor stored.
 */
#include "adjust/adjust_register.h"

#include "adjust/adjust_port.h"
#include "camera/register_map.h"
#include "camera/register_message.h"

namespace {

CResultOf<std::string, CAdjustRegister::Fault> FromBuilt(CRegisterMessage::Built built) {
    if (built) {
        return std::move(built).Value();
    }
    // Any builder fault other than kBadAddress is reported as kBadData.
    return built.Error() == CRegisterMessage::Fault::kBadAddress
               ? CAdjustRegister::Fault::kBadAddress
               : CAdjustRegister::Fault::kBadData;
}

RegisterMemory MemoryOf(int memory) {
    // Any selector but kWorking means stored, so a write with memory 2 goes to stored memory.
    return memory != CAdjustPort::kWorking ? RegisterMemory::kStored : RegisterMemory::kWorking;
}

}  // namespace

CResultOf<std::string, CAdjustRegister::Fault> CAdjustRegister::Write(int memory, int address,
                                                                      int data) {
    return FromBuilt(
        CRegisterMessage::WriteByte(MemoryOf(memory), reg::AdjustmentArea(address), address, data));
}

CResultOf<std::string, CAdjustRegister::Fault> CAdjustRegister::Read(int memory, int address) {
    if (memory != CAdjustPort::kWorking && memory != CAdjustPort::kStored) {
        return Fault::kBadMemory;
    }
    return FromBuilt(
        CRegisterMessage::ReadByte(MemoryOf(memory), reg::AdjustmentArea(address), address));
}
