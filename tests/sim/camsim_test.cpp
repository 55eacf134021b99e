/*
 * Runs the built simulator executable as a child process and checks it from outside. Bad command
 * lines must exit with code 2 and name the problem on stderr, and help must list every option. A
 * running simulator prints its pseudo-terminal path as the first stdout line, answers ENQ with ACK
 * there, reports its configured model name through register reads, can place a symbolic link to
 * the device, and exits with code 0 on SIGTERM or SIGINT. Each test starts its own process, so no
 * state passes between tests.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "raw_client.h"
#include "scratch_folder.h"
#include "sim_test_support.h"

namespace {

using simtest::ACK;
using simtest::ENQ;
using simtest::RawClient;

// wxlm-camsim run as a child process with its output on pipes.
ChildProcess Camsim(std::vector<std::string> args) {
    // The executable path becomes the first argument, so callers pass only the options.
    args.insert(args.begin(), CAMSIM_PATH);
    ChildSetup setup;
    // Both streams are piped so a test can read the printed device path from stdout and, after
    // Wait, the complaint from stderr.
    setup.out = ChildStream::Pipe();
    setup.err = ChildStream::Pipe();
    return ChildProcess(std::move(args), setup);
}

struct BadOptions {
    std::vector<std::string> args;
    // A fragment that must appear somewhere in stderr, not the whole message.
    const char* mentions;
};

class CamsimOptionsTest : public ::testing::TestWithParam<BadOptions> {};

TEST_P(CamsimOptionsTest, BadOptionsExitWithTwoAndSayWhy) {
    ChildProcess camsim = Camsim(GetParam().args);
    ASSERT_TRUE(camsim.Started()) << camsim.Error();
    EXPECT_EQ(camsim.Wait().code, 2);
    EXPECT_NE(camsim.ReadErr().find(GetParam().mentions), std::string::npos);
}

// Cases are named by index, since option text such as "--model" cannot form a test name.
INSTANTIATE_TEST_SUITE_P(
    Options, CamsimOptionsTest,
    ::testing::Values(BadOptions{{"--model", "520"}, "520"}, BadOptions{{"--baud=1200"}, "1200"},
                      BadOptions{{"--faults", "loud"}, "unknown fault 'loud'"},
                      BadOptions{{"--model"}, "needs a value"},
                      BadOptions{{"--model-name", "WX-LM410SCL-S2-XYZ"}, "at most 16 characters"},
                      BadOptions{{"--serial-number", "123456"}, "7 or 8 characters"},
                      BadOptions{{"--verbose"}, "unknown option '--verbose'"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CamsimTest, HelpDescribesTheOptions) {
    ChildProcess camsim = Camsim({"--help"});
    ASSERT_TRUE(camsim.Started()) << camsim.Error();
    EXPECT_EQ(camsim.Wait().code, 0);
    const std::string help = camsim.ReadOut();
    for (const char* option :
         {"--model", "--model-name", "--serial-number", "--baud", "--faults", "--link"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(CamsimTest, PrintsTheDevicePathAndServesUntilTerminated) {
    ChildProcess camsim = Camsim({"--model", "410"});
    ASSERT_TRUE(camsim.Started()) << camsim.Error();
    const std::string path = camsim.ReadLine();
    // rfind with position 0 can only match at the start, so this is a prefix test for a
    // pseudo-terminal path.
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    RawClient client(path);
    ASSERT_TRUE(client.Send(std::string(1, ENQ)));
    EXPECT_EQ(client.Receive(1), std::string(1, ACK));
    camsim.Signal(SIGTERM);
    EXPECT_EQ(camsim.Wait().code, 0);
}

TEST(CamsimTest, ReportsTheModelNameItWasGiven) {
    ChildProcess camsim = Camsim({"--model", "410", "--model-name", "WX-LM410SCL-S2"});
    ASSERT_TRUE(camsim.Started()) << camsim.Error();
    RawClient client(camsim.ReadLine());
    // The information block holds two characters a register, the first in
    // the low byte, which travels first; the model name starts at 08.
    std::string name;
    for (int reg = 0x08; reg < 0x10; ++reg) {
        ASSERT_TRUE(client.Send(std::string(1, ENQ)));
        ASSERT_EQ(client.Receive(1), std::string(1, ACK));
        ASSERT_TRUE(client.Send(simtest::Frame("01FF90" + simtest::Hex2(reg) + "000000")));
        // Eleven bytes: the ACK for the frame followed by the ten-byte reply, so the data
        // characters start at offset 2.
        const std::string answer = client.Receive(11);
        ASSERT_EQ(answer.size(), 11u);
        ASSERT_TRUE(client.Send(std::string(1, ACK)));
        for (int i = 0; i < 2; ++i) {
            // Each of the two data bytes is two hex digits. Zero bytes pad the block past the end
            // of a shorter name and are dropped, so the 14-character name comes back exactly.
            const int c = std::stoi(answer.substr(2 + 2 * i, 2), nullptr, 16);
            if (c != 0) {
                name.push_back(static_cast<char>(c));
            }
        }
    }
    EXPECT_EQ(name, "WX-LM410SCL-S2");
}

TEST(CamsimTest, LinksTheDeviceAndRemovesTheLinkAtExit) {
    const ScratchFolder folder("camsim-test");
    ASSERT_TRUE(folder.Ok());
    const std::string link = folder.Path("camera");
    ChildProcess camsim = Camsim({"--link", link});
    ASSERT_TRUE(camsim.Started()) << camsim.Error();
    // The link appears once the camera is up; closing stdout would not say so.
    struct stat info {};
    // Polls up to 500 times at 10 ms, about five seconds, before giving up.
    for (int i = 0; i < 500 && lstat(link.c_str(), &info) != 0; ++i) {
        usleep(10000);
    }
    ASSERT_TRUE(S_ISLNK(info.st_mode));
    {
        // The client lives in its own scope so its connection is closed before the signal, leaving
        // link removal to the simulator's own shutdown.
        RawClient client(link);
        ASSERT_TRUE(client.Send(std::string(1, ENQ)));
        EXPECT_EQ(client.Receive(1), std::string(1, ACK));
    }
    camsim.Signal(SIGINT);
    EXPECT_EQ(camsim.Wait().code, 0);
    // lstat fails once the link is gone.
    EXPECT_NE(lstat(link.c_str(), &info), 0);
}

}  // namespace
