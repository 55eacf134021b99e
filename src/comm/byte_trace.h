#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "comm/comm.h"
#include "platform/file_error.h"
#include "platform/result.h"

// Every byte the transport sends and receives, as text: one line for each
// transfer, with the milliseconds since the trace began and the direction,
//
//        12 ms -> 05
//        14 ms <- 06
//
// The command-line tool writes it to standard error and the desktop program
// appends it to a file, so one reader serves both.
//
// A trace that cannot be written (a full disk, a reader that went away)
// never stops the camera's work: the first failed write is remembered,
// nothing more is written, and the program says so once its work is done.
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

    // Appends to the regular file at path, made if missing. A pipe, a
    // device or a folder is refused.
    CResultOf<void, platform::FileError> OpenFile(const std::string& path);
    // Writes to a stream that stays the caller's; name says what it is in
    // the report of a failure ("standard error").
    void UseStream(std::FILE* stream, std::string name);

    // What a connection is given to trace its bytes here (see
    // CComm::SetTraceSink). The trace must outlive every connection that
    // holds it; it writes only between Start and Stop.
    CComm::TraceSink Sink();
    // The times count from here.
    void Start();
    void Stop();

    // True once a line could not be written; from then on nothing is.
    bool Failed() const { return !m_failure.empty(); }
    // What could not be written and why, such as "standard error: Broken
    // pipe"; empty while nothing failed.
    const std::string& Failure() const { return m_failure; }

private:
    void Write(CComm::TraceDirection direction, const uint8_t* data, int count);
    void Close();

    std::FILE* m_stream = nullptr;
    std::string m_name;     // the file's path, or what the stream is
    std::string m_failure;  // the first failed write, with its reason
    bool m_ownsStream = false;
    std::atomic<bool> m_started{false};
    uint32_t m_startMs = 0;
};
