// wxlm-cli: the camera's settings from the command line, over the same
// transport, protocol and settings model as the desktop program.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "camera_link.h"
#include "camera_search.h"
#include "cli_options.h"
#include "comm/byte_trace.h"
#include "platform/deadline.h"
#include "platform/process_start.h"
#include "platform/stop_request.h"
#include "setting_list.h"
#include "settings_files.h"
#include "settings_report.h"
#include "settings_watch.h"
#include "tool_camera.h"
#include "wxlm_version.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCamera = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDeadline = 3;
// diff's own: the files or the camera and the file differ.
constexpr int kExitDiffer = 1;
// Not a status of its own: the run ends by the signal that stopped it, as
// the shell then reports it (128 + the signal's number).
constexpr int kExitSignal = -1;

// SIGINT or SIGTERM, once one has come; 0 before.
volatile sig_atomic_t g_signal = 0;
// What every camera of the run watches: a signal asks it, and the wait under
// way on the line ends at once. Made once the standard descriptors are in
// place, so its descriptor never takes one of their numbers.
platform::StopRequest* g_stop = nullptr;

extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    if (g_signal == 0) {
        g_signal = signal;
    }
    if (g_stop != nullptr) {
        g_stop->Request();
    }
    errno = saved;
}

// Without SA_RESTART, though no wait depends on it: each watches the stop
// request's descriptor, so a signal that comes between a check and a wait
// is not lost.
void InstallStopSignals() {
    static platform::StopRequest stop;
    g_stop = &stop;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Set once from --deadline.
std::chrono::milliseconds g_deadline{0};

// The model chosen with --model decides the camera object's defaults.
int ModelCode(const CliOptions& o) {
    return ModelNumbered(o.model).code;
}

// The first reason standard output refused what was printed, 0 while all
// went well. Told once the command's work is done: an output problem never
// cuts the work on the camera short.
int g_outputError = 0;

void NoteOutputError() {
    if (g_outputError == 0) {
        g_outputError = errno != 0 ? errno : EIO;
    }
}

void Out(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        NoteOutputError();
    }
}

// Every line on standard error starts with the tool's name (after before,
// watch's time), so a log that gathers many programs' lines says whose
// each one is; a reason the system gave on a line of its own too.
void Complain(const std::string& text, const std::string& before = {}) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        out += before + "wxlm-cli: " + text.substr(start, end - start) + "\n";
        if (end == std::string::npos || end + 1 == text.size()) {
            break;
        }
        start = end + 1;
    }
    std::fputs(out.c_str(), stderr);
}

// What was printed must have reached standard output: a script that reads
// it must not take a full disk for an empty answer.
void FlushOut() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        NoteOutputError();
    }
}

int CameraFailure(const ToolCamera::Failure& failure) {
    // The failure is the signal's making; the camera is not to blame.
    if (g_signal != 0) {
        return kExitSignal;
    }
    Complain(failure.Full("\n"));
    return failure.deadline ? kExitDeadline : kExitCamera;
}

void Print(const CSettingsReport& report, bool json) {
    Out(json ? report.Json() : report.Lines());
}

void PrintValues(const std::vector<int>& values, bool json) {
    CSettingsReport report({"value"});
    for (int i = 0; i < kSettingCount; ++i) {
        report.Add(i, {values[static_cast<size_t>(i)]});
    }
    Print(report, json);
}

// Standard input as a settings file: read as a file is, never more than
// one could be, so a stream of other bytes is refused without being taken
// in whole.
CResultOf<CSettingsFile::Values, CSettingsFile::Fault> ReadStandardInput() {
    std::vector<uint8_t> bytes(CSettingsFile::kReadLimit + 1);
    size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(STDIN_FILENO, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR && g_signal == 0) {
            continue;
        }
        if (n < 0) {
            CSettingsFile::Fault fault;
            fault.kind = CSettingsFile::Fault::Kind::kCannotRead;
            fault.error = std::string("standard input: ") + std::strerror(errno);
            return fault;
        }
        if (n == 0) {
            break;
        }
        size += static_cast<size_t>(n);
    }
    return CSettingsFile::Decode(bytes.data(), size);
}

