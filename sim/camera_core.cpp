#include "sim/camera_core.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "sim/factory_state.h"

namespace sim {

namespace {

constexpr uint8_t kCommon = 0x01;
constexpr uint8_t kDsp = 0x02;
constexpr uint8_t kInfo = 0x10;

constexpr int kMaxMessage = 22;
constexpr int kMaxBaud = 4000000;

// The message that opens the factory registers: Common 60 = 5A3C in the
// working memory, sent in a scrambled form of its own.
constexpr std::string_view kFactoryAccessMessage = "33BE64219E7B14";
constexpr RegisterBytes kFactoryAccessCode = {0x5A, 0x3C, 0x00};

constexpr uint8_t kWhiteBalanceRegister = 0x29;  // Common
constexpr uint8_t kWhiteBalanceStart = 3;
constexpr uint8_t kWhiteBalanceDone = 1;

constexpr uint8_t kChannelSelect = 0x03;  // DSP: 4 + channel
constexpr uint8_t kFrameCount = 0x0C;     // DSP: frames - 1
constexpr uint8_t kMeasureStart = 0x0F;   // DSP: 0 then 1 starts
constexpr uint8_t kGainFirst = 0x10;      // DSP: pixel gains, high then low
constexpr uint8_t kSumFirst = 0xC0;       // DSP: 48-bit sum, most significant first
constexpr uint8_t kSumLast = 0xC5;
constexpr uint8_t kSensitivity = 0x1C;  // Common, two bytes
constexpr uint8_t kAreaWidth = 0x66;    // Common, high then low
constexpr uint8_t kAreaHeight = 0x6A;

// How long the camera keeps a reply ready for repetition: the program
// answers a reply at once, so this only has to outlast a slow reader.
constexpr auto kReplyAckWait = std::chrono::milliseconds(3000);

// Junk for the noise and garbage faults: none of the protocol's control
// bytes, so it can never be taken for the start of a frame or an answer.
constexpr uint8_t kJunk[] = {0x00, 0xFF, '#', 0x7E, 0x80, 'z', 0x7F, 0x1B};
constexpr uint8_t kBadAck = '?';

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

uint8_t Checksum(const uint8_t* bytes, size_t count) {
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint8_t>(255u - (sum & 0xFFu));
}

// The 14 upper-case hex digits of a command message as its seven bytes.
bool ParseMessage(const std::string& text, uint8_t* bytes) {
    if (text.size() != 14) {
        return false;
    }
    for (size_t i = 0; i < 7; ++i) {
        const uint8_t hi = static_cast<uint8_t>(text[2 * i]);
        const uint8_t lo = static_cast<uint8_t>(text[2 * i + 1]);
        // The program sends upper case only; anything else is a broken frame.
        if (std::islower(hi) || std::islower(lo) || HexValue(hi) < 0 || HexValue(lo) < 0) {
            return false;
        }
        bytes[i] = static_cast<uint8_t>(HexValue(hi) * 16 + HexValue(lo));
    }
    return true;
}

SimClock::duration ByteTime(int baud) {
    if (baud <= 0) {
        return SimClock::duration::zero();
    }
    // Start bit, eight data bits, stop bit.
    const auto ns = std::chrono::nanoseconds(std::llround(10.0e9 / baud));
    return std::chrono::duration_cast<SimClock::duration>(ns);
}

bool ValidText(const std::string& text, size_t minimum, size_t maximum) {
    return text.size() >= minimum && text.size() <= maximum;
}

}  // namespace

bool CameraCore::CheckConfig(const CameraConfig& config, std::string* error) {
    if (!IsKnownModel(config.model)) {
        *error = "unknown model " + std::to_string(config.model) + " (use 730, 410 or 260)";
        return false;
    }
    if (config.baud < 0 || config.baud > kMaxBaud) {
        *error = "baud rate " + std::to_string(config.baud) + " out of range";
        return false;
    }
    FaultPlan plan;
    if (!FaultPlan::Parse(config.faults, &plan, error)) {
        return false;
    }
    if (!ValidText(config.vendorName, 0, 16) || !ValidText(config.modelName, 0, 16)) {
        *error = "vendor and model names hold at most 16 characters";
        return false;
    }
    if (!ValidText(config.serialNumber, 7, 8)) {
        *error = "the serial number has 7 or 8 characters";
        return false;
    }
    if (!ValidText(config.version, 4, 4)) {
        *error = "the version has 4 characters";
        return false;
    }
    if (config.whiteBalanceBusyReads < 0) {
        *error = "the white-balance busy reads cannot be negative";
        return false;
    }
    return true;
}

CameraCore::CameraCore(const CameraConfig& config)
    : m_model(IsKnownModel(config.model) ? config.model : 730),
      m_baud(config.baud >= 0 && config.baud <= kMaxBaud ? config.baud : 0),
      m_byteTime(ByteTime(m_baud)),
      m_whiteBalanceBusyReads(std::max(0, config.whiteBalanceBusyReads)),
      m_scene(config.scene) {
    CameraConfig usable = config;
    usable.model = m_model;
    const CameraConfig defaults;
    if (!ValidText(usable.vendorName, 0, 16)) {
        usable.vendorName = defaults.vendorName;
    }
    if (!ValidText(usable.modelName, 0, 16)) {
        usable.modelName.clear();
    }
    if (!ValidText(usable.serialNumber, 7, 8)) {
        usable.serialNumber = defaults.serialNumber;
    }
    if (!ValidText(usable.version, 4, 4)) {
        usable.version = defaults.version;
    }
    LoadFactoryState(usable, &m_registers);
    std::string ignored;
    SetFaults(config.faults, &ignored);
}

bool CameraCore::SetFaults(std::string_view text, std::string* error) {
    FaultPlan plan;
    if (!FaultPlan::Parse(text, &plan, error)) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_faults = plan;
    m_executedFrames = 0;
    if (m_faults.dropAfter == 0) {
        m_dropped = true;
        m_input.clear();
    }
    return true;
}

// ---- Line side ----

void CameraCore::Receive(const uint8_t* data, size_t size, SimTime now) {
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < size; ++i) {
        // A byte has arrived one byte-time after it was written or after
        // the byte before it had arrived, whichever is later.
        const SimTime arrival = std::max(now, m_lastArrival) + m_byteTime;
        m_lastArrival = arrival;
        m_wire.push_back({arrival, false, data[i]});
        if (!m_dropped) {
            m_input.push_back({arrival, data[i]});
        }
    }
}

