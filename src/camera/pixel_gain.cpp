/*
 * Builds and runs the two single-byte exchanges that make up a pixel gain. Writes go to the stored
 * registers and reads come from the working registers, each high byte before low. Read and Write
 * stop at the first failed exchange, so a later byte is never sent after an earlier one failed.
 */
#include "camera/pixel_gain.h"

#include "camera/register_map.h"
#include "camera/register_message.h"
#include "comm/wire_format.h"

// Both data bytes are masked into 0 to 255, and the addresses of channels 0 to 3 lie in 0x10 to
// 0x17, so WriteByte returns no fault here. For example, 0x5A3 splits into 0x05 and 0xA3.
std::array<std::string, 2> CPixelGain::WriteMessages(int channel, int gain) {
    return {CRegisterMessage::WriteByte(RegisterMemory::kStored, reg::kDsp,
                                        reg::PixelGain(channel).high, HighByte(gain))
                .Value(),
            CRegisterMessage::WriteByte(RegisterMemory::kStored, reg::kDsp,
                                        reg::PixelGain(channel).low, LowByte(gain))
                .Value()};
}

std::array<std::string, 2> CPixelGain::ReadMessages(int channel) {
    return {
        CRegisterMessage::ReadByte(RegisterMemory::kWorking, reg::kDsp,
                                   reg::PixelGain(channel).high)
            .Value(),
        CRegisterMessage::ReadByte(RegisterMemory::kWorking, reg::kDsp, reg::PixelGain(channel).low)
            .Value()};
}

std::optional<int> CPixelGain::Read(int channel, const Transact& transact) {
    int bytes[2] = {};
    const std::array<std::string, 2> messages = ReadMessages(channel);
    for (int i = 0; i < 2; ++i) {
        const CResult<std::string> reply = transact(messages[static_cast<size_t>(i)]);
        if (!reply) {
            return std::nullopt;
        }
        // A negative value means the reply carried no byte.
        bytes[i] = CWireFormat::CheckedReplyByte(reply.Value());
        if (bytes[i] < 0) {
            return std::nullopt;
        }
    }
    // For example, high 0x05 and low 0xA3 give 5 * 256 + 163 = 1443.
    return Join(bytes[0], bytes[1]);
}

bool CPixelGain::Write(int channel, int gain, const Deliver& deliver) {
    for (const std::string& message : WriteMessages(channel, gain)) {
        // A failed CResult ends the loop before the low byte is sent.
        if (!deliver(message)) {
            return false;
        }
    }
    return true;
}