// Reads and checks a settings file before any camera is touched; "-" is
// standard input.
bool LoadSettingsFile(const std::string& path, CSettingsFile::Values& values) {
    const auto loaded = IsStandardStream(path)
                            ? TakeSettingsFile("standard input", ReadStandardInput())
                            : ::LoadSettingsFile(path);
    if (!loaded) {
        Complain(loaded.Error().message);
        return false;
    }
    values = loaded.Value();
    return true;
}

// The lines that refuse a set of settings, one a setting, each after what
// the set is (a file, or a save). True when there were any: then nothing
// of the set goes anywhere.
bool RefuseOutside(const CSettingsFile::Values& values, const CliOptions& o,
                   const std::string& what) {
    const std::vector<std::string> lines = OutsideSettings(values, ModelNumbered(o.model));
    for (const std::string& line : lines) {
        std::string text = what;
        text += ": ";
        text += line;
        Complain(text);
    }
    return !lines.empty();
}

CSettingsFile::Scope ScopeOf(const CliOptions& o) {
    return o.all ? CSettingsFile::Scope::kAll : CSettingsFile::Scope::kWritten;
}

// Which settings a comparison looked at, so nobody takes "equal" for more
// than it says. On standard error: what standard output carries stays the
// differences alone, for scripts.
void SayCompared(CSettingsFile::Against against, const CliOptions& o) {
    Complain("compares " + ComparedText(against, ScopeOf(o)) +
             (o.all ? "" : " (--all: every setting)"));
}

// The trace of --trace, or null.
CByteTrace* g_trace = nullptr;

void StartTrace(bool trace, CByteTrace& byteTrace) {
    if (trace) {
        byteTrace.UseStream(stderr, "standard error");
        byteTrace.Start();
        g_trace = &byteTrace;
    }
}

// A camera object of the run: what its connection says goes where the
// command's other words go, it stops when a signal comes, and --deadline,
// when one is given, bounds all its calls together.
void Attach(ToolCamera& camera, const platform::Deadline& deadline) {
    camera.SetNoticeSink([](CComm::NoticeKind, const char* text, const char* caption) {
        Complain(std::string(caption) + ": " + text);
    });
    if (g_trace != nullptr) {
        camera.SetTrace(g_trace->Sink());
    }
    camera.SetStopRequest(g_stop);
    if (g_deadline.count() != 0) {
        camera.BoundAllCalls(deadline, g_deadline);
    }
}

int Succeeded(const CResultOf<void, ToolCamera::Failure>& result) {
    return result ? kExitOk : CameraFailure(result.Error());
}

int Transact(ToolCamera& camera, const std::string& message, bool json) {
    const CResultOf<std::string, ToolCamera::Failure> got = camera.Transact(message);
    if (!got) {
        return CameraFailure(got.Error());
    }
    const std::string& reply = got.Value();
    Out(json ? CSettingsReport::JsonStart() +
                   ", \"message\": " + CSettingsReport::JsonString(message) +
                   ", \"reply\": " + CSettingsReport::JsonString(reply) + "}\n"
             : reply + "\n");
    return kExitOk;
}

int Get(ToolCamera& camera, int setting, bool json) {
    const CResultOf<int32_t, ToolCamera::Failure> read = camera.Get(setting);
    if (!read) {
        return CameraFailure(read.Error());
    }
    const std::string value = std::to_string(read.Value());
    Out(json ? CSettingsReport::JsonStart() + ", \"index\": " + std::to_string(setting) +
                   ", \"name\": " + CSettingsReport::JsonString(GetSettingRow(setting).name) +
                   ", \"value\": " + value + "}\n"
             : value + "\n");
    return kExitOk;
}