void CameraCore::Advance(SimTime now, std::vector<uint8_t>* out) {
    std::lock_guard lock(m_mutex);
    while (!m_input.empty() && m_input.front().at <= now) {
        const Timed byte = m_input.front();
        m_input.pop_front();
        Process(byte.value, byte.at);
    }
    while (!m_output.empty() && m_output.front().at <= now) {
        out->push_back(m_output.front().value);
        m_output.pop_front();
    }
}

std::optional<SimTime> CameraCore::NextEvent() const {
    std::lock_guard lock(m_mutex);
    std::optional<SimTime> next;
    if (!m_input.empty()) {
        next = m_input.front().at;
    }
    if (!m_output.empty() && (!next || m_output.front().at < *next)) {
        next = m_output.front().at;
    }
    return next;
}

void CameraCore::DropLink() {
    std::lock_guard lock(m_mutex);
    m_dropped = true;
    m_input.clear();
    m_output.clear();
}

bool CameraCore::LinkDropped() const {
    std::lock_guard lock(m_mutex);
    return m_dropped && m_output.empty();
}

void CameraCore::Emit(uint8_t byte, SimTime t) {
    // Each byte leaves one byte-time after the one before it.
    const SimTime delivery = std::max(t, m_lastDelivery) + m_byteTime;
    m_lastDelivery = delivery;
    m_output.push_back({delivery, byte});
    m_wire.push_back({delivery, true, byte});
}

uint8_t CameraCore::NextJunk() {
    const uint8_t junk = kJunk[m_junkIndex % std::size(kJunk)];
    ++m_junkIndex;
    return junk;
}

// ---- Protocol ----

