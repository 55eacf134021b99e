#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "comm/comm.h"

// Every byte the transport sends and receives, as text: one line for each
// transfer, with the milliseconds since the trace began and the direction,
//
//        12 ms -> 05
//        14 ms <- 06
//
// The command-line tool writes it to standard error and the desktop program
// appends it to a file, so one reader serves both.
class CByteTrace {
public:
    CByteTrace() = default;
    // Stops tracing and closes a file it opened.
    ~CByteTrace();
    CByteTrace(const CByteTrace&) = delete;
    CByteTrace& operator=(const CByteTrace&) = delete;

    // One line, newline included.
    static std::string FormatLine(uint32_t elapsedMs, CComm::TraceDirection direction,
                                  const uint8_t* data, int count);

    // Appends to the file at path, made if missing; false with the reason
    // in error.
    bool OpenFile(const std::string& path, std::string& error);
    // Writes to a stream that stays the caller's.
    void UseStream(std::FILE* stream);

    // Becomes the transport's one trace; the times count from here.
    void Start();
    void Stop();

private:
    void Write(CComm::TraceDirection direction, const uint8_t* data, int count);
    void Close();

    std::FILE* m_stream = nullptr;
    bool m_ownsStream = false;
    bool m_started = false;
    uint32_t m_startMs = 0;
};
