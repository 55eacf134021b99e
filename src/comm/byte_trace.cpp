#include "comm/byte_trace.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

#include "comm/wire_format.h"
#include "platform/atomic_file.h"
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
    for (int i = 0; i < count; ++i) {
        line += ' ';
        line += CWireFormat::HexByte(data[i]);
    }
    line += '\n';
    return line;
}

CResultOf<void, platform::FileError> CByteTrace::OpenFile(const std::string& path) {
    Close();
    // Appended, so that the traces of several runs stay side by side. Only
    // a regular file: a pipe nobody reads would hold the program at the
    // open, and a device would get the text.
    const auto opened = platform::OpenRegularFileToAppend(path);
    if (!opened) {
        return opened.Error();
    }
    const int fd = opened.Value();
    std::FILE* file = ::fdopen(fd, "a");
    if (file == nullptr) {
        platform::FileError failure{path + ": " + std::strerror(errno)};
        ::close(fd);
        return failure;
    }
    m_stream = file;
    m_name = path;
    m_failure.clear();
    m_ownsStream = true;
    return {};
}

void CByteTrace::UseStream(std::FILE* stream, std::string name) {
    Close();
    m_stream = stream;
    m_name = std::move(name);
    m_failure.clear();
    m_ownsStream = false;
}

CComm::TraceSink CByteTrace::Sink() {
    return [this](CComm::TraceDirection direction, const uint8_t* data, int count) {
        if (m_started) {
            Write(direction, data, count);
        }
    };
}

void CByteTrace::Start() {
    m_startMs = platform::TickCount();
    m_started = true;
}

void CByteTrace::Stop() {
    m_started = false;
}

void CByteTrace::Write(CComm::TraceDirection direction, const uint8_t* data, int count) {
    if (m_stream == nullptr || Failed()) {
        return;
    }
    const std::string line = FormatLine(platform::TickCount() - m_startMs, direction, data, count);
    // Whatever happens next, the bytes up to here are in the file. A trace
    // that has lost a line stops there rather than go on with a hole in it.
    errno = 0;
    if (std::fputs(line.c_str(), m_stream) == EOF || std::fflush(m_stream) != 0) {
        const int error = errno;
        m_failure = m_name + ": " + std::strerror(error != 0 ? error : EIO);
    }
}

void CByteTrace::Close() {
    if (m_ownsStream && m_stream != nullptr && std::fclose(m_stream) != 0 && !Failed()) {
        m_failure = m_name + ": " + std::strerror(errno);
    }
    m_stream = nullptr;
    m_ownsStream = false;
}