void CameraCore::Process(uint8_t byte, SimTime t) {
    if (m_dropped) {
        return;
    }
    if (m_state == State::kAwaitReplyAck) {
        if (t <= m_replyDeadline) {
            if (byte == ACK) {
                m_state = State::kIdle;
                return;
            }
            if (byte == NAK) {
                SendReply(t);
                return;
            }
        }
        // Anything else, or an answer that came too late, ends the exchange
        // and is taken as the start of the next one.
        m_state = State::kIdle;
    }
    // The program starts every message with ENQ, also after giving up on a
    // frame half-way, so ENQ is answered whatever came before it.
    if (byte == ENQ) {
        m_text.clear();
        m_state = State::kIdle;
        if (m_faults.hangUp == 0) {
            GoDown();
            return;
        }
        if (m_faults.hangUp > 0) {
            --m_faults.hangUp;
        }
        Acknowledge(t);
        return;
    }
    // A new STX means the program started the frame again.
    if (byte == STX) {
        m_text.clear();
        m_state = State::kText;
        return;
    }
    switch (m_state) {
        case State::kIdle:
        case State::kAwaitReplyAck:
            return;  // stray byte between exchanges
        case State::kText:
            if (byte == ETX) {
                m_state = State::kSum1;
            } else if (m_text.size() == static_cast<size_t>(kMaxMessage)) {
                // No message is this long: give up on the frame now rather
                // than wait for an ETX that may never come.
                m_frames.push_back({t, m_text + static_cast<char>(byte), false});
                m_text.clear();
                m_state = State::kIdle;
                if (!m_faults.silent) {
                    Emit(m_faults.garbage ? NextJunk() : NAK, t);
                }
            } else {
                m_text.push_back(static_cast<char>(byte));
            }
            return;
        case State::kSum1:
            m_sumDigits[0] = byte;
            m_state = State::kSum2;
            return;
        case State::kSum2:
            m_sumDigits[1] = byte;
            m_state = State::kIdle;
            CompleteFrame(t);
            return;
    }
}

bool CameraCore::Acknowledge(SimTime t) {
    if (m_faults.silent) {
        return false;
    }
    if (m_faults.garbage) {
        Emit(NextJunk(), t);
        return false;
    }
    if (m_faults.badAck > 0) {
        --m_faults.badAck;
        Emit(kBadAck, t);
        return false;
    }
    Emit(ACK, t);
    return true;
}

void CameraCore::CompleteFrame(SimTime t) {
    std::vector<uint8_t> framed;
    framed.push_back(STX);
    framed.insert(framed.end(), m_text.begin(), m_text.end());
    framed.push_back(ETX);
    const int hi = HexValue(m_sumDigits[0]);
    const int lo = HexValue(m_sumDigits[1]);
    const bool sumGood =
        hi >= 0 && lo >= 0 && hi * 16 + lo == Checksum(framed.data(), framed.size());
    m_frames.push_back({t, m_text, sumGood});

    if (m_faults.silent) {
        return;
    }
    if (m_faults.garbage) {
        Emit(NextJunk(), t);
        return;
    }
    if (!sumGood) {
        Emit(NAK, t);
        return;
    }
    if (m_text == kFactoryAccessMessage) {
        if (Acknowledge(t)) {
            m_registers.Set(RegisterFile::kWorking, kCommon, 0x60, kFactoryAccessCode);
            CountExecuted();
        }
        return;
    }
    uint8_t bytes[7];
    const bool shapeGood = ParseMessage(m_text, bytes) && bytes[0] <= 1 && bytes[1] == 0xFF &&
                           RegisterFile::AreaOf(bytes[2]) >= 0;
    if (!shapeGood) {
        Emit(NAK, t);
        return;
    }
    // The information block is write-protected until the factory access
    // code is in place.
    if (bytes[2] == kInfo && !FactoryAccessOpen()) {
        Emit(NAK, t);
        return;
    }
    if (!Acknowledge(t)) {
        return;  // not taken: the program will send the frame again
    }
    Execute(bytes, t);
    CountExecuted();
}

