#include "comm/byte_trace.h"

#include <cerrno>
#include <cstring>

#include "platform/clock.h"

CByteTrace::~CByteTrace() {
    Stop();
    Close();
}

std::string CByteTrace::FormatLine(uint32_t elapsedMs, CComm::TraceDirection direction,
                                   const uint8_t* data, int count) {
    char head[32];
    std::snprintf(head, sizeof head, "%8u ms %s", elapsedMs,
                  direction == CComm::TraceDirection::kSent ? "->" : "<-");
    std::string line = head;
    char part[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(part, sizeof part, " %02X", data[i]);
        line += part;
    }
    line += '\n';
    return line;
}

bool CByteTrace::OpenFile(const std::string& path, std::string& error) {
    Close();
    // Appended, so that the traces of several runs stay side by side; not
    // handed on to programs this one starts.
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_stream = file;
    m_ownsStream = true;
    return true;
}

void CByteTrace::UseStream(std::FILE* stream) {
    Close();
    m_stream = stream;
    m_ownsStream = false;
}

void CByteTrace::Start() {
    m_startMs = platform::TickCount();
    m_started = true;
    CComm::SetTraceSink([this](CComm::TraceDirection direction, const uint8_t* data, int count) {
        Write(direction, data, count);
    });
}

void CByteTrace::Stop() {
    if (m_started) {
        CComm::SetTraceSink(nullptr);
        m_started = false;
    }
}

void CByteTrace::Write(CComm::TraceDirection direction, const uint8_t* data, int count) {
    if (m_stream == nullptr) {
        return;
    }
    const std::string line = FormatLine(platform::TickCount() - m_startMs, direction, data, count);
    std::fputs(line.c_str(), m_stream);
    // Whatever happens next, the bytes up to here are in the file.
    std::fflush(m_stream);
}

void CByteTrace::Close() {
    if (m_ownsStream && m_stream != nullptr) {
        std::fclose(m_stream);
    }
    m_stream = nullptr;
    m_ownsStream = false;
}
