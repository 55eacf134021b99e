// wxlm-cli: the camera's settings from the command line, over the same
// transport, protocol and settings model as the desktop program.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "camera/model_code.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "camera_detector.h"
#include "cli_options.h"
#include "comm/byte_trace.h"
#include "platform/atomic_file.h"
#include "platform/com_port_map.h"
#include "platform/deadline.h"
#include "platform/process_start.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "settings_report.h"
#include "wxlm_version.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCamera = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDeadline = 3;
// diff's own: the files or the camera and the file differ.
constexpr int kExitDiffer = 1;

// A settings file is a few hundred bytes; the desktop program reads no more
// than this of one either, and what lies beyond the settings is ignored.
constexpr size_t kMaxSettingsFileRead = size_t{1} << 20;

// Set once from --deadline.
uint32_t g_deadlineMs = 0;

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
    if (std::fputs(text.c_str(), stdout) == EOF) {
        NoteOutputError();
    }
}

// What was printed must have reached standard output: a script that reads
// it must not take a full disk for an empty answer.
void FlushOut() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        NoteOutputError();
    }
}

int CameraFailure(const CCamera& camera) {
    if (camera.StoppedAtLimit()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%u.%03u", g_deadlineMs / 1000, g_deadlineMs % 1000);
        std::string text = seconds;
        // "30.000" reads "30", "2.500" "2.5".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        std::fprintf(stderr,
                     "wxlm-cli: stopped: the deadline of %s s passed before the command finished\n",
                     text.c_str());
        return kExitDeadline;
    }
    std::string text;
    camera.GetErrorMessage(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    // Why, where the system said (a device's state, a library's loader), on
    // the line after the program's own text.
    if (!camera.GetErrorDetail().empty()) {
        std::fprintf(stderr, "%s\n", camera.GetErrorDetail().c_str());
    }
    return kExitCamera;
}

void Print(const SettingsReport& report, bool json) {
    Out(json ? report.Json() : report.Lines());
}

void PrintValues(const std::vector<int>& values, bool json) {
    SettingsReport report({"value"});
    for (int i = 0; i < kSettingCount; ++i) {
        report.Add(i, {values[static_cast<size_t>(i)]});
    }
    Print(report, json);
}

// Reads and checks a settings file before any camera is touched.
bool LoadSettingsFile(const std::string& path, SettingsFile::Values& values) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!platform::ReadRegularFile(path, kMaxSettingsFileRead, bytes, error)) {
        std::fprintf(stderr, "wxlm-cli: cannot read %s\n", error.c_str());
        return false;
    }
    const SettingsFile::Decoded decoded = SettingsFile::Decode(bytes.data(), bytes.size());
    switch (decoded.status) {
        case SettingsFile::Status::kOk:
            values = decoded.values;
            return true;
        case SettingsFile::Status::kHeaderMismatch:
            std::fprintf(
                stderr, "wxlm-cli: %s\n",
                res::FormatText(res::IDS_FILE_TYPE_MISMATCH, path, res::LoadText(res::IDS_APP_NAME))
                    .c_str());
            return false;
        case SettingsFile::Status::kTruncated:
            break;
    }
    std::fprintf(stderr, "wxlm-cli: %s: Unexpected file format.\n", path.c_str());
    return false;
}

int Connect(CCamera& camera, const CliOptions& o) {
    switch (o.connection) {
        case CliOptions::Connection::kDevice:
            // The transport opens ports by number; COM1 is mapped to the device.
            setenv("WXLM_COM1", o.device.c_str(), 1);
            return camera.OpenPort(1, o.baud);
        case CliOptions::Connection::kLibrary:
            return camera.OpenLibrary(o.library);
        case CliOptions::Connection::kCom:
            break;
    }
    return camera.OpenPort(o.comPort, o.baud);
}