void CameraCore::Execute(const uint8_t* bytes, SimTime t) {
    const int memory = bytes[0];
    const uint8_t code = bytes[2];
    const uint8_t address = bytes[3];
    if ((code & 0x80) == 0) {
        ExecuteWrite(memory, code, address, {bytes[4], bytes[5], bytes[6]});
        return;
    }
    const RegisterBytes data = ExecuteRead(memory, code, address);
    m_reply[0] = STX;
    for (int i = 0; i < 3; ++i) {
        m_reply[1 + 2 * i] = static_cast<uint8_t>(kHexDigits[data[i] >> 4]);
        m_reply[2 + 2 * i] = static_cast<uint8_t>(kHexDigits[data[i] & 0x0F]);
    }
    m_reply[7] = ETX;
    const uint8_t sum = Checksum(m_reply, 8);
    m_reply[8] = static_cast<uint8_t>(kHexDigits[sum >> 4]);
    m_reply[9] = static_cast<uint8_t>(kHexDigits[sum & 0x0F]);
    if (m_faults.loseReply == 0) {
        // Lost on the line: the program hears nothing and asks again.
        if (--m_faults.loseReplies <= 0) {
            m_faults.loseReply = -1;
        }
        return;
    }
    if (m_faults.loseReply > 0) {
        --m_faults.loseReply;
    }
    SendReply(t);
}

void CameraCore::ExecuteWrite(int memory, uint8_t code, uint8_t address,
                              const RegisterBytes& data) {
    const int startBefore = WorkingByte(kDsp, kMeasureStart);
    m_registers.Set(memory, code, address, data);
    // The stored registers are loaded into the working ones at once.
    if (memory == RegisterFile::kStored) {
        m_registers.Set(RegisterFile::kWorking, code, address, data);
    }
    if (code == kCommon && address == kWhiteBalanceRegister) {
        m_whiteBalanceReadsLeft = 0;
        if (data == RegisterBytes{kWhiteBalanceStart, 0, 0}) {
            m_whiteBalanceReadsLeft = m_whiteBalanceBusyReads;
            if (m_whiteBalanceReadsLeft == 0) {
                m_registers.SetBoth(kCommon, kWhiteBalanceRegister, {kWhiteBalanceDone, 0, 0});
            }
        }
    }
    if (code == kDsp && address == kMeasureStart && startBefore == 0 && data[0] == 1) {
        Measure();
    }
}

RegisterBytes CameraCore::ExecuteRead(int memory, uint8_t code, uint8_t address) {
    const uint8_t writeCode = code & 0x7F;
    if (writeCode == kDsp && address >= kSumFirst && address <= kSumLast) {
        return MeasuredByte(address);
    }
    const RegisterBytes value = m_registers.Get(memory, writeCode, address);
    if (writeCode == kCommon && address == kWhiteBalanceRegister && m_whiteBalanceReadsLeft > 0) {
        // The balance is still running for this read; after the last busy
        // read the camera reports it done.
        if (--m_whiteBalanceReadsLeft == 0) {
            m_registers.SetBoth(kCommon, kWhiteBalanceRegister, {kWhiteBalanceDone, 0, 0});
        }
    }
    return value;
}

void CameraCore::SendReply(SimTime t) {
    for (int i = 0; i < m_faults.noise; ++i) {
        Emit(NextJunk(), t);
    }
    uint8_t frame[10];
    std::copy(std::begin(m_reply), std::end(m_reply), frame);
    if (m_faults.badChecksum > 0) {
        --m_faults.badChecksum;
        const uint8_t wrong = static_cast<uint8_t>(~Checksum(frame, 8));
        frame[8] = static_cast<uint8_t>(kHexDigits[wrong >> 4]);
        frame[9] = static_cast<uint8_t>(kHexDigits[wrong & 0x0F]);
    }
    if (m_faults.cutReply == 0) {
        for (size_t i = 0; i < std::size(frame) / 2; ++i) {
            Emit(frame[i], t);
        }
        m_faults.cutReply = -1;
        GoDown();
        return;
    }
    if (m_faults.cutReply > 0) {
        --m_faults.cutReply;
    }
    for (uint8_t byte : frame) {
        Emit(byte, t);
    }
    m_state = State::kAwaitReplyAck;
    m_replyDeadline = m_lastDelivery + kReplyAckWait;
}

