#pragma once

// A program a test starts as its own child: the command-line tool, the
// simulated camera's executable, ser2net. Each standard stream goes where
// the test says (inherited, a pipe to read, a file, a descriptor of the
// test's, or closed), SIGPIPE is the program's default whatever the test
// does with it, and a child that is still running when the object goes is
// killed and reaped, so a failed assertion never leaves one behind.
//
//     ChildSetup setup;
//     setup.out = ChildStream::Pipe();
//     ChildProcess child({path, "--help"}, setup);
//     ASSERT_TRUE(child.Started()) << child.Error();
//     const std::string help = child.ReadOut();
//     EXPECT_EQ(child.Wait().code, 0);

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// Where one of a child's standard streams is connected.
struct ChildStream {
    enum class Kind { kInherit, kPipe, kFile, kAppend, kDescriptor, kClosed };

    // The test's own stream.
    static ChildStream Inherit() { return {Kind::kInherit, {}, -1}; }
    // A pipe whose other end the test reads (output streams only).
    static ChildStream Pipe() { return {Kind::kPipe, {}, -1}; }
    // For standard input the file read; for output a file made afresh.
    static ChildStream File(std::string path) { return {Kind::kFile, std::move(path), -1}; }
    // Output appended to a file, made when it is missing.
    static ChildStream AppendTo(std::string path) { return {Kind::kAppend, std::move(path), -1}; }
    // A descriptor of the test's, duplicated into the child.
    static ChildStream Descriptor(int fd) { return {Kind::kDescriptor, {}, fd}; }
    // The stream starts closed.
    static ChildStream Closed() { return {Kind::kClosed, {}, -1}; }

    Kind kind = Kind::kInherit;
    std::string path;
    int fd = -1;
};

// The streams of a child, and what its environment has beside the test's.
struct ChildSetup {
    ChildStream in;
    ChildStream out;
    ChildStream err;
    // "NAME=value" entries that are added to the test's environment, or
    // replace a variable of the same name there.
    std::vector<std::string> env;
};

// How a child ended.
struct ChildEnd {
    // False while it still runs (the bound passed) or when it never started.
    bool ended = false;
    // Its exit code, or -1 when a signal ended it.
    int code = -1;
    // The signal that ended it, or 0.
    int signal = 0;
    // The child's own processor time, user and system.
    double cpuSeconds = 0;
};

class ChildProcess {
public:
    // A wait long enough for anything a test starts, short of a hang.
    static constexpr double kLongWait = 90;

    // None started yet.
    ChildProcess() = default;
    // Starts argv[0] with argv; see Started() and Error().
    ChildProcess(std::vector<std::string> argv, ChildSetup setup = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_started; }
    // Why it did not start.
    const std::string& Error() const { return m_error; }
    pid_t Pid() const { return m_pid; }

    // Sends a signal to a child that has not been reaped yet.
    void Signal(int signal) const;
    // Waits until the child ends, seconds at most; the child is reaped. A
    // child still running after that is left running (and ended stays
    // false): the test says so, and the object kills it when it goes.
    ChildEnd Wait(double seconds = kLongWait);
    // Whether the child has ended, without waiting; an ended one is reaped
    // and its end kept for Wait().
    bool Ended();

    // From the pipes of Pipe() streams: the next line of standard output
    // without its line end, and everything up to the end of the stream
    // (which comes when the child and whatever it started close it).
    std::string ReadLine();
    std::string ReadOut();
    std::string ReadErr();

private:
    void Reap(int status, double cpuSeconds);
    void Release();

    pid_t m_pid = -1;
    bool m_started = false;
    ChildEnd m_end;
    int m_out = -1;
    int m_err = -1;
    std::string m_error;
};