// Prints every setting, or saves them as a settings file when file is named.
int ReadAll(ToolCamera& camera, const CliOptions& o) {
    const std::string& file = o.file;
    const CResultOf<CSettingsFile::Values, ToolCamera::Failure> read = camera.ReadAll();
    if (!read) {
        return CameraFailure(read.Error());
    }
    const CSettingsFile::Values& values = read.Value();
    if (file.empty()) {
        PrintValues(std::vector<int>(values.begin(), values.end()), o.json);
        return kExitOk;
    }
    // A file we write must open again: a camera that holds a value its
    // setting does not take is told, and nothing is saved.
    if (RefuseOutside(values, o, "cannot save " + file)) {
        return kExitUsage;
    }
    if (IsStandardStream(file)) {
        const std::vector<uint8_t> bytes = CSettingsFile::Encode(values);
        Out(std::string(bytes.begin(), bytes.end()));
        return kExitOk;
    }
    if (const auto saved = SaveSettingsFile(file, values); !saved) {
        Complain(saved.Error());
        return kExitUsage;
    }
    return kExitOk;
}

int RunOnCamera(ToolCamera& camera, const CliOptions& o, const CSettingsFile::Values& fileValues) {
    switch (o.command) {
        case CliOptions::Command::kSend:
            return Succeeded(camera.Send(o.message));
        case CliOptions::Command::kTransact:
            return Transact(camera, o.message, o.json);
        case CliOptions::Command::kGet:
            return Get(camera, o.setting, o.json);
        case CliOptions::Command::kSet:
            return Succeeded(camera.Set(o.setting, o.value));
        case CliOptions::Command::kReadAll:
            return ReadAll(camera, o);
        case CliOptions::Command::kWriteAll:
            return Succeeded(camera.WriteAll(fileValues));
        default:
            return kExitOk;
    }
}

// diff: 0 equal, 1 different, 2 trouble of any kind (usage, a file, the
// camera), so a script never takes a failure for a difference; 3 at the
// deadline.
int Diff(const CliOptions& o, const platform::Deadline& deadline) {
    CSettingsFile::Values first{}, second{};
    if (!LoadSettingsFile(o.file, first) || (!o.camera && !LoadSettingsFile(o.file2, second))) {
        return kExitUsage;
    }
    if (o.camera) {
        ToolCamera camera(ModelCode(o), std::chrono::milliseconds(0));
        Attach(camera, deadline);
        const auto troubled = [](const ToolCamera::Failure& failure) {
            const int status = CameraFailure(failure);
            return status == kExitDeadline || status == kExitSignal ? status : kExitUsage;
        };
        if (const auto opened = camera.Open(o.TheLink(), o.waitLock); !opened) {
            return troubled(opened.Error());
        }
        const CResultOf<CSettingsFile::Values, ToolCamera::Failure> read = camera.ReadAll();
        if (!read) {
            return troubled(read.Error());
        }
        second = read.Value();
    }
    CSettingsReport report({"first", "second"});
    const auto against = o.camera ? CSettingsFile::Against::kCamera : CSettingsFile::Against::kFile;
    SayCompared(against, o);
    for (const int i : CSettingsFile::Differences(first, second, against, ScopeOf(o))) {
        report.Add(i, {first[static_cast<size_t>(i)], second[static_cast<size_t>(i)]});
    }
    Out(o.json ? report.Json(std::string("\"compared\": ") + (o.all ? "\"all\"" : "\"written\""))
               : report.Lines());
    return report.Empty() ? kExitOk : kExitDiffer;
}

std::string BaudList(const std::vector<int>& bauds) {
    std::string text;
    for (size_t i = 0; i < bauds.size(); ++i) {
        if (i > 0) {
            text += i + 1 == bauds.size() ? " or " : ", ";
        }
        text += std::to_string(bauds[i]);
    }
    return text;
}

