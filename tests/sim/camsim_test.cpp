#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "raw_client.h"
#include "scratch_folder.h"
#include "sim_test_support.h"

extern char** environ;

namespace {

using simtest::ACK;
using simtest::ENQ;
using simtest::RawClient;

// wxlm-camsim run as a child process with its output on pipes.
class Camsim {
public:
    explicit Camsim(std::vector<std::string> args) {
        args.insert(args.begin(), CAMSIM_PATH);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        if (posix_spawn(&m_pid, CAMSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    ~Camsim() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
        close(m_err);
    }

    bool Started() const { return m_pid > 0; }

    // The first line of standard output, without its line end.
    std::string OutputLine() {
        std::string line;
        char c;
        while (read(m_out, &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        return line;
    }
    std::string Errors() { return ReadAll(m_err); }
    std::string Output() { return ReadAll(m_out); }

    void Signal(int signal) { kill(m_pid, signal); }

    // The exit code, or -1 when it did not exit normally.
    int Wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static std::string ReadAll(int fd) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

struct BadOptions {
    std::vector<std::string> args;
    const char* mentions;
};

class CamsimOptionsTest : public ::testing::TestWithParam<BadOptions> {};

TEST_P(CamsimOptionsTest, BadOptionsExitWithTwoAndSayWhy) {
    Camsim camsim(GetParam().args);
    ASSERT_TRUE(camsim.Started());
    EXPECT_EQ(camsim.Wait(), 2);
    EXPECT_NE(camsim.Errors().find(GetParam().mentions), std::string::npos);
}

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
    Camsim camsim({"--help"});
    ASSERT_TRUE(camsim.Started());
    EXPECT_EQ(camsim.Wait(), 0);
    const std::string help = camsim.Output();
    for (const char* option :
         {"--model", "--model-name", "--serial-number", "--baud", "--faults", "--link"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(CamsimTest, PrintsTheDevicePathAndServesUntilTerminated) {
    Camsim camsim({"--model", "410"});
    ASSERT_TRUE(camsim.Started());
    const std::string path = camsim.OutputLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    RawClient client(path);
    ASSERT_TRUE(client.Send(std::string(1, ENQ)));
    EXPECT_EQ(client.Receive(1), std::string(1, ACK));
    camsim.Signal(SIGTERM);
    EXPECT_EQ(camsim.Wait(), 0);
}

TEST(CamsimTest, ReportsTheModelNameItWasGiven) {
    Camsim camsim({"--model", "410", "--model-name", "WX-LM410SCL-S2"});
    ASSERT_TRUE(camsim.Started());
    RawClient client(camsim.OutputLine());
    // The information block holds two characters a register, the first in
    // the low byte, which travels first; the model name starts at 08.
    std::string name;
    for (int reg = 0x08; reg < 0x10; ++reg) {
        ASSERT_TRUE(client.Send(std::string(1, ENQ)));
        ASSERT_EQ(client.Receive(1), std::string(1, ACK));
        ASSERT_TRUE(client.Send(simtest::Frame("01FF90" + simtest::Hex2(reg) + "000000")));
        const std::string answer = client.Receive(11);
        ASSERT_EQ(answer.size(), 11u);
        ASSERT_TRUE(client.Send(std::string(1, ACK)));
        for (int i = 0; i < 2; ++i) {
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
    Camsim camsim({"--link", link});
    ASSERT_TRUE(camsim.Started());
    // The link appears once the camera is up; closing stdout would not say so.
    struct stat info {};
    for (int i = 0; i < 500 && lstat(link.c_str(), &info) != 0; ++i) {
        usleep(10000);
    }
    ASSERT_TRUE(S_ISLNK(info.st_mode));
    {
        RawClient client(link);
        ASSERT_TRUE(client.Send(std::string(1, ENQ)));
        EXPECT_EQ(client.Receive(1), std::string(1, ACK));
    }
    camsim.Signal(SIGINT);
    EXPECT_EQ(camsim.Wait(), 0);
    EXPECT_NE(lstat(link.c_str(), &info), 0);
}

}  // namespace
