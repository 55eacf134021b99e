#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "camera_link.h"
#include "platform/result.h"
#include "setting_names.h"

// What wxlm-cli was asked to do, checked before any connection is opened.
struct CliOptions {
    using Connection = CameraLink::Kind;
    enum class Command {
        kNone,
        kHelp,
        kVersion,       // --version
        kListSettings,  // --list-settings
        kSend,
        kTransact,
        kGet,
        kSet,
        kReadAll,
        kWriteAll,
        kDump,
        kDetect,
        kDiff,
        kWatch,
    };

    // One --port, --com or --library as given.
    using Link = CameraLink;

    Connection connection = Connection::kCom;
    int comPort = 1;
    std::string device;   // --port
    std::string library;  // --library
    int baud = 9600;
    bool baudGiven = false;  // --baud was given
    int model = 730;
    bool trace = false;
    bool json = false;    // --json: every command that prints data prints JSON
    bool camera = false;  // --camera: diff compares a file with the camera
    // --all: diff and watch --against compare every setting, the unit's own
    // (camera information, adjustment) too, not only those write-all sets.
    bool all = false;
    // Every connection option in the order given. detect tries each; every
    // other command takes one at most, which the fields above hold.
    std::vector<Link> links;
    // --deadline: the time after the start within which the command must
    // be done; 0 for none.
    std::chrono::milliseconds deadline{0};
    // --wait-lock: how long to try again a port another program holds; 0
    // to give up at once. The deadline and a signal end the wait sooner.
    std::chrono::milliseconds waitLock{0};
    // --help after a command (or help COMMAND): the command whose page is
    // asked for; empty for the whole page.
    std::string helpTopic;

    Command command = Command::kNone;
    std::string message;  // send, transact
    int setting = -1;     // get, set
    int value = 0;        // set
    std::string file;   // read-all -o, write-all, dump, diff's first; "-" standard output or input
    std::string file2;  // diff's second, unless --camera

    // watch: the time from the start of one read to the next, the settings
    // file to compare with (--against), and whether the first change ends
    // the run.
    std::chrono::milliseconds interval{5000};
    std::string against;
    bool exitOnChange = false;

    // The way to the camera for every command but detect.
    CameraLink TheLink() const;
};

// Why a command line was refused, as wxlm-cli says it.
struct UsageError {
    std::string text;
};

// Parses argv (without the program name) to what it asks for, or to why it
// is refused. The camera objects the caller makes take the options' model.
CResultOf<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string>& args);

// The whole help page.
std::string CliUsage();
// The page of one command, "read-all" say; empty when there is no such one.
std::string CommandUsage(const std::string& command);

// "-" in place of a file: standard input or output.
inline bool IsStandardStream(const std::string& file) {
    return file == "-";
}