// One attempt's line: found cameras on standard output, the rest as notes.
bool Report(const CCameraSearch::Result& result, const std::string& silence, bool json) {
    using Outcome = CCameraDetector::Attempt::Outcome;
    const CCameraDetector::Attempt& attempt = result.attempt;
    const std::string& label = result.label;
    const std::string& where = result.where;
    const std::string place = label == where ? label : label + " (" + where + ")";
    switch (attempt.outcome) {
        case Outcome::kFound:
            if (json) {
                Out(CSettingsReport::JsonStart() +
                    ", \"port\": " + CSettingsReport::JsonString(label) +
                    ", \"device\": " + CSettingsReport::JsonString(where) + ", \"baud\": " +
                    (attempt.baud > 0 ? std::to_string(attempt.baud) : std::string("null")) +
                    ", \"model\": " + CSettingsReport::JsonString(attempt.model) + "}\n");
            } else {
                Out(label + "\t" + where + "\t" +
                    (attempt.baud > 0 ? std::to_string(attempt.baud) : std::string("-")) + "\t" +
                    attempt.model + "\n");
            }
            // A script may act on each camera as it is found.
            FlushOut();
            if (!attempt.problem.empty()) {
                Complain(place + ": a camera answered, but its model name could not be read:\n" +
                         attempt.problem);
            }
            return true;
        case Outcome::kSilent:
            Complain(place + ": " + silence);
            return false;
        case Outcome::kCannotOpen:
            Complain(place + ": " + attempt.problem);
            return false;
    }
    return false;
}

// detect: 0 when a camera answered anywhere, 1 when none did, 3 at the
// deadline.
int Detect(const CliOptions& o, const platform::Deadline& deadline) {
    const std::vector<int> bauds = o.baudGiven
                                       ? std::vector<int>{o.baud}
                                       : std::vector<int>(std::begin(CCameraDetector::kBauds),
                                                          std::end(CCameraDetector::kBauds));
    ToolCamera camera(ModelCode(o), std::chrono::milliseconds(0));
    Attach(camera, deadline);
    const std::string silentPort = "no camera answered at " + BaudList(bauds) + " baud";
    bool found = false;
    const CResultOf<void, ToolCamera::Failure> searched =
        camera.Search(CCameraSearch(o.links, bauds), [&](const CCameraSearch::Result& result) {
            const bool library = result.label == "library";
            found |= Report(result,
                            library ? "no camera answered"
                            : !CCameraDetector::SpeedIsOurs(result.where)
                                ? "no camera answered at the server's speed"
                                : silentPort,
                            o.json);
        });
    if (!searched) {
        return CameraFailure(searched.Error());
    }
    if (!found) {
        Complain("no camera found");
        return kExitCamera;
    }
    return kExitOk;
}

// How the wait between two reads of a watch ended.
enum class WatchWait { kTimeUp, kSignal, kOutputGone };

// Whether standard output's reader went away: a pipe whose far end closed
// (the reader ended, `| head -c 1`) or a socket hung up. A watch that
// prints only changes would otherwise never write again to learn it.
bool OutputGone(short revents) {
    return (revents & (POLLERR | POLLHUP)) != 0;
}

