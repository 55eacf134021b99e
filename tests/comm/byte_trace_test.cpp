// The byte trace: its line format, and that it holds exactly the bytes that
// crossed the line, in order, on both paths to the camera.
#include "comm/byte_trace.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "camera/setting_table.h"
#include "scratch_folder.h"
#include "sim_link.h"

namespace {

using Direction = CComm::TraceDirection;

TEST(ByteTraceFormat, OneLinePerTransfer) {
    struct Case {
        uint32_t ms;
        Direction direction;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const Case cases[] = {
        {0, Direction::kSent, {0x05}, "       0 ms -> 05\n"},
        {1234, Direction::kReceived, {0x06}, "    1234 ms <- 06\n"},
        {7, Direction::kSent, {0x02, 0x30, 0x41, 0x03, 0xff}, "       7 ms -> 02 30 41 03 FF\n"},
        // Beyond eight digits the column grows rather than losing digits.
        {123456789, Direction::kReceived, {0x00}, "123456789 ms <- 00\n"},
        {5, Direction::kSent, {}, "       5 ms ->\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CByteTrace::FormatLine(c.ms, c.direction, c.bytes.data(),
                                         static_cast<int>(c.bytes.size())),
                  c.line);
    }
}

class ByteTrace : public ::testing::TestWithParam<LinkKind> {
protected:
    void SetUp() override {
        char name[] = "/tmp/wxlm-trace-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = name;
    }
    void TearDown() override { unlink(m_path.c_str()); }

    std::string FileText() {
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_path;
};

TEST_P(ByteTrace, HoldsEveryByteOfTheLineInOrder) {
    {
        std::ofstream earlier(m_path);
        earlier << "an earlier run\n";
    }
    auto link = SimLink::Make(GetParam(), sim::CameraConfig{});
    CCamera camera;
    camera.SetTimeBase(TestTime());
    ASSERT_TRUE(link->Open(camera).Ok());
    link->Core().ClearRecord();

    CByteTrace trace;
    const auto opened = trace.OpenFile(m_path);
    ASSERT_TRUE(opened) << opened.Error().text;
    trace.Start();
    camera.SetTraceSink(trace.Sink());
    ASSERT_TRUE(camera.ReadSetting(kSetShutterSpeed).Ok());
    ASSERT_TRUE(camera.WriteSetting(kSetGammaOnOff, 1).Ok());
    trace.Stop();
    const std::vector<sim::WireByte> wire = link->Core().WireLog();
    const std::string text = FileText();
    // Once stopped, nothing more is added.
    ASSERT_TRUE(camera.ReadSetting(kSetAgc).Ok());
    EXPECT_EQ(FileText(), text);

    std::vector<uint8_t> wireSent, wireReceived;
    for (const sim::WireByte& b : wire) {
        (b.fromCamera ? wireReceived : wireSent).push_back(b.value);
    }

    // The earlier run's text stays in front; then one line per transfer.
    const std::string earlier = "an earlier run\n";
    ASSERT_EQ(text.compare(0, earlier.size(), earlier), 0) << text;
    std::istringstream lines(text.substr(earlier.size()));
    const std::regex shape(R"( *(\d+) ms (->|<-)((?: [0-9A-F]{2})+))");
    std::vector<uint8_t> traceSent, traceReceived;
    unsigned long lastMs = 0;
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        const unsigned long ms = std::stoul(m[1]);
        EXPECT_GE(ms, lastMs) << line;
        lastMs = ms;
        std::istringstream bytes(m[3]);
        unsigned value = 0;
        while (bytes >> std::hex >> value) {
            (m[2] == "->" ? traceSent : traceReceived).push_back(static_cast<uint8_t>(value));
        }
    }
    // The program's ACK of a reply may still sit in the pseudo-terminal when
    // the next exchange purges the queues, so the camera never sees it; the
    // trace shows what the program wrote. Every other byte crossed.
    auto withoutAcks = [](std::vector<uint8_t> bytes) {
        bytes.erase(std::remove(bytes.begin(), bytes.end(), 0x06), bytes.end());
        return bytes;
    };
    EXPECT_EQ(withoutAcks(traceSent), withoutAcks(wireSent));
    EXPECT_GE(traceSent.size(), wireSent.size());
    EXPECT_EQ(traceReceived, wireReceived);
    ASSERT_FALSE(traceSent.empty());
    EXPECT_EQ(traceSent.front(), 0x05) << "an exchange opens with ENQ";
}

TEST(ByteTraceFile, WhatCannotTakeTheTraceIsNamedInTheError) {
    const ScratchFolder scratch("wxlm-trace-dir");
    ASSERT_TRUE(scratch.Ok());
    const std::string& dir = scratch.Dir();
    const std::string fifo = scratch.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;
    };
    // A pipe nobody reads once held the desktop program at the open.
    const Case cases[] = {
        {"/nonexistent-folder/trace.txt",
         "/nonexistent-folder/trace.txt: No such file or directory"},
        {fifo, fifo + ": not a regular file"},
        {"/dev/full", "/dev/full: not a regular file"},
        {dir, dir + ": not a regular file"},
    };
    for (const Case& c : cases) {
        CByteTrace trace;
        const auto opened = trace.OpenFile(c.path);
        ASSERT_FALSE(opened) << c.path;
        EXPECT_EQ(opened.Error().text, c.error);
    }
}

// A stream whose second write fails for want of space and whose later
// writes would succeed again, as a disk does once something is deleted.
struct FlakyStream {
    int writes = 0;
    std::string taken;

    static ssize_t Write(void* cookie, const char* data, size_t size) {
        auto* self = static_cast<FlakyStream*>(cookie);
        if (++self->writes == 2) {
            errno = ENOSPC;
            return -1;
        }
        self->taken.append(data, size);
        return static_cast<ssize_t>(size);
    }
};

TEST(ByteTraceFile, AFailedWriteIsRememberedAndTheTraceStopsThere) {
    auto link = SimLink::Make(LinkKind::kPty, sim::CameraConfig{});
    CCamera camera;
    camera.SetTimeBase(TestTime());
    ASSERT_TRUE(link->Open(camera).Ok());
    FlakyStream flaky;
    cookie_io_functions_t io{};
    io.write = &FlakyStream::Write;
    std::FILE* stream = fopencookie(&flaky, "w", io);
    ASSERT_NE(stream, nullptr);
    {
        CByteTrace trace;
        trace.UseStream(stream, "the log");
        trace.Start();
        camera.SetTraceSink(trace.Sink());
        EXPECT_FALSE(trace.Failed());
        // The camera's work is not cut short by the trace.
        EXPECT_TRUE(camera.ReadSetting(kSetShutterSpeed).Ok());
        EXPECT_TRUE(trace.Failed());
        EXPECT_EQ(trace.Failure(), "the log: No space left on device");
        // One line went out; after the failed one nothing more was tried, so
        // the trace ends there instead of going on with a hole in it.
        EXPECT_EQ(flaky.writes, 2);
        EXPECT_EQ(std::count(flaky.taken.begin(), flaky.taken.end(), '\n'), 1) << flaky.taken;
        camera.SetTraceSink(nullptr);
    }
    std::fclose(stream);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ByteTrace,
                         ::testing::Values(LinkKind::kPty, LinkKind::kLibrary),
                         [](const auto& info) { return LinkName(info.param); });

}  // namespace
