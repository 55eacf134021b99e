// wxlm-cli: the camera's settings from the command line, over the same
// transport, protocol and settings model as the desktop program.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "camera/model_code.h"
#include "camera/settings_file.h"
#include "cli_options.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/deadline.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCamera = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDeadline = 3;

// A settings file is a few hundred bytes; the desktop program reads no more
// than this of one either, and what lies beyond the settings is ignored.
constexpr size_t kMaxSettingsFileRead = size_t{1} << 20;

// Set once from --deadline.
uint32_t g_deadlineMs = 0;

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

void PrintValues(const std::vector<int>& values) {
    for (int i = 0; i < kSettingCount; ++i) {
        std::printf("%d\t%s\t%d\n", i, GetSettingRow(i).name, values[static_cast<size_t>(i)]);
    }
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

void InstallTrace() {
    static const uint32_t start = platform::TickCount();
    CComm::SetTraceSink([](CComm::TraceDirection direction, const uint8_t* data, int count) {
        std::string line;
        char part[8];
        for (int i = 0; i < count; ++i) {
            std::snprintf(part, sizeof part, " %02X", data[i]);
            line += part;
        }
        std::fprintf(stderr, "%8u ms %s%s\n", platform::TickCount() - start,
                     direction == CComm::TraceDirection::kSent ? "->" : "<-", line.c_str());
    });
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

void InstallSinks(bool trace) {
    CComm::SetNoticeSink([](CComm::NoticeKind, const char* text, const char* caption) {
        std::fprintf(stderr, "wxlm-cli: %s: %s\n", caption, text);
    });
    if (trace) {
        InstallTrace();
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
    std::printf("%s\n", reply.c_str());
    return kExitOk;
}

int Get(CCamera& camera, int setting) {
    if (camera.ReadSetting(setting) < 0) {
        return CameraFailure(camera);
    }
    std::printf("%d\n", camera.GetValue(setting));
    return kExitOk;
}

// Prints every setting, or saves them as a settings file when file is named.
int ReadAll(CCamera& camera, const std::string& file) {
    if (camera.ReadAll() < 0) {
        return CameraFailure(camera);
    }
    if (file.empty()) {
        std::vector<int> values;
        for (int i = 0; i < kSettingCount; ++i) {
            values.push_back(camera.GetValue(i));
        }
        PrintValues(values);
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
            return ReadAll(camera, o.file);
        case CliOptions::Command::kWriteAll:
            SettingsFile::LoadWritable(fileValues, camera);
            return Succeeded(camera, camera.WriteAll());
        default:
            return kExitOk;
    }
}

// Runs the command; the model code is set already.
int Run(const CliOptions& o, const platform::Deadline& deadline) {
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
            PrintValues(std::vector<int>(fileValues.begin(), fileValues.end()));
            return kExitOk;
        }
    }

    CCamera camera;
    if (o.deadlineMs != 0) {
        camera.SetOverallLimit(deadline);
    }
    InstallSinks(o.trace);
    if (Connect(camera, o) < 0) {
        return CameraFailure(camera);
    }
    return RunOnCamera(camera, o, fileValues);
}

// What was printed must have reached standard output: a script that reads
// it must not take a full disk for an empty answer.
int CheckOutput(int status) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return status;
    }
    std::fprintf(stderr, "wxlm-cli: cannot write standard output: %s\n", std::strerror(errno));
    return status == kExitOk ? kExitUsage : status;
}

}  // namespace

int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "wxlm-cli: %s\nTry 'wxlm-cli --help'.\n", error.c_str());
        return kExitUsage;
    }
    if (options.command == CliOptions::Command::kHelp) {
        std::fputs(CliUsage(), stdout);
        return CheckOutput(kExitOk);
    }
    // The deadline counts from the start, as a script's own clock does; it is
    // real time, never a test's scaled protocol time.
    const platform::Deadline deadline = platform::Deadline::Unscaled(options.deadlineMs);
    g_deadlineMs = options.deadlineMs;
    // The model decides defaults, so it is in place before the camera object
    // is made.
    SetModelCode(ModelCodeFor(options.model));
    return CheckOutput(Run(options, deadline));
}