// Waits ms real milliseconds, or until SIGINT or SIGTERM, or until nobody
// reads standard output any more.
WatchWait WaitBetweenReads(uint32_t ms) {
    const platform::Deadline until = platform::Deadline::Unscaled(std::chrono::milliseconds(ms));
    for (;;) {
        if (g_signal != 0 || g_stop->Requested()) {
            return WatchWait::kSignal;
        }
        // Nothing asked of standard output: poll tells its error and
        // hang-up states all the same, and a file or a terminal has none.
        pollfd fds[2] = {{g_stop->Fd(), POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
        const int ready = poll(fds, 2, until.PollTimeout());
        if (ready > 0 && OutputGone(fds[1].revents)) {
            return WatchWait::kOutputGone;
        }
        if (ready == 0 && until.Expired()) {
            return WatchWait::kTimeUp;
        }
        if (ready < 0 && errno != EINTR) {
            return g_stop->WaitFor(until.Remaining()) ? WatchWait::kSignal : WatchWait::kTimeUp;
        }
    }
}

// One read of every setting with the port held only for it, so that other
// programs can use the camera between reads. watch takes no --deadline.
CResultOf<CSettingsFile::Values, ToolCamera::Failure> ReadForWatch(const CliOptions& o) {
    ToolCamera camera(ModelCode(o), std::chrono::milliseconds(0));
    Attach(camera, platform::Deadline::Unscaled(std::chrono::milliseconds(0)));
    if (const auto opened = camera.Open(o.TheLink(), o.waitLock); !opened) {
        return opened.Error();
    }
    return camera.ReadAll();
}

// watch: reads the camera every interval until SIGINT or SIGTERM (status
// 0), the first change with --exit-on-change (1), or output that cannot be
// written any more (2). A camera that stops answering is said once, and
// again when it answers.
int Watch(const CliOptions& o) {
    std::optional<CSettingsFile::Values> against;
    if (!o.against.empty()) {
        against.emplace();
        if (!LoadSettingsFile(o.against, *against)) {
            return kExitUsage;
        }
    }
    if (against) {
        SayCompared(CSettingsFile::Against::kCamera, o);
    }
    CSettingsWatch watch(against, ScopeOf(o));
    bool answering = true;
    for (;;) {
        const platform::Deadline next = platform::Deadline::Unscaled(o.interval);
        const CResultOf<CSettingsFile::Values, ToolCamera::Failure> read = ReadForWatch(o);
        // A stop is a signal's, which ends the watch.
        if ((!read && read.Error().stopped) || g_signal != 0) {
            return kExitOk;
        }
        if (!read) {
            if (answering) {
                Complain("the camera was not read:\n" + read.Error().Full("\n"),
                         CSettingsWatch::Now() + " ");
                answering = false;
            }
        } else {
            if (!answering) {
                Complain("the camera answers again", CSettingsWatch::Now() + " ");
                answering = true;
            }
            const std::string time = CSettingsWatch::Now();
            const std::vector<CSettingsWatch::Change> changes = watch.Take(read.Value());
            for (const CSettingsWatch::Change& change : changes) {
                Out(o.json ? watch.JsonLine(time, change) : watch.Line(time, change));
            }
            // Whoever reads the watch sees each change as it is found; once
            // nobody can, there is nothing left to watch for.
            FlushOut();
            if (g_outputError != 0) {
                return kExitUsage;
            }
            if (o.exitOnChange && !changes.empty()) {
                return kExitDiffer;
            }
        }
        switch (WaitBetweenReads(static_cast<uint32_t>(next.Remaining().count()))) {
            case WatchWait::kSignal:
                return kExitOk;
            case WatchWait::kOutputGone:
                // As if a change could not be written: there is nobody
                // left to tell one to.
                errno = EPIPE;
                NoteOutputError();
                return kExitUsage;
            case WatchWait::kTimeUp:
                break;
        }
    }
}

// ---- Several cameras at once ----

// What one camera of several came to: one line of the run's output.
struct CameraResult {
    std::string label;
    int status = kExitOk;
    std::string outcome = "ok";  // ok, equal, differs, failed, stopped
    std::string detail;          // one line
    std::string file;            // read-all: where its settings were saved
    CSettingsFile::Values camera{};
    std::vector<int> differing;  // diff --camera
};

void Fail(CameraResult& result, const ToolCamera::Failure& failure, const CliOptions& o) {
    if (g_signal != 0) {
        result.status = kExitSignal;
        result.outcome = "stopped";
        result.detail = "stopped by a signal";
    } else if (failure.deadline) {
        result.status = kExitDeadline;
        result.outcome = "stopped";
        result.detail = failure.text;
    } else {
        // diff tells trouble from a difference, as with one camera.
        result.status = o.command == CliOptions::Command::kDiff ? kExitUsage : kExitCamera;
        result.outcome = "failed";
        result.detail = failure.Full("\n");
        std::replace(result.detail.begin(), result.detail.end(), '\n', ' ');
    }
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : between) + part;
    }
    return text;
}

