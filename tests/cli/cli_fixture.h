#pragma once

// wxlm-cli as integrators run it: a separate process, here talking to the
// simulated camera on a pseudo-terminal or through its library.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scratch_folder.h"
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

// Where a started wxlm-cli's standard output or error goes: a file made
// afresh when a path is named, else the descriptor given, or nothing (the
// stream starts closed) for -1.
struct Stream {
    std::string path;
    int fd = -1;
};

// Starts wxlm-cli with the arguments after its name, its standard input
// from the file at in when one is named. SIGPIPE is the program's default,
// whatever this process does with it. Returns the process, or -1 when it
// could not be started.
inline pid_t StartCli(std::vector<std::string> args, const Stream& out, const Stream& err,
                      const std::string& in = {}) {
    args.insert(args.begin(), WXLM_CLI_PATH);
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!in.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    }
    const std::pair<const Stream*, int> streams[] = {{&out, 1}, {&err, 2}};
    for (const auto& [stream, to] : streams) {
        if (!stream->path.empty()) {
            posix_spawn_file_actions_addopen(&actions, to, stream->path.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        } else if (stream->fd < 0) {
            posix_spawn_file_actions_addclose(&actions, to);
        } else {
            posix_spawn_file_actions_adddup2(&actions, stream->fd, to);
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Ok()); }

    // Runs wxlm-cli; its standard output goes to stdoutPath when one is
    // named, and its standard input comes from stdinPath.
    Result Run(std::vector<std::string> args, const std::string& stdoutPath = "",
               const std::string& stdinPath = "") {
        const std::string out = stdoutPath.empty() ? m_dir + "/stdout" : stdoutPath;
        const std::string err = m_dir + "/stderr";
        Result r;
        const double start = Now();
        const pid_t pid = StartCli(std::move(args), {out}, {err}, stdinPath);
        if (pid > 0) {
            int status = 0;
            rusage usage{};
            wait4(pid, &status, 0, &usage);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            r.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        }
        r.wallSeconds = Now() - start;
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

    const ScratchFolder m_scratch{"wxlm-cli-test"};
    const std::string& m_dir = m_scratch.Dir();
};

}  // namespace clitest
