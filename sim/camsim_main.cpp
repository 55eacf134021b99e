// wxlm-camsim: a simulated camera on a pseudo-terminal, for demonstrations
// and for trying the program without hardware. Prints the device path (or
// links it to --link PATH) and serves until SIGINT or SIGTERM.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "sim/pty_camera.h"
#include "wxlm_version.h"

namespace {

// Exit status 2 is for usage errors and 1 for a terminal or link that could not be made, as the
// usage text's exit-status list states; 0 is returned directly where the camera was stopped or
// help or version printed.
constexpr int kExitBadUsage = 2;
constexpr int kExitFailure = 1;

constexpr char kUsage[] =
    "Usage: wxlm-camsim [OPTION]...\n"
    "  or:  wxlm-camsim --help | --version\n"
    "\n"
    "Serves a simulated camera on a pseudo-terminal until interrupted.\n"
    "Prints the terminal's device path on one line, or with --link makes\n"
    "PATH a symbolic link to it (removed at exit).\n"
    "\n"
    "Options:\n"
    "  --model 730|410|260  camera model (default 730)\n"
    "  --model-name TEXT    the model name the camera reports, up to 16 characters\n"
    "                       (default the model's own, such as WX-LM730PCL)\n"
    "  --serial-number TEXT the serial number the camera reports, 7 or 8\n"
    "                       characters (default 1234567): a unit of its own\n"
    "  --baud 0|9600|19200|38400\n"
    "                       line speed to emulate, 0 for none (default 0); a\n"
    "                       program whose port is set to another speed is not\n"
    "                       understood\n"
    "  --faults TEXT        comma-separated faults: silent, noise=N, bad-checksum=N,\n"
    "                       bad-ack=N, drop-after=N, hang-up=N, cut-reply=N,\n"
    "                       lose-reply=N, lose-replies=N, garbage\n"
    "  --link PATH          a symbolic link to the terminal instead of printing it\n"
    "  --help               print this text, and exit\n"
    "  --version            print the version, and exit\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by SIGINT or SIGTERM\n"
    "  1  the pseudo-terminal or the link could not be made\n"
    "  2  usage error\n";

// Returns the usage exit status, so that ParseOptions can return the result of this call directly.
int BadUsage(const std::string& message) {
    std::fprintf(stderr, "wxlm-camsim: %s\nTry 'wxlm-camsim --help'.\n", message.c_str());
    return kExitBadUsage;
}

// Accepts only a plain decimal integer filling the whole text: "9600x", "" and " 9600" all fail,
// as does a number outside int's range, which from_chars reports as result_out_of_range.
bool ParseInt(std::string_view text, int* value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

struct Options {
    sim::CameraConfig config;
    std::string link;
    bool help = false;
    bool version = false;
};

// Returns 0 when the options are usable, else the exit code.
int ParseOptions(int argc, char** argv, Options* options) {
    // Each option may come as "--name=value" or as "--name value"; a repeated option overrides its
    // earlier value.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options->help = true;
            continue;
        }
        if (arg == "--version") {
            options->version = true;
            continue;
        }
        std::string_view value;
        const size_t equals = arg.find('=');
        // For example "--baud=9600" becomes arg "--baud" and value "9600"; "--help=x" passes this
        // split too and ends as an unknown option below.
        if (arg.starts_with("--") && equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        } else if (arg == "--model" || arg == "--model-name" || arg == "--serial-number" ||
                   arg == "--baud" || arg == "--faults" || arg == "--link") {
            if (i + 1 >= argc) {
                return BadUsage("option " + std::string(arg) + " needs a value");
            }
            // The next argument is taken as the value whatever it is, so "--link --model" makes
            // the link path "--model".
            value = argv[++i];
        }
        if (arg == "--model") {
            int model = 0;
            if (!ParseInt(value, &model) || (model != 730 && model != 410 && model != 260)) {
                return BadUsage("--model takes 730, 410 or 260, not '" + std::string(value) + "'");
            }
            options->config.model = model;
        } else if (arg == "--model-name") {
            // These limits match CameraCore::CheckConfig; checking here stops with a message
            // instead of letting the camera quietly fall back to its default text.
            if (value.size() > 16) {
                return BadUsage("--model-name takes at most 16 characters");
            }
            options->config.modelName = std::string(value);
        } else if (arg == "--serial-number") {
            if (value.size() < 7 || value.size() > 8) {
                return BadUsage("--serial-number takes 7 or 8 characters");
            }
            options->config.serialNumber = std::string(value);
        } else if (arg == "--baud") {
            int baud = -1;
            if (!ParseInt(value, &baud) ||
                (baud != 0 && baud != 9600 && baud != 19200 && baud != 38400)) {
                return BadUsage("--baud takes 0, 9600, 19200 or 38400, not '" + std::string(value) +
                                "'");
            }
            options->config.baud = baud;
            // With no line emulation, the program's port speed is not required to match.
            options->config.speedMustMatch = baud != 0;
        } else if (arg == "--faults") {
            sim::FaultPlan plan;
            std::string error;
            // Parsed only to reject bad text now; the text itself is kept in the configuration.
            if (!sim::FaultPlan::Parse(value, &plan, &error)) {
                return BadUsage(error);
            }
            options->config.faults = std::string(value);
        } else if (arg == "--link") {
            if (value.empty()) {
                return BadUsage("--link needs a path");
            }
            options->link = std::string(value);
        } else {
            // The whole argument is quoted, including any "=value" part.
            return BadUsage("unknown option '" + std::string(argv[i]) + "'");
        }
    }
    // Help and version do not end parsing, so a later bad option still fails with status 2.
    return 0;
}