// One camera's whole command, on a thread of its own: each camera has its
// own line, and the slowest camera sets the pace of the run, not the sum.
CameraResult RunOnOne(const CliOptions& o, const CameraLink& link,
                      const CSettingsFile::Values& fileValues, const std::string& savePath,
                      const platform::Deadline& deadline) {
    CameraResult result;
    result.label = LabelOf(link);
    ToolCamera camera(ModelCode(o), std::chrono::milliseconds(0));
    Attach(camera, deadline);
    CSettingsFile::Values values{};
    CResultOf<void, ToolCamera::Failure> done = camera.Open(link, o.waitLock);
    if (done && o.command == CliOptions::Command::kWriteAll) {
        done = camera.WriteAll(fileValues);
    } else if (done) {
        const CResultOf<CSettingsFile::Values, ToolCamera::Failure> read = camera.ReadAll();
        if (read) {
            values = read.Value();
        } else {
            done = read.Error();
        }
    }
    if (!done) {
        Fail(result, done.Error(), o);
        return result;
    }
    switch (o.command) {
        case CliOptions::Command::kReadAll: {
            const std::vector<std::string> outside =
                OutsideSettings(values, ModelNumbered(o.model));
            std::string message;
            if (!outside.empty()) {
                message = "cannot save " + savePath + ": " + Joined(outside, "; ");
            } else if (const auto saved = SaveSettingsFile(savePath, values); !saved) {
                message = saved.Error();
            } else {
                result.file = savePath;
                result.detail = "saved " + savePath;
                return result;
            }
            result.status = kExitUsage;
            result.outcome = "failed";
            result.detail = message;
            return result;
        }
        case CliOptions::Command::kDiff: {
            result.camera = values;
            result.differing = CSettingsFile::Differences(
                fileValues, result.camera, CSettingsFile::Against::kCamera, ScopeOf(o));
            std::vector<std::string> parts;
            for (const int i : result.differing) {
                parts.push_back(std::to_string(i) + " " + GetSettingRow(i).name + " " +
                                std::to_string(fileValues[static_cast<size_t>(i)]) + " " +
                                std::to_string(result.camera[static_cast<size_t>(i)]));
            }
            result.status = parts.empty() ? kExitOk : kExitDiffer;
            result.outcome = parts.empty() ? "equal" : "differs";
            result.detail = parts.empty() ? "equal" : Joined(parts, "; ");
            return result;
        }
        default:
            result.detail = "written";
            return result;
    }
}

std::string JsonOf(const CameraResult& r, const CSettingsFile::Values& fileValues) {
    std::string json = CSettingsReport::JsonStart() +
                       ", \"port\": " + CSettingsReport::JsonString(r.label) +
                       ", \"status\": " + std::to_string(r.status == kExitSignal ? 130 : r.status) +
                       ", \"result\": " + CSettingsReport::JsonString(r.outcome) +
                       ", \"detail\": " + CSettingsReport::JsonString(r.detail);
    if (!r.file.empty()) {
        json += ", \"file\": " + CSettingsReport::JsonString(r.file);
    }
    if (r.outcome == "equal" || r.outcome == "differs") {
        CSettingsReport report({"first", "second"});
        for (const int i : r.differing) {
            report.Add(i, {fileValues[static_cast<size_t>(i)], r.camera[static_cast<size_t>(i)]});
        }
        // One camera, one line: the list's rows without their line breaks
        // (a name's own would be escaped).
        std::string list = report.JsonList();
        list.erase(std::remove(list.begin(), list.end(), '\n'), list.end());
        json += ", \"settings\": " + list;
    }
    return json + "}\n";
}

