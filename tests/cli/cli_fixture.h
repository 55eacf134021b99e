#pragma once

// wxlm-cli as integrators run it: a separate process, here talking to the
// simulated camera on a pseudo-terminal or through its library.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"
#include "sim/pty_camera.h"

namespace clitest {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the program's own, user and system
};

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

// Starts wxlm-cli with the arguments after its name, its standard input
// from the file at in when one is named, and env ("NAME=value") laid over
// this process's environment. SIGPIPE is the program's default, whatever
// this process does with it.
inline ChildProcess StartCli(std::vector<std::string> args, const ChildStream& out,
                             const ChildStream& err, const std::string& in = {},
                             std::vector<std::string> env = {}) {
    args.insert(args.begin(), WXLM_CLI_PATH);
    return ChildProcess(
        std::move(args),
        {in.empty() ? ChildStream::Inherit() : ChildStream::File(in), out, err, std::move(env)});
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
        ChildProcess cli =
            StartCli(std::move(args), ChildStream::File(out), ChildStream::File(err), stdinPath);
        if (cli.Started()) {
            const ChildEnd end = cli.Wait();
            r.status = end.ended ? end.code : -1;
            r.cpuSeconds = end.cpuSeconds;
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
