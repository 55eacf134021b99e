#pragma once

// wxlm-cli as integrators run it: a separate process, here talking to the
// simulated camera on a pseudo-terminal or through its library.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/pty_camera.h"

extern char** environ;

namespace clitest {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the program's own, user and system
};

inline double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

inline double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/wxlm-cli-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + m_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // Runs wxlm-cli; its standard output goes to stdoutPath when one is named.
    Result Run(std::vector<std::string> args, const std::string& stdoutPath = "") {
        args.insert(args.begin(), WXLM_CLI_PATH);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const std::string out = stdoutPath.empty() ? m_dir + "/stdout" : stdoutPath;
        const std::string err = m_dir + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid;
        Result r;
        const double start = Now();
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            rusage usage{};
            wait4(pid, &status, 0, &usage);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        }
        r.wallSeconds = Now() - start;
        posix_spawn_file_actions_destroy(&actions);
        if (stdoutPath.empty()) {
            r.out = Slurp(out);
        }
        r.err = Slurp(err);
        return r;
    }

    std::string File(const std::string& name) const { return m_dir + "/" + name; }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(File(name), std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    std::vector<std::string> Messages(sim::PtyCamera& cam) {
        std::vector<std::string> out;
        for (const auto& f : cam.Core().Frames()) {
            out.push_back(f.message);
        }
        return out;
    }

    std::string m_dir;
};

}  // namespace clitest