// Where read-all -o FOLDER saves each camera's settings: FOLDER/COM3.wx,
// FOLDER/ttyUSB0.wx; a name two ports share gets the place in the line's
// order after it. Each is checked before any camera is read.
CResultOf<std::vector<std::string>, std::string> SavePaths(const CliOptions& o) {
    struct stat info {};
    if (stat(o.file.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return "read-all -o " + o.file + ": with several cameras -o names a folder that exists";
    }
    std::vector<std::string> paths;
    std::set<std::string> taken;
    for (size_t i = 0; i < o.links.size(); ++i) {
        const std::string label = LabelOf(o.links[i]);
        std::string name = label.substr(label.find_last_of('/') + 1);
        if (!taken.insert(name).second) {
            name += "-" + std::to_string(i + 1);
            taken.insert(name);
        }
        paths.push_back(o.file + "/" + name + ".wx");
        if (const auto target = CheckSaveTarget(paths.back()); !target) {
            return target.Error();
        }
    }
    return paths;
}

// read-all -o FOLDER, write-all FILE or diff FILE --camera on every camera
// named, all at once: one line (or JSON object) a camera in the order they
// were named, and the worst status of them.
int RunMany(const CliOptions& o, const platform::Deadline& deadline) {
    std::set<std::string> places;
    for (const CameraLink& link : o.links) {
        if (!places.insert(PlaceOf(link)).second) {
            Complain(LabelOf(link) + ": this camera is named twice");
            return kExitUsage;
        }
    }
    CSettingsFile::Values fileValues{};
    if (o.command != CliOptions::Command::kReadAll) {
        if (!LoadSettingsFile(o.file, fileValues) ||
            (o.command == CliOptions::Command::kWriteAll && RefuseOutside(fileValues, o, o.file))) {
            return kExitUsage;
        }
    }
    std::vector<std::string> savePaths(o.links.size());
    if (o.command == CliOptions::Command::kReadAll) {
        CResultOf<std::vector<std::string>, std::string> paths = SavePaths(o);
        if (!paths) {
            Complain(paths.Error());
            return kExitUsage;
        }
        savePaths = std::move(paths).Value();
    }
    if (o.command == CliOptions::Command::kDiff) {
        SayCompared(CSettingsFile::Against::kCamera, o);
    }
    std::vector<CameraResult> results(o.links.size());
    {
        std::vector<std::thread> threads;
        threads.reserve(o.links.size());
        for (size_t i = 0; i < o.links.size(); ++i) {
            threads.emplace_back([&, i] {
                CameraLink link = o.links[i];
                link.baud = o.baud;
                results[i] = RunOnOne(o, link, fileValues, savePaths[i], deadline);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    int worst = kExitOk;
    for (const CameraResult& r : results) {
        Out(o.json ? JsonOf(r, fileValues) : r.label + "\t" + r.outcome + "\t" + r.detail + "\n");
        if (r.status != kExitSignal) {
            worst = std::max(worst, r.status);
        }
    }
    return worst;
}

// Runs the command.
int Run(const CliOptions& o, const platform::Deadline& deadline) {
    if (o.links.size() > 1 && o.command != CliOptions::Command::kDetect) {
        return RunMany(o, deadline);
    }
    if (o.command == CliOptions::Command::kDiff) {
        return Diff(o, deadline);
    }
    if (o.command == CliOptions::Command::kDetect) {
        return Detect(o, deadline);
    }
    if (o.command == CliOptions::Command::kWatch) {
        return Watch(o);
    }
    // Files are read and checked, and a save's target looked at, before any
    // camera is touched: nobody waits for a whole read of the camera to
    // learn that the file named cannot be written.
    if (o.command == CliOptions::Command::kReadAll && IsStandardStream(o.file) &&
        isatty(STDOUT_FILENO) != 0) {
        Complain(
            "read-all -o -: standard output is a terminal, and a settings file is no text "
            "(send it to a file or a pipe)");
        return kExitUsage;
    }
    if (o.command == CliOptions::Command::kReadAll && !o.file.empty() &&
        !IsStandardStream(o.file)) {
        if (const auto target = CheckSaveTarget(o.file); !target) {
            Complain(target.Error());
            return kExitUsage;
        }
    }
    CSettingsFile::Values fileValues{};
    if (o.command == CliOptions::Command::kWriteAll || o.command == CliOptions::Command::kDump) {
        if (!LoadSettingsFile(o.file, fileValues)) {
            return kExitUsage;
        }
        // Checked before the camera is opened: a set with a value its
        // setting does not take sends nothing at all.
        if (o.command == CliOptions::Command::kWriteAll && RefuseOutside(fileValues, o, o.file)) {
            return kExitUsage;
        }
        if (o.command == CliOptions::Command::kDump) {
            PrintValues(std::vector<int>(fileValues.begin(), fileValues.end()), o.json);
            return kExitOk;
        }
    }

    ToolCamera camera(ModelCode(o), std::chrono::milliseconds(0));
    Attach(camera, deadline);
    if (const auto opened = camera.Open(o.TheLink(), o.waitLock); !opened) {
        return CameraFailure(opened.Error());
    }
    return RunOnCamera(camera, o, fileValues);
}

// --list-settings: INDEX NAME, tab-separated, for people looking for a name
// and for the shell's completion. Some names are shared by several settings;
// those are reached by index.
void PrintSettingNames() {
    for (int i = 0; i < kSettingCount; ++i) {
        Out(std::to_string(i) + "\t" + GetSettingRow(i).name + "\n");
    }
}

// The status once what the run wrote is checked. Output that did not reach
// its reader (a full disk, a closed pipe or standard output, a trace that
// broke off) is said on standard error and turns a success into 2, and
// diff's "different" as well, which a script would otherwise act on. A
// failure of the camera or a stop at the deadline keeps its own status.
int Finish(int status, const CliOptions& o, const CByteTrace& trace) {
    FlushOut();
    if (g_outputError != 0) {
        Complain(std::string("cannot write standard output: ") + std::strerror(g_outputError));
    }
    if (trace.Failed()) {
        Complain("cannot write the trace to " + trace.Failure());
    }
    const bool result =
        status == kExitOk || (status == kExitDiffer && o.command == CliOptions::Command::kDiff);
    return result && (g_outputError != 0 || trace.Failed()) ? kExitUsage : status;
}

// A command that SIGINT or SIGTERM stopped ends by that signal once what it
// wrote is flushed and its port closed, so the shell, or a script's loop,
// knows it was interrupted rather than finished. watch ends with 0 instead.
[[noreturn]] void EndBySignal(int signal) {
    Complain(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
             " before the command finished");
    std::fflush(stderr);
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Only a signal the process may not take ends here.
    std::_Exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: the serial port must never become
    // standard output or standard error, and a reader that goes away must
    // not kill a write to the camera half-way.
    platform::IgnoreBrokenPipes();
    if (!platform::OpenStandardDescriptors()) {
        std::fprintf(stderr, "wxlm-cli: cannot open /dev/null for a closed standard descriptor\n");
        return kExitUsage;
    }
    const CResultOf<CliOptions, UsageError> parsed =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        Complain(parsed.Error().text + "\nTry 'wxlm-cli --help'.");
        return kExitUsage;
    }
    const CliOptions& options = parsed.Value();
    CByteTrace trace;  // outlives every camera: closing is traced too
    switch (options.command) {
        case CliOptions::Command::kHelp:
            Out(options.helpTopic.empty() ? CliUsage() : CommandUsage(options.helpTopic));
            return Finish(kExitOk, options, trace);
        case CliOptions::Command::kVersion:
            Out(std::string("wxlm-cli ") + kWxlmVersion + "\n" + kWxlmNotice);
            return Finish(kExitOk, options, trace);
        case CliOptions::Command::kListSettings:
            if (options.json) {
                Out(SettingListJson(SettingInfo::AllOf(ModelNumbered(options.model))));
            } else {
                PrintSettingNames();
            }
            return Finish(kExitOk, options, trace);
        default:
            break;
    }
    // The deadline counts from the start, as a script's own clock does; it is
    // real time, never a test's scaled protocol time.
    g_deadline = options.deadline;
    const platform::Deadline deadline = platform::Deadline::Unscaled(g_deadline);
    InstallStopSignals();
    StartTrace(options.trace, trace);
    const int status = Run(options, deadline);
    trace.Stop();
    if (g_signal != 0 && options.command != CliOptions::Command::kWatch) {
        Finish(kExitOk, options, trace);
        EndBySignal(g_signal);
    }
    return Finish(status, options, trace);
}