void InstallSinks(bool trace, CByteTrace& byteTrace) {
    CComm::SetNoticeSink([](CComm::NoticeKind, const char* text, const char* caption) {
        std::fprintf(stderr, "wxlm-cli: %s: %s\n", caption, text);
    });
    if (trace) {
        byteTrace.UseStream(stderr, "standard error");
        byteTrace.Start();
    }
}

int Succeeded(const CCamera& camera, int result) {
    return result < 0 ? CameraFailure(camera) : kExitOk;
}

int Transact(CCamera& camera, const std::string& message) {
    std::string reply;
    if (camera.Transact(message, reply) < 0) {
        return CameraFailure(camera);
    }
    Out(reply + "\n");
    return kExitOk;
}

int Get(CCamera& camera, int setting) {
    if (camera.ReadSetting(setting) < 0) {
        return CameraFailure(camera);
    }
    Out(std::to_string(camera.GetValue(setting)) + "\n");
    return kExitOk;
}

// Prints every setting, or saves them as a settings file when file is named.
int ReadAll(CCamera& camera, const std::string& file, bool json) {
    if (camera.ReadAll() < 0) {
        return CameraFailure(camera);
    }
    if (file.empty()) {
        std::vector<int> values;
        values.reserve(kSettingCount);
        for (int i = 0; i < kSettingCount; ++i) {
            values.push_back(camera.GetValue(i));
        }
        PrintValues(values, json);
        return kExitOk;
    }
    std::string error;
    if (!platform::WriteFileAtomically(file, SettingsFile::Encode(camera), error)) {
        std::fprintf(stderr, "wxlm-cli: cannot save %s\n", error.c_str());
        return kExitUsage;
    }
    return kExitOk;
}

int RunOnCamera(CCamera& camera, const CliOptions& o, const SettingsFile::Values& fileValues) {
    switch (o.command) {
        case CliOptions::Command::kSend:
            return Succeeded(camera, camera.DeliverMessage(o.message));
        case CliOptions::Command::kTransact:
            return Transact(camera, o.message);
        case CliOptions::Command::kGet:
            return Get(camera, o.setting);
        case CliOptions::Command::kSet:
            return Succeeded(camera, camera.WriteSetting(o.setting, o.value));
        case CliOptions::Command::kReadAll:
            return ReadAll(camera, o.file, o.json);
        case CliOptions::Command::kWriteAll:
            SettingsFile::LoadWritable(fileValues, camera);
            return Succeeded(camera, camera.WriteAll());
        default:
            return kExitOk;
    }
}

// The settings both sides hold: a file holds all of them, the camera those
// that read-all reads.
bool Compared(int index, bool camera) {
    return !camera || (GetSettingRow(index).flags & kReadFlag) != 0;
}

// diff: 0 equal, 1 different, 2 trouble of any kind (usage, a file, the
// camera), so a script never takes a failure for a difference; 3 at the
// deadline.
int Diff(const CliOptions& o, const platform::Deadline& deadline) {
    SettingsFile::Values first{}, second{};
    if (!LoadSettingsFile(o.file, first) || (!o.camera && !LoadSettingsFile(o.file2, second))) {
        return kExitUsage;
    }
    if (o.camera) {
        CCamera camera;
        if (o.deadlineMs != 0) {
            camera.SetOverallLimit(deadline);
        }
        if (Connect(camera, o) < 0 || camera.ReadAll() < 0) {
            const int status = CameraFailure(camera);
            return status == kExitDeadline ? status : kExitUsage;
        }
        for (int i = 0; i < kSettingCount; ++i) {
            second[static_cast<size_t>(i)] = camera.GetValue(i);
        }
    }
    SettingsReport report({"first", "second"});
    for (int i = 0; i < kSettingCount; ++i) {
        const int32_t a = first[static_cast<size_t>(i)];
        const int32_t b = second[static_cast<size_t>(i)];
        if (Compared(i, o.camera) && a != b) {
            report.Add(i, {a, b});
        }
    }
    Print(report, o.json);
    return report.Empty() ? kExitOk : kExitDiffer;
}