// Replaces a link left behind by an earlier run, but never anything else.
bool MakeLink(const std::string& target, const std::string& link) {
    // lstat rather than stat, so that a leftover link whose target no longer exists is still seen
    // as a link and replaced.
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            std::fprintf(stderr, "wxlm-camsim: %s exists and is not a symbolic link\n",
                         link.c_str());
            return false;
        }
        // A failed unlink is not checked here; the symlink call below then fails and reports the
        // error.
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "wxlm-camsim: cannot link %s: %s\n", link.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = ParseOptions(argc, argv, &options); code != 0) {
        return code;
    }
    if (options.help || options.version) {
        // With both --help and --version given, only the help text is printed.
        if (options.help) {
            std::fputs(kUsage, stdout);
        } else {
            std::printf("wxlm-camsim %s\n%s", kWxlmVersion, kWxlmNotice);
        }
        // A full disk or a closed pipe is no answer: say so, and fail.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            std::fprintf(stderr, "wxlm-camsim: cannot write standard output: %s\n",
                         std::strerror(errno));
            return kExitFailure;
        }
        return 0;
    }

    // Block the stop signals before the camera's thread starts, so that it
    // inherits the mask and only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Constructed after the mask is set, which is what lets its thread inherit the blocked
    // signals.
    sim::PtyCamera camera(options.config);
    if (!camera.IsOpen()) {
        std::fprintf(stderr, "wxlm-camsim: %s\n", camera.Error().c_str());
        return kExitFailure;
    }
    if (!options.link.empty()) {
        // On failure the process returns 1; the camera object is destroyed on the way out.
        if (!MakeLink(camera.SlavePath(), options.link)) {
            return kExitFailure;
        }
    } else {
        std::printf("%s\n", camera.SlavePath().c_str());
        // Flushed at once because the process then blocks in sigwait, and a reader on a pipe would
        // otherwise not see the path.
        std::fflush(stdout);
    }

    int signal = 0;
    // Blocks until SIGINT or SIGTERM is pending; which one arrived does not change the outcome.
    sigwait(&stopSignals, &signal);

    if (!options.link.empty()) {
        // Only a link this run made is removed, since MakeLink either made it or the process
        // already exited.
        unlink(options.link.c_str());
    }
    return 0;
}
