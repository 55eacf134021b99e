/*
 * Loads the serial-port simulator library by path with dlopen and drives it only through its
 * exported C entry points, the way a board's library is used. Init yields a reference, write sends
 * bytes to the simulated camera, read collects its answers with a time-out, flush drops unread
 * answers and close releases the reference. A further export hands out the simulator's camera core
 * so tests can check recorded frames, model and baud. Environment variables read at init choose
 * model, baud, faults, a forced init result and short reads, and the fixture clears them around
 * every test. A second library built without the read entry point is checked for exactly that gap.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "sim/camera_core.h"
#include "sim_test_support.h"

namespace {

using simtest::ACK;
using simtest::ENQ;
using simtest::Frame;
using simtest::Reply;

using InitFn = int32_t (*)(uint32_t, void**);
using ReadFn = int32_t (*)(void*, int8_t*, uint32_t*, uint32_t);
using WriteFn = int32_t (*)(void*, int8_t*, uint32_t*, uint32_t);
using CloseFn = void (*)(void*);
using FlushFn = int32_t (*)(void*);
using CoreFn = void* (*)();

// Cleared in SetUp and TearDown so a variable set by one test cannot change the next test's init.
const char* const kEnvironment[] = {"WXLM_SIM_MODEL", "WXLM_SIM_BAUD", "WXLM_SIM_FAULTS",
                                    "WXLM_SIM_INIT_RESULT", "WXLM_SIM_SHORT_READS"};

// The library loaded as the program loads a board's library: by file name.
class ClSerialSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kEnvironment) {
            unsetenv(name);
        }
        // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than on first
        // call.
        m_module = dlopen(CLSERSIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        m_init = reinterpret_cast<InitFn>(dlsym(m_module, "clSerialInit"));
        m_read = reinterpret_cast<ReadFn>(dlsym(m_module, "clSerialRead"));
        m_write = reinterpret_cast<WriteFn>(dlsym(m_module, "clSerialWrite"));
        m_close = reinterpret_cast<CloseFn>(dlsym(m_module, "clSerialClose"));
        m_flush = reinterpret_cast<FlushFn>(dlsym(m_module, "clFlushPort"));
        m_core = reinterpret_cast<CoreFn>(dlsym(m_module, "clsersimCore"));
        // All six must resolve before any test calls into the library.
        ASSERT_TRUE(m_init && m_read && m_write && m_close && m_flush && m_core);
    }

    void TearDown() override {
        // Closed only if init handed out a reference; tests that close it themselves reset m_ref
        // to avoid a second close.
        if (m_ref != nullptr) {
            m_close(m_ref);
        }
        for (const char* name : kEnvironment) {
            unsetenv(name);
        }
        if (m_module != nullptr) {
            dlclose(m_module);
        }
    }

    int32_t Open() { return m_init(0, &m_ref); }

    void Write(const std::string& bytes) {
        // The entry point takes a non-const pointer, so a copy is passed rather than the caller's
        // string.
        std::string copy = bytes;
        uint32_t size = static_cast<uint32_t>(copy.size());
        m_write(m_ref, reinterpret_cast<int8_t*>(copy.data()), &size, 1000);
        // size comes back as the count accepted, so anything short of the whole message fails
        // here.
        EXPECT_EQ(size, bytes.size());
    }

    std::string Read(uint32_t count, uint32_t timeoutMs = 5000) {
        std::string buffer(count, '\0');
        uint32_t size = count;
        m_read(m_ref, reinterpret_cast<int8_t*>(buffer.data()), &size, timeoutMs);
        // size comes back as the count delivered, which can be smaller after a time-out, so the
        // buffer is trimmed to what arrived.
        buffer.resize(size);
        return buffer;
    }

    sim::CameraCore* Core() { return static_cast<sim::CameraCore*>(m_core()); }

    void* m_module = nullptr;
    InitFn m_init = nullptr;
    ReadFn m_read = nullptr;
    WriteFn m_write = nullptr;
    CloseFn m_close = nullptr;
    FlushFn m_flush = nullptr;
    CoreFn m_core = nullptr;
    void* m_ref = nullptr;
};

TEST_F(ClSerialSimTest, ServesExchangesThroughTheEntryPoints) {
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(m_ref, nullptr);
    Write(std::string(1, ENQ));
    EXPECT_EQ(Read(1), std::string(1, ACK));
    Write(Frame("01FF8117000000"));
    EXPECT_EQ(Read(1), std::string(1, ACK));
    // The ten-byte reply is read separately from the frame's ACK.
    EXPECT_EQ(Read(10), Reply("800000"));
    Write(std::string(1, ACK));

    ASSERT_NE(Core(), nullptr);
    const auto frames = Core()->Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].message, "01FF8117000000");
    EXPECT_EQ(Core()->Model(), 730);

    m_close(m_ref);
    m_ref = nullptr;
    // After close the core export returns null again.
    EXPECT_EQ(m_core(), nullptr);
}

TEST_F(ClSerialSimTest, ReadReturnsWhatCameByTheTimeOut) {
    ASSERT_EQ(Open(), 0);
    std::string buffer(4, '\0');
    uint32_t size = 4;
    // Nothing is waiting, so the 20 ms read times out with a negative result and zero bytes.
    EXPECT_LT(m_read(m_ref, reinterpret_cast<int8_t*>(buffer.data()), &size, 20), 0);
    EXPECT_EQ(size, 0u);
    Write(std::string(2, ENQ));
    size = 4;
    // Two ENQs yield two ACKs. A read for four still times out negative, but reports the two it
    // got through size.
    EXPECT_LT(m_read(m_ref, reinterpret_cast<int8_t*>(buffer.data()), &size, 20), 0);
    EXPECT_EQ(size, 2u);
}

TEST_F(ClSerialSimTest, TimedLineStillDeliversEverything) {
    setenv("WXLM_SIM_BAUD", "38400", 1);
    ASSERT_EQ(Open(), 0);
    Write(std::string(1, ENQ) + Frame("01FF8117000000"));
    // 12 = ACK for the ENQ + ACK for the frame + the ten-byte reply; the whole stream still
    // arrives when paced at 38400 baud.
    EXPECT_EQ(Read(12), std::string(2, ACK) + Reply("800000"));
    EXPECT_EQ(Core()->Baud(), 38400);
}

TEST_F(ClSerialSimTest, ShortReadsReturnWhatIsWaitingAtOnce) {
    setenv("WXLM_SIM_SHORT_READS", "1", 1);
    ASSERT_EQ(Open(), 0);
    Write(std::string(1, ENQ) + Frame("01FF8117000000"));
    // A long time-out would show as a hang if the read waited for 20 bytes.
    EXPECT_EQ(Read(20, 60000), std::string(2, ACK) + Reply("800000"));
    // Nothing is left, so a one-byte read with a long time-out must come back empty at once rather
    // than wait.
    EXPECT_EQ(Read(1, 60000), "");
}

TEST_F(ClSerialSimTest, FlushDiscardsUnreadAnswers) {
    ASSERT_EQ(Open(), 0);
    Write(std::string(3, ENQ));
    EXPECT_EQ(m_flush(m_ref), 0);
    Write(std::string(1, ENQ));
    // Only the ACK for the ENQ sent after the flush remains; the three earlier ACKs were dropped,
    // and the short time-out ends the read.
    EXPECT_EQ(Read(4, 20), std::string(1, ACK));
}

TEST_F(ClSerialSimTest, EnvironmentChoosesModelAndFaults) {
    setenv("WXLM_SIM_MODEL", "260", 1);
    setenv("WXLM_SIM_FAULTS", "bad-ack=1", 1);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Core()->Model(), 260);
    Write(std::string(2, ENQ));
    // bad-ack=1 replaces only the first acknowledgement with '?'; the second ENQ gets a real ACK.
    EXPECT_EQ(Read(2), std::string("?") + ACK);
}

struct InitCase {
    const char* variable;
    const char* value;
    int32_t expected;  // 1 stands for "any negative result"
    // Whether init must leave a non-null reference behind.
    bool reference;
};

// By what it sets, not as raw bytes, which include the padding.
void PrintTo(const InitCase& c, std::ostream* out) {
    *out << c.variable << "=" << c.value;
}

// Inherits the fixture, so each case loads the library with a clean environment before setting its
// one variable.
class ClSerialInitTest : public ClSerialSimTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(ClSerialInitTest, ResultAndReference) {
    setenv(GetParam().variable, GetParam().value, 1);
    const int32_t result = Open();
    // 1 is the sentinel for any negative result, checked with EXPECT_LT instead of equality.
    if (GetParam().expected == 1) {
        EXPECT_LT(result, 0);
    } else {
        EXPECT_EQ(result, GetParam().expected);
    }
    EXPECT_EQ(m_ref != nullptr, GetParam().reference);
    // Where a reference is handed out, even alongside a positive result such as 2, it must serve a
    // normal ENQ/ACK exchange.
    if (m_ref != nullptr) {
        Write(std::string(1, ENQ));
        EXPECT_EQ(Read(1), std::string(1, ACK));
    }
}

INSTANTIATE_TEST_SUITE_P(Environment, ClSerialInitTest,
                         ::testing::Values(InitCase{"WXLM_SIM_INIT_RESULT", "-3", -3, false},
                                           InitCase{"WXLM_SIM_INIT_RESULT", "2", 2, true},
                                           InitCase{"WXLM_SIM_FAULTS", "bogus", 1, false},
                                           InitCase{"WXLM_SIM_MODEL", "999", 1, false},
                                           InitCase{"WXLM_SIM_BAUD", "fast", 1, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ClSerialNoReadTest, LacksOnlyTheReadEntryPoint) {
    // Loaded without the fixture, because the fixture requires the read entry point this library
    // lacks.
    void* module = dlopen(CLSERSIM_NOREAD_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_EQ(dlsym(module, "clSerialRead"), nullptr);
    for (const char* name : {"clSerialInit", "clSerialWrite", "clSerialClose", "clFlushPort"}) {
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    }
    dlclose(module);
}

}  // namespace