// Where detect looks: the ports named, or else every COM port whose device
// exists. Each as its COM number; a device named with --port is reached as
// a COM number mapped to it, as the other commands reach it.
struct DetectPort {
    std::string label;  // "COM3", or the device as named
    int comPort;
    std::string device;  // what the COM number is mapped to, for --port
};

std::vector<DetectPort> PortsToDetect(const CliOptions& o) {
    std::vector<DetectPort> ports;
    for (const CliOptions::Link& link : o.links) {
        if (link.kind == CliOptions::Connection::kCom) {
            ports.push_back({"COM" + std::to_string(link.comPort), link.comPort, ""});
        } else if (link.kind == CliOptions::Connection::kDevice) {
            ports.push_back({link.path, 1, link.path});
        }
    }
    const bool libraryOnly = ports.empty() && !o.links.empty();
    if (!ports.empty() || libraryOnly) {
        return ports;
    }
    for (int port = 1; port <= CComm::kMaxPort; ++port) {
        struct stat info {};
        if (stat(platform::ComPortMap::DevicePath(port).c_str(), &info) == 0) {
            ports.push_back({"COM" + std::to_string(port), port, ""});
        }
    }
    return ports;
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
bool Report(const std::string& label, const std::string& where,
            const CameraDetector::Attempt& attempt, const std::string& silence) {
    using Outcome = CameraDetector::Attempt::Outcome;
    const std::string place = label == where ? label : label + " (" + where + ")";
    switch (attempt.outcome) {
        case Outcome::kFound:
            Out(label + "\t" + where + "\t" +
                (attempt.baud > 0 ? std::to_string(attempt.baud) : std::string("-")) + "\t" +
                attempt.model + "\n");
            // A script may act on each camera as it is found.
            FlushOut();
            if (!attempt.problem.empty()) {
                std::fprintf(stderr,
                             "wxlm-cli: %s: a camera answered, but its model name could "
                             "not be read:\n%s\n",
                             place.c_str(), attempt.problem.c_str());
            }
            return true;
        case Outcome::kSilent:
            std::fprintf(stderr, "wxlm-cli: %s: %s\n", place.c_str(), silence.c_str());
            return false;
        case Outcome::kCannotOpen:
            std::fprintf(stderr, "wxlm-cli: %s: %s\n", place.c_str(), attempt.problem.c_str());
            return false;
    }
    return false;
}

// Points a COM number at a device for as long as it lives.
class MappedPort {
public:
    MappedPort(int port, const std::string& device)
        : m_variable("WXLM_COM" + std::to_string(port)) {
        if (const char* before = std::getenv(m_variable.c_str())) {
            m_before = before;
        }
        setenv(m_variable.c_str(), device.c_str(), 1);
    }
    ~MappedPort() {
        if (m_before) {
            setenv(m_variable.c_str(), m_before->c_str(), 1);
        } else {
            unsetenv(m_variable.c_str());
        }
    }
    MappedPort(const MappedPort&) = delete;
    MappedPort& operator=(const MappedPort&) = delete;

private:
    std::string m_variable;
    std::optional<std::string> m_before;
};

// detect: 0 when a camera answered anywhere, 1 when none did, 3 at the
// deadline.
int Detect(const CliOptions& o, const platform::Deadline& deadline) {
    const std::vector<int> bauds = o.baudGiven
                                       ? std::vector<int>{o.baud}
                                       : std::vector<int>(std::begin(CameraDetector::kBauds),
                                                          std::end(CameraDetector::kBauds));
    CCamera camera;
    if (o.deadlineMs != 0) {
        camera.SetOverallLimit(deadline);
    }
    CameraDetector detector(camera, bauds);
    bool found = false;
    for (const DetectPort& port : PortsToDetect(o)) {
        std::optional<MappedPort> mapped;
        if (!port.device.empty()) {
            mapped.emplace(port.comPort, port.device);
        }
        const std::string where = platform::ComPortMap::DevicePath(port.comPort);
        const CameraDetector::Attempt attempt = detector.TryPort(port.comPort);
        if (camera.StoppedAtLimit()) {
            return CameraFailure(camera);
        }
        found |= Report(port.label, where, attempt,
                        "no camera answered at " + BaudList(bauds) + " baud");
    }
    for (const CliOptions::Link& link : o.links) {
        if (link.kind == CliOptions::Connection::kLibrary) {
            const CameraDetector::Attempt attempt = detector.TryLibrary(link.path);
            if (camera.StoppedAtLimit()) {
                return CameraFailure(camera);
            }
            found |= Report("library", link.path, attempt, "no camera answered");
        }
    }
    if (!found) {
        std::fprintf(stderr, "wxlm-cli: no camera found\n");
        return kExitCamera;
    }
    return kExitOk;
}

// Runs the command; the model code is set already.
int Run(const CliOptions& o, const platform::Deadline& deadline) {
    if (o.command == CliOptions::Command::kDiff) {
        return Diff(o, deadline);
    }
    if (o.command == CliOptions::Command::kDetect) {
        return Detect(o, deadline);
    }
    // Files are read and checked, and a save's target looked at, before any
    // camera is touched: nobody waits for a whole read of the camera to
    // learn that the file named cannot be written.
    if (o.command == CliOptions::Command::kReadAll && !o.file.empty()) {
        std::string target, error;
        if (!platform::ResolveSaveTarget(o.file, target, error)) {
            std::fprintf(stderr, "wxlm-cli: cannot save %s\n", error.c_str());
            return kExitUsage;
        }
    }
    SettingsFile::Values fileValues{};
    if (o.command == CliOptions::Command::kWriteAll || o.command == CliOptions::Command::kDump) {
        if (!LoadSettingsFile(o.file, fileValues)) {
            return kExitUsage;
        }
        if (o.command == CliOptions::Command::kDump) {
            PrintValues(std::vector<int>(fileValues.begin(), fileValues.end()), o.json);
            return kExitOk;
        }
    }

    CCamera camera;
    if (o.deadlineMs != 0) {
        camera.SetOverallLimit(deadline);
    }
    if (Connect(camera, o) < 0) {
        return CameraFailure(camera);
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
        std::fprintf(stderr, "wxlm-cli: cannot write standard output: %s\n",
                     std::strerror(g_outputError));
    }
    if (trace.Failed()) {
        std::fprintf(stderr, "wxlm-cli: cannot write the trace to %s\n", trace.Failure().c_str());
    }
    const bool result =
        status == kExitOk || (status == kExitDiffer && o.command == CliOptions::Command::kDiff);
    return result && (g_outputError != 0 || trace.Failed()) ? kExitUsage : status;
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
    CliOptions options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "wxlm-cli: %s\nTry 'wxlm-cli --help'.\n", error.c_str());
        return kExitUsage;
    }
    CByteTrace trace;  // outlives every camera: closing is traced too
    switch (options.command) {
        case CliOptions::Command::kHelp:
            Out(CliUsage());
            return Finish(kExitOk, options, trace);
        case CliOptions::Command::kVersion:
            Out(std::string("wxlm-cli ") + kWxlmVersion + "\n" + kWxlmNotice);
            return Finish(kExitOk, options, trace);
        case CliOptions::Command::kListSettings:
            PrintSettingNames();
            return Finish(kExitOk, options, trace);
        default:
            break;
    }
    // The deadline counts from the start, as a script's own clock does; it is
    // real time, never a test's scaled protocol time.
    const platform::Deadline deadline =
        platform::Deadline::Unscaled(std::chrono::milliseconds(options.deadlineMs));
    g_deadlineMs = options.deadlineMs;
    // The model decides defaults, so it is in place before the camera object
    // is made.
    SetModelCode(ModelCodeFor(options.model));
    InstallSinks(options.trace, trace);
    const int status = Run(options, deadline);
    trace.Stop();
    return Finish(status, options, trace);
}
