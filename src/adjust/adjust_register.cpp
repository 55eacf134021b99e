#include "adjust/adjust_register.h"

#include "adjust/adjust_port.h"
#include "camera/register_map.h"
#include "camera/register_message.h"

namespace {

CAdjustRegister::Status StatusOf(const CRegisterMessage::Built& built, std::string& text) {
    switch (built.check) {
        case CRegisterMessage::Check::kOk:
            text = built.message;
            return CAdjustRegister::Status::kOk;
        case CRegisterMessage::Check::kBadAddress:
            return CAdjustRegister::Status::kBadAddress;
        case CRegisterMessage::Check::kBadData:
            break;
    }
    return CAdjustRegister::Status::kBadData;
}

RegisterMemory MemoryOf(int memory) {
    return memory != CAdjustPort::kWorking ? RegisterMemory::kStored : RegisterMemory::kWorking;
}

}  // namespace

CAdjustRegister::Status CAdjustRegister::Write(int memory, int address, int data,
                                               std::string& text) {
    return StatusOf(
        CRegisterMessage::WriteByte(MemoryOf(memory), reg::AdjustmentArea(address), address, data),
        text);
}

CAdjustRegister::Status CAdjustRegister::Read(int memory, int address, std::string& text) {
    if (memory != CAdjustPort::kWorking && memory != CAdjustPort::kStored) {
        return Status::kBadMemory;
    }
    return StatusOf(
        CRegisterMessage::ReadByte(MemoryOf(memory), reg::AdjustmentArea(address), address), text);
}
