/*
 * Starts a program through posix_spawn with each standard stream wired as ChildSetup says, then
 * tracks it until it is reaped. The constructor builds file actions for the three streams, resets
 * SIGPIPE in the child, lays setup.env over the test's environment and spawns. It then closes the
 * test's copies of the pipes' write ends and keeps the read ends in m_out and m_err. Ended polls
 * with wait4 and Reap records the end, while Wait repeats Ended until a deadline. Release, called
 * by the destructor and by move assignment, kills and reaps any child not yet reaped and closes
 * the pipes; m_pid is -1 once reaped or never started.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

double Seconds(const timeval& t) {
    // For example, 1 s plus 500000 us gives 1.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The test's environment with the setup's entries laid over it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The name keeps its '=', so "PATH=/bin" gives "PATH=", and an extra "PATHX=..." does not
        // replace PATH.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& e : extra) {
            replaced = replaced || e.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            env.push_back(text);
        }
    }
    // The extra entries go after the kept ones, so each name in extra appears once unless extra
    // itself repeats it.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers point into the strings' own buffers, so texts must stay alive and unchanged while
// they are used; the trailing null ends the list as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) {
        pointers.push_back(t.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    // The loop retries on EINTR and stops at end of stream or any other error, so it blocks until
    // every writer has closed the pipe.
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    return text;
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildSetup setup) {
    // With no program there is no spawn, and m_started stays false.
    if (argv.empty()) {
        m_error = "no program named";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The test's ends of the pipes; close-on-exec, so no other child the
    // test starts holds one open and keeps a reader waiting.
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    const ChildStream* streams[] = {&setup.in, &setup.out, &setup.err};
    bool ready = true;
    for (int to = 0; to < 3; ++to) {
        const ChildStream& s = *streams[to];
        switch (s.kind) {
            case ChildStream::Kind::kInherit:
                break;
            case ChildStream::Kind::kPipe:
                // A pipe for standard input, or a failed pipe2, clears ready so nothing is
                // spawned. The break leaves only the switch, so the remaining streams are still
                // gone through.
                if (to == 0 || pipe2(pipes[to], O_CLOEXEC) != 0) {
                    ready = false;
                    break;
                }
                // dup2 clears close-on-exec on the duplicate, so the child keeps the write end as
                // its stream while the original descriptor closes at exec.
                posix_spawn_file_actions_adddup2(&actions, pipes[to][1], to);
                break;
            case ChildStream::Kind::kFile:
                posix_spawn_file_actions_addopen(&actions, to, s.path.c_str(),
                                                 to == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC,
                                                 0644);
                break;
            case ChildStream::Kind::kAppend:
                posix_spawn_file_actions_addopen(&actions, to, s.path.c_str(),
                                                 O_WRONLY | O_CREAT | O_APPEND, 0600);
                break;
            case ChildStream::Kind::kDescriptor:
                posix_spawn_file_actions_adddup2(&actions, s.fd, to);
                break;
            case ChildStream::Kind::kClosed:
                posix_spawn_file_actions_addclose(&actions, to);
                break;
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Ignored signals stay ignored across exec, so the default has to be set explicitly.
    posix_spawnattr_setsigdefault(&attributes, &pipe);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> env = Environment(setup.env);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    if (ready) {
        // posix_spawn does not search PATH, so argv[0] must be a path. It returns an error number
        // instead of setting errno, hence strerror(failed).
        const int failed = posix_spawn(&m_pid, argvPointers[0], &actions, &attributes,
                                       argvPointers.data(), envPointers.data());
        if (failed != 0) {
            m_pid = -1;
            m_error = "cannot start " + argv[0] + ": " + std::strerror(failed);
        }
    } else {
        m_error = "cannot make a pipe for " + argv[0];
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The test's write ends close whether or not the spawn worked; otherwise the test itself would
    // hold each pipe open and ReadAll would never see end of stream.
    for (auto& ends : pipes) {
        CloseIfOpen(ends[1]);
    }
    m_out = pipes[1][0];
    m_err = pipes[2][0];
    m_started = m_pid > 0;
}

ChildProcess::~ChildProcess() {
    Release();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept {
    *this = std::move(other);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Releasing first kills and reaps any child this object already holds. The source is left
        // with m_pid at -1, so its destructor leaves the moved child alone.
        Release();
        m_pid = std::exchange(other.m_pid, -1);
        m_started = std::exchange(other.m_started, false);
        m_end = other.m_end;
        m_out = std::exchange(other.m_out, -1);
        m_err = std::exchange(other.m_err, -1);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void ChildProcess::Release() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // The waitpid is retried on EINTR so the killed child does not stay a zombie.
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    CloseIfOpen(m_out);
    CloseIfOpen(m_err);
}

void ChildProcess::Signal(int signal) const {
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

void ChildProcess::Reap(int status, double cpuSeconds) {
    m_pid = -1;
    m_end.ended = true;
    // For example, a child ended by SIGTERM gets code -1 and signal 15, and one that exits with 3
    // gets code 3 and signal 0.
    m_end.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    m_end.cpuSeconds = cpuSeconds;
}

bool ChildProcess::Ended() {
    if (m_pid > 0) {
        int status = 0;
        rusage usage{};
        // With WNOHANG, wait4 returns 0 while the child runs; only a return equal to the pid reaps
        // it and yields its resource usage.
        if (wait4(m_pid, &status, WNOHANG, &usage) == m_pid) {
            Reap(status, Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
        }
    }
    return m_end.ended;
}

ChildEnd ChildProcess::Wait(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    // A descriptor of the process wakes the wait the moment it ends; where
    // the kernel has none, the wait looks every millisecond.
    const int process = m_pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0)) : -1;
    // The loop also ends when the child never started, and when less than a whole millisecond is
    // left.
    while (!Ended() && m_pid > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        if (process >= 0) {
            pollfd p{process, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (process >= 0) {
        close(process);
    }
    return m_end;
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char c;
    // Reading one byte at a time takes nothing past the newline out of the pipe. At end of stream
    // it returns whatever partial line it has, which may be empty.
    while (m_out >= 0 && read(m_out, &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    return line;
}

std::string ChildProcess::ReadOut() {
    return m_out >= 0 ? ReadAll(m_out) : std::string();
}

std::string ChildProcess::ReadErr() {
    return m_err >= 0 ? ReadAll(m_err) : std::string();
}