void CameraCore::CountExecuted() {
    ++m_executedFrames;
    if (m_faults.dropAfter >= 0 && m_executedFrames >= m_faults.dropAfter) {
        GoDown();
    }
}

// What is on its way to the program still arrives; nothing more is taken in.
void CameraCore::GoDown() {
    m_dropped = true;
    m_input.clear();
}

bool CameraCore::FactoryAccessOpen() const {
    const RegisterBytes& access = m_registers.Get(RegisterFile::kWorking, kCommon, 0x60);
    return access[0] == kFactoryAccessCode[0] && access[1] == kFactoryAccessCode[1];
}

int CameraCore::WorkingByte(uint8_t code, uint8_t address) const {
    return m_registers.Get(RegisterFile::kWorking, code, address)[0];
}

// The sensor model: each phase's level grows linearly with the sensitivity
// and its pixel gain and saturates at 1023. The camera sums four samples a
// pixel over the detect area and the frames, which is what the program
// divides back out.
void CameraCore::Measure() {
    const RegisterBytes& sensitivityBytes =
        m_registers.Get(RegisterFile::kWorking, kCommon, kSensitivity);
    const double sensitivity = sensitivityBytes[0] * 256 + sensitivityBytes[1];
    const double frames = WorkingByte(kDsp, kFrameCount) + 1;
    const double width =
        2.0 * (WorkingByte(kCommon, kAreaWidth) * 256 + WorkingByte(kCommon, kAreaWidth + 1));
    const double height =
        2.0 * (WorkingByte(kCommon, kAreaHeight) * 256 + WorkingByte(kCommon, kAreaHeight + 1));
    constexpr double kMaxSum = 281474976710655.0;  // 48 bits
    for (int k = 0; k < 4; ++k) {
        const uint8_t high = static_cast<uint8_t>(kGainFirst + 2 * k);
        const double gain = WorkingByte(kDsp, high) * 256 + WorkingByte(kDsp, high + 1);
        const double average =
            std::clamp(m_scene[k] * (sensitivity / 512.0) * (gain / 1024.0), 0.0, 1023.0);
        const double sum = std::min(std::round(average * 4.0 * width * height * frames), kMaxSum);
        m_sums[k] = static_cast<uint64_t>(sum);
    }
}

RegisterBytes CameraCore::MeasuredByte(uint8_t address) const {
    const int channel = WorkingByte(kDsp, kChannelSelect) - 4;
    if (channel < 0 || channel > 3) {
        return {0, 0, 0};
    }
    const int shift = 8 * (kSumLast - address);
    return {static_cast<uint8_t>(m_sums[channel] >> shift), 0, 0};
}

// ---- For tests ----

RegisterBytes CameraCore::GetRaw(int memory, uint8_t code, uint8_t address) const {
    if (memory < 0 || memory >= RegisterFile::kMemories || RegisterFile::AreaOf(code) < 0) {
        return {0, 0, 0};
    }
    std::lock_guard lock(m_mutex);
    return m_registers.Get(memory, code, address);
}

void CameraCore::SetRaw(int memory, uint8_t code, uint8_t address, const RegisterBytes& bytes) {
    if (memory < 0 || memory >= RegisterFile::kMemories || RegisterFile::AreaOf(code) < 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_registers.Set(memory, code, address, bytes);
}

std::string CameraCore::GetHex(int memory, uint8_t code, uint8_t address) const {
    const RegisterBytes bytes = GetRaw(memory, code, address);
    std::string text;
    for (uint8_t byte : bytes) {
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 0x0F]);
    }
    return text;
}

std::vector<WireByte> CameraCore::WireLog() const {
    std::vector<WireByte> log;
    {
        std::lock_guard lock(m_mutex);
        log = m_wire;
    }
    std::stable_sort(log.begin(), log.end(),
                     [](const WireByte& a, const WireByte& b) { return a.at < b.at; });
    return log;
}

std::vector<ReceivedFrame> CameraCore::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

void CameraCore::ClearRecord() {
    std::lock_guard lock(m_mutex);
    m_wire.clear();
    m_frames.clear();
}

}  // namespace sim
