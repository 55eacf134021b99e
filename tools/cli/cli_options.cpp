#include "cli_options.h"

#include <strings.h>
#include <cerrno>
#include <cstdlib>

#include "camera/cam_info.h"
#include "camera/model_code.h"

namespace {

bool ParseInt(const std::string& text, long& out) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && end != nullptr && *end == '\0';
}

struct CommandName {
    const char* name;
    CliOptions::Command command;
    int operands;
};

constexpr CommandName kCommands[] = {
    {"send", CliOptions::Command::kSend, 1},
    {"transact", CliOptions::Command::kTransact, 1},
    {"get", CliOptions::Command::kGet, 1},
    {"set", CliOptions::Command::kSet, 2},
    {"read-all", CliOptions::Command::kReadAll, 0},
    {"write-all", CliOptions::Command::kWriteAll, 1},
    {"dump", CliOptions::Command::kDump, 1},
    {"help", CliOptions::Command::kHelp, 0},
};

}  // namespace

const char* CliUsage() {
    return "usage: wxlm-cli [connection] [--trace] COMMAND [ARGS]\n"
           "\n"
           "connection (default --com 1):\n"
           "  --port DEVICE        serial device, for example /dev/ttyUSB0\n"
           "  --com N              COMn (WXLM_COMn, then the stored preference, then "
           "/dev/ttyS{n-1})\n"
           "  --library FILE       Camera Link serial library\n"
           "  --baud 9600|19200|38400   (default 9600; not used with --library)\n"
           "  --model 730|410|260  camera model (default 730)\n"
           "  --trace              every byte sent and received, with times, on standard error\n"
           "\n"
           "commands:\n"
           "  send MESSAGE         deliver a command message\n"
           "  transact MESSAGE     deliver it and print the six reply characters\n"
           "  get SETTING          read one setting and print its value\n"
           "  set SETTING VALUE    write one setting\n"
           "  read-all [-o FILE]   read every setting; print them or save a settings file\n"
           "  write-all FILE       load a settings file and write its settings\n"
           "  dump FILE            print a settings file's values\n"
           "\n"
           "SETTING is an index 0..76 or a unique setting name (case does not matter).\n"
           "Exit status: 0 success, 1 camera failure, 2 usage or file error.\n";
}

int ModelCodeFor(int model) {
    switch (model) {
        case 730:
            return kModelLM730;
        case 410:
            return kModelLM410;
        default:
            return kModelLM260;
    }
}

bool ResolveSetting(const std::string& text, int& index, std::string& error) {
    long number;
    if (ParseInt(text, number)) {
        if (number < 0 || number >= kSettingCount) {
            error = "setting index " + text + " is outside 0..76";
            return false;
        }
        index = static_cast<int>(number);
        return true;
    }
    std::vector<int> matches;
    for (int i = 0; i < kSettingCount; ++i) {
        if (strcasecmp(GetSettingRow(i).name, text.c_str()) == 0) {
            matches.push_back(i);
        }
    }
    if (matches.empty()) {
        error = "no setting is named \"" + text + "\"";
        return false;
    }
    if (matches.size() > 1) {
        error = "\"" + text + "\" names more than one setting; use an index:";
        for (int m : matches) {
            error += " " + std::to_string(m);
        }
        return false;
    }
    index = matches.front();
    return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, CliOptions& o, std::string& error) {
    std::vector<std::string> operands;
    bool haveConnection = false;
    std::string output;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& value) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto oneConnection = [&]() {
            if (haveConnection) {
                error = "choose one of --port, --com and --library";
                return false;
            }
            haveConnection = true;
            return true;
        };
        std::string value;
        long number;
        if (a == "--help" || a == "-h") {
            o.command = CliOptions::Command::kHelp;
            return true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--port") {
            if (!oneConnection() || !next(o.device))
                return false;
            o.connection = CliOptions::Connection::kDevice;
        } else if (a == "--com") {
            if (!oneConnection() || !next(value))
                return false;
            if (!ParseInt(value, number) || number < 0 || number > 255) {
                error = "--com takes a port number, not \"" + value + "\"";
                return false;
            }
            o.connection = CliOptions::Connection::kCom;
            o.comPort = static_cast<int>(number);
        } else if (a == "--library") {
            if (!oneConnection() || !next(o.library))
                return false;
            o.connection = CliOptions::Connection::kLibrary;
        } else if (a == "--baud") {
            if (!next(value))
                return false;
            if (value != "9600" && value != "19200" && value != "38400") {
                error = "--baud takes 9600, 19200 or 38400, not \"" + value + "\"";
                return false;
            }
            o.baud = std::atoi(value.c_str());
        } else if (a == "--model") {
            if (!next(value))
                return false;
            if (value != "730" && value != "410" && value != "260") {
                error = "--model takes 730, 410 or 260, not \"" + value + "\"";
                return false;
            }
            o.model = std::atoi(value.c_str());
        } else if (a == "-o") {
            if (!next(output))
                return false;
        } else if (a.size() > 1 && a[0] == '-' && !ParseInt(a, number)) {
            error = "unknown option " + a;
            return false;
        } else {
            operands.push_back(a);
        }
    }
    if (operands.empty()) {
        error = "no command given";
        return false;
    }
    const CommandName* command = nullptr;
    for (const CommandName& c : kCommands) {
        if (operands[0] == c.name) {
            command = &c;
        }
    }
    if (command == nullptr) {
        error = "unknown command \"" + operands[0] + "\"";
        return false;
    }
    if (static_cast<int>(operands.size()) - 1 != command->operands) {
        error = std::string(command->name) + " takes " + std::to_string(command->operands) +
                (command->operands == 1 ? " argument" : " arguments");
        return false;
    }
    o.command = command->command;
    long number = 0;
    if (!output.empty() && o.command != CliOptions::Command::kReadAll) {
        error = "-o goes with read-all";
        return false;
    }
    switch (o.command) {
        case CliOptions::Command::kSend:
        case CliOptions::Command::kTransact:
            o.message = operands[1];
            break;
        case CliOptions::Command::kGet:
            return ResolveSetting(operands[1], o.setting, error);
        case CliOptions::Command::kSet: {
            if (!ResolveSetting(operands[1], o.setting, error))
                return false;
            if (!ParseInt(operands[2], number)) {
                error = "\"" + operands[2] + "\" is not a number";
                return false;
            }
            // The camera takes what it is sent; keep to the setting's range, or
            // its default for the chosen model, which may lie outside it.
            SetModelCode(ModelCodeFor(o.model));
            const int min = CCamInfo::GetMin(o.setting);
            const int max = CCamInfo::GetMax(o.setting);
            if ((number < min || number > max) && number != CCamInfo::GetDefault(o.setting)) {
                error = "value " + operands[2] + " is outside " + std::to_string(min) + ".." +
                        std::to_string(max) + " of setting " + std::to_string(o.setting);
                return false;
            }
            o.value = static_cast<int>(number);
            break;
        }
        case CliOptions::Command::kReadAll:
            o.file = output;
            break;
        case CliOptions::Command::kWriteAll:
        case CliOptions::Command::kDump:
            o.file = operands[1];
            break;
        default:
            break;
    }
    return true;
}
