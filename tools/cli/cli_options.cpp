#include "cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "camera/cam_info.h"
#include "comm/protocol.h"

namespace {

// Seconds, decimal, with up to three places after the point: "30", "2.5".
constexpr uint32_t kMaxDeadlineSeconds = 1000000;

bool ParseSeconds(std::string_view text, uint32_t& ms) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 7 || !allDigits(whole) || part.size() > 3 ||
        !allDigits(part) || (point != std::string_view::npos && part.empty())) {
        return false;
    }
    uint64_t value = 0;
    for (char c : whole) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    uint64_t fraction = 0;
    for (size_t i = 0; i < 3; ++i) {
        fraction = fraction * 10 + (i < part.size() ? static_cast<uint64_t>(part[i] - '0') : 0);
    }
    const uint64_t total = value * 1000 + fraction;
    if (total == 0 || value > kMaxDeadlineSeconds ||
        (value == kMaxDeadlineSeconds && fraction != 0)) {
        return false;
    }
    ms = static_cast<uint32_t>(total);
    return true;
}

struct CommandName {
    const char* name;
    CliOptions::Command command;
    int operands;
    bool json;  // takes --json
};

constexpr CommandName kCommands[] = {
    {"send", CliOptions::Command::kSend, 1, false},
    {"transact", CliOptions::Command::kTransact, 1, false},
    {"get", CliOptions::Command::kGet, 1, false},
    {"set", CliOptions::Command::kSet, 2, false},
    {"read-all", CliOptions::Command::kReadAll, 0, true},
    {"write-all", CliOptions::Command::kWriteAll, 1, false},
    {"dump", CliOptions::Command::kDump, 1, true},
    {"detect", CliOptions::Command::kDetect, 0, false},
    // Two files, or one with --camera.
    {"diff", CliOptions::Command::kDiff, 2, true},
    {"watch", CliOptions::Command::kWatch, 0, true},
    {"help", CliOptions::Command::kHelp, 0, false},
};

}  // namespace

// The usage text tells how long detect waits on a port.
static_assert(CProtocol::kProbeEnqAckMs == 250, "CliUsage says 0.25 s");
static_assert(CProtocol::kProbeBudgetMs == 300, "CliUsage says 0.3 s");
static_assert(CComm::kMaxPort == 10, "CliUsage and the --com error say 1 to 10");

const char* CliUsage() {
    return "Usage: wxlm-cli [connection] [--trace] COMMAND [ARGS]\n"
           "  or:  wxlm-cli --help | --version | --list-settings [--json] [--model M]\n"
           "\n"
           "connection (default --com 1):\n"
           "  --port DEVICE        serial device, for example /dev/ttyUSB0\n"
           "  --com N              COMn, 1 to 10 (WXLM_COMn, then the stored preference,\n"
           "                       then /dev/ttyS{n-1})\n"
           "  --library FILE       Camera Link serial library\n"
           "  --baud 9600|19200|38400   (default 9600; not used with --library)\n"
           "  --model 730|410|260  camera model (default 730)\n"
           "  --trace              every byte sent and received, with times, on standard error\n"
           "  --deadline SECONDS   stop at the next exchange once SECONDS (decimal, such as 30\n"
           "                       or 2.5) have passed since the start; exit status 3\n"
           "  --json               read-all, dump, diff and watch print JSON, not lines\n"
           "  --list-settings      print the index and name of every setting, and exit;\n"
           "                       with --json, what each takes on the --model: a list of\n"
           "                       objects with \"index\", \"key\", \"name\", \"readable\",\n"
           "                       \"writable\" (write-all sends it), \"minimum\", \"maximum\",\n"
           "                       \"default\", \"choices\" (null, or [{\"value\", \"text\"}])\n"
           "                       and \"unit\"\n"
           "  --help               print this text, and exit\n"
           "  --version            print the version, and exit\n"
           "\n"
           "commands:\n"
           "  send MESSAGE         deliver a command message\n"
           "  transact MESSAGE     deliver it and print the six reply characters\n"
           "  get SETTING          read one setting and print its value\n"
           "  set SETTING VALUE    write one setting\n"
           "  read-all [-o FILE]   read every setting; print them or save a settings file\n"
           "  write-all FILE       load a settings file and write its settings\n"
           "  dump FILE            print a settings file's values\n"
           "  diff A.wx B.wx       print the settings whose values differ, with both values\n"
           "  diff FILE --camera   the same between a settings file and the camera\n"
           "  diff ... --all       compare every setting, not only those write-all sets\n"
           "                       (also watch --against FILE --all)\n"
           "  detect               find cameras: print where one answered and its model name\n"
           "  watch [--interval SECONDS] [--against FILE] [--exit-on-change]\n"
           "\n"
           "write-all and set send nothing, and read-all -o saves nothing, when a value\n"
           "is outside what its setting takes on the --model: each such setting is named\n"
           "on a line of its own, with its value and what it takes, and the status is 2.\n"
           "A settings file is taken only when its size is a settings file's (332 bytes).\n"
           "\n"
           "diff and watch --against compare the settings a write of all settings sets\n"
           "(write-all), so a golden set written to any camera of its model compares\n"
           "equal with it. --all compares every setting, the camera's own information\n"
           "(vendor, model name, serial number, version) and adjustment too. Which rule\n"
           "was used is said on standard error.\n"
           "\n"
           "read-all and dump print INDEX NAME VALUE, diff INDEX NAME FIRST SECOND, one\n"
           "setting a line, separated by tabs. With --json they print a list of objects\n"
           "with \"index\", \"name\" and \"value\" (diff: \"first\" and \"second\").\n"
           "\n"
           "detect only reads: at 9600, 19200 and 38400 baud (or the --baud given) it asks\n"
           "each port for the camera's model name, and prints PORT DEVICE BAUD MODEL of\n"
           "each camera that answered. It tries the ports named with --com and --port, or\n"
           "else every COM1..COM10 whose device exists, and each --library (all three may\n"
           "be given more than once). It asks once at each speed and waits 0.25 s for the\n"
           "camera's acknowledgement, where other commands wait 1 s and try 4 times, and\n"
           "gives each question 0.3 s in all, so a port costs about a second at most,\n"
           "whether nothing answers or it sends bytes that are no answer.\n"
           "\n"
           "watch reads the camera every SECONDS (default 5; decimal, such as 0.5) and\n"
           "prints TIME INDEX NAME BEFORE NOW for each setting that changed since the\n"
           "last read, TIME as 2026-12-13T09:41:05+01:00; with --json one object a line\n"
           "with \"time\", \"index\", \"name\", \"before\" and \"value\". With --against FILE\n"
           "the first read prints every setting that differs from the settings file,\n"
           "later reads each setting that changed again, with the file's value as BEFORE\n"
           "(\"file\" in JSON). The port is held only while it reads, so other programs\n"
           "can use the camera in between. A camera that stops answering is reported\n"
           "once on standard error, and read again until it answers. The first change\n"
           "ends the watch with status 1 when --exit-on-change is given; Ctrl+C (SIGINT)\n"
           "or SIGTERM ends it with status 0.\n"
           "\n"
           "SETTING is an index 0..76 or a unique setting name (case does not matter).\n"
           "A name that several settings share takes its index after it, as in\n"
           "\"PIXEL GAIN #50\" (--list-settings shows each name with its index).\n"
           "Numbers are decimal; VALUE may also be hexadecimal with 0x (0x5A3C).\n"
           "\n"
           "Exit status:\n"
           "  0  success; detect: a camera answered; diff: no setting differs;\n"
           "     watch: stopped by SIGINT or SIGTERM\n"
           "  1  camera failure; detect: no camera answered; diff: settings differ;\n"
           "     watch --exit-on-change: a setting changed\n"
           "  2  usage or file error, or an output or trace that could not be written;\n"
           "     diff: also a camera failure\n"
           "  3  stopped at the --deadline\n"
           "  130, 143  stopped by Ctrl+C (SIGINT) or SIGTERM: the command ends within\n"
           "     half a second, by that signal, as the shell then reports (128 + its\n"
           "     number); the exchange under way is cut short, never a frame being sent.\n"
           "     watch ends with 0 instead.\n";
}

CameraLink CliOptions::TheLink() const {
    CameraLink link;
    link.kind = connection;
    link.comPort = comPort;
    link.path = connection == Connection::kDevice ? device : library;
    link.baud = baud;
    return link;
}

namespace {

// getopt_long codes of the options without a short form.
enum OptionCode : int {
    kOptTrace = 256,
    kOptPort,
    kOptCom,
    kOptLibrary,
    kOptBaud,
    kOptModel,
    kOptDeadline,
    kOptJson,
    kOptCamera,
    kOptVersion,
    kOptListSettings,
    kOptInterval,
    kOptAgainst,
    kOptExitOnChange,
    kOptAll,
};

constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"trace", no_argument, nullptr, kOptTrace},
    {"port", required_argument, nullptr, kOptPort},
    {"com", required_argument, nullptr, kOptCom},
    {"library", required_argument, nullptr, kOptLibrary},
    {"baud", required_argument, nullptr, kOptBaud},
    {"model", required_argument, nullptr, kOptModel},
    {"deadline", required_argument, nullptr, kOptDeadline},
    {"json", no_argument, nullptr, kOptJson},
    {"camera", no_argument, nullptr, kOptCamera},
    {"version", no_argument, nullptr, kOptVersion},
    {"list-settings", no_argument, nullptr, kOptListSettings},
    {"interval", required_argument, nullptr, kOptInterval},
    {"against", required_argument, nullptr, kOptAgainst},
    {"exit-on-change", no_argument, nullptr, kOptExitOnChange},
    {"all", no_argument, nullptr, kOptAll},
    {nullptr, 0, nullptr, 0},
};

// '-': operands come back in order as code 1, so options may follow the
// command ("read-all -o FILE"). ':': a missing value comes back as ':'
// instead of a message of getopt's own.
constexpr char kShortOptions[] = "-:ho:";

// The tool takes options only as its usage spells them. getopt_long would
// also take "--port=DEVICE", abbreviations such as "--po" and "-oFILE";
// those are refused as unknown options, so scripts keep one spelling.
bool IsOptionAsSpelled(std::string_view element) {
    if (element == "-h" || element == "-o") {
        return true;
    }
    for (const option& o : kLongOptions) {
        if (o.name != nullptr && element.starts_with("--") && element.substr(2) == o.name) {
            return true;
        }
    }
    return false;
}

// --help, --version and --list-settings are answered whatever else the line
// says, as other programs do, so a script can always learn what the tool
// takes.
bool AnswersAlone(CliOptions::Command command) {
    return command == CliOptions::Command::kHelp || command == CliOptions::Command::kVersion ||
           command == CliOptions::Command::kListSettings;
}

// Everything the options say, before the command is looked at.
class OptionParser {
public:
    OptionParser(CliOptions& options, std::string& error) : m_o(options), m_error(error) {}

    // False with a message on a usage error. Stops at --help, --version or
    // --list-settings, which then is the command.
    bool Parse(const std::vector<std::string>& args);

    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string& Output() const { return m_output; }
    bool IntervalGiven() const { return m_intervalGiven; }

private:
    // After --list-settings only --json and --model are looked at, from
    // storage[from] on; the rest of the line is not its business.
    bool TakeListOptions(const std::vector<std::string>& storage, size_t from);
    // missing: the option's value is missing.
    bool Apply(int code, const std::string& element, const char* value, bool missing);
    // Stores one of three numbers given as text in out.
    bool TakeChoice(const char* name, const char* value, const std::array<const char*, 3>& choices,
                    int& out);

    CliOptions& m_o;
    std::string& m_error;
    std::vector<std::string> m_operands;
    std::string m_output;  // -o
    bool m_intervalGiven = false;
};

bool OptionParser::Parse(const std::vector<std::string>& args) {
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("wxlm-cli");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    optind = 0;  // a fresh scan
    opterr = 0;
    for (;;) {
        const int at = optind == 0 ? 1 : optind;
        if (at < argc) {
            const std::string& element = storage[static_cast<size_t>(at)];
            long number;
            if (element.size() > 1 && element[0] == '-') {
                // A negative number is an operand ("set 4 -1"), not an option.
                if (ParseDecimal(element, number)) {
                    m_operands.push_back(element);
                    optind = at + 1;
                    continue;
                }
                if (!IsOptionAsSpelled(element)) {
                    m_error = "unknown option " + element;
                    return false;
                }
            }
        }
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (code == -1) {
            return true;
        }
        const std::string& element = storage[static_cast<size_t>(at)];
        const bool missing = code == ':';
        if (!Apply(missing ? optopt : code, element, optarg, missing)) {
            return false;
        }
        if (m_o.command == CliOptions::Command::kListSettings) {
            return TakeListOptions(storage, static_cast<size_t>(optind));
        }
        if (AnswersAlone(m_o.command)) {
            return true;
        }
    }
}

bool OptionParser::TakeListOptions(const std::vector<std::string>& storage, size_t from) {
    for (size_t i = from; i < storage.size(); ++i) {
        if (storage[i] == "--json") {
            m_o.json = true;
        } else if (storage[i] == "--model") {
            if (i + 1 == storage.size()) {
                m_error = "--model needs a value";
                return false;
            }
            if (!TakeChoice("--model", storage[++i].c_str(), {"730", "410", "260"}, m_o.model)) {
                return false;
            }
        }
    }
    return true;
}

bool OptionParser::TakeChoice(const char* name, const char* value,
                              const std::array<const char*, 3>& choices, int& out) {
    for (const char* choice : choices) {
        if (std::string_view(value) == choice) {
            out = std::atoi(value);
            return true;
        }
    }
    m_error = std::string(name) + " takes " + choices[0] + ", " + choices[1] + " or " + choices[2] +
              ", not \"" + value + "\"";
    return false;
}

bool OptionParser::Apply(int code, const std::string& element, const char* value, bool missing) {
    const bool connection = code == kOptPort || code == kOptCom || code == kOptLibrary;
    if (missing) {
        m_error = element + " needs a value";
        return false;
    }
    // An empty text names nothing: an empty device would fall back to the
    // default port and write to it, an empty library to the program itself.
    const bool path = connection || code == 'o' || code == kOptAgainst;
    if (path && *value == '\0') {
        m_error = element + " needs a file name, not an empty text";
        return false;
    }
    long number;
    switch (code) {
        case 1:
            m_operands.emplace_back(value);
            return true;
        case 'h':
            m_o.command = CliOptions::Command::kHelp;
            return true;
        case kOptVersion:
            m_o.command = CliOptions::Command::kVersion;
            return true;
        case kOptListSettings:
            m_o.command = CliOptions::Command::kListSettings;
            return true;
        case kOptTrace:
            m_o.trace = true;
            return true;
        case kOptPort:
            m_o.connection = CliOptions::Connection::kDevice;
            m_o.device = value;
            m_o.links.push_back({CliOptions::Connection::kDevice, 0, value});
            return true;
        case kOptCom:
            // Only the ports the program offers: COM0 would be /dev/ttyS-1,
            // and a number above 10 is the caller's mistake, not the
            // camera's failure.
            if (!ParseDecimal(value, number) || number < 1 || number > CComm::kMaxPort) {
                m_error =
                    std::string("--com takes a port number from 1 to 10, not \"") + value + "\"";
                return false;
            }
            m_o.connection = CliOptions::Connection::kCom;
            m_o.comPort = static_cast<int>(number);
            m_o.links.push_back({CliOptions::Connection::kCom, m_o.comPort, ""});
            return true;
        case kOptLibrary:
            m_o.connection = CliOptions::Connection::kLibrary;
            m_o.library = value;
            m_o.links.push_back({CliOptions::Connection::kLibrary, 0, value});
            return true;
        case kOptBaud:
            m_o.baudGiven = true;
            return TakeChoice("--baud", value, {"9600", "19200", "38400"}, m_o.baud);
        case kOptJson:
            m_o.json = true;
            return true;
        case kOptCamera:
            m_o.camera = true;
            return true;
        case kOptModel:
            return TakeChoice("--model", value, {"730", "410", "260"}, m_o.model);
        case 'o':
            m_output = value;
            return true;
        case kOptInterval:
            m_intervalGiven = true;
            if (!ParseSeconds(value, m_o.intervalMs)) {
                m_error =
                    std::string("--interval takes seconds above 0 and up to 1000000, not \"") +
                    value + "\"";
                return false;
            }
            return true;
        case kOptAgainst:
            m_o.against = value;
            return true;
        case kOptExitOnChange:
            m_o.exitOnChange = true;
            return true;
        case kOptAll:
            m_o.all = true;
            return true;
        case kOptDeadline:
            if (!ParseSeconds(value, m_o.deadlineMs)) {
                m_error =
                    std::string("--deadline takes seconds above 0 and up to 1000000, not \"") +
                    value + "\"";
                return false;
            }
            return true;
        default:
            m_error = "unknown option " + element;
            return false;
    }
}

// The value of "set": what the setting takes on the chosen model. The
// camera takes whatever it is sent, so nothing else goes out.
bool TakeSetValue(const std::string& text, CliOptions& o, std::string& error) {
    long number = 0;
    if (!ParseSettingValue(text, number)) {
        error = "\"" + text + "\" is not a number";
        return false;
    }
    if (!SettingValueAllowed(o.setting, number, ModelNumbered(o.model))) {
        error = OutsideRangeText(o.setting, text, ModelNumbered(o.model));
        return false;
    }
    o.value = static_cast<int>(number);
    return true;
}

// The command and its operands.
bool TakeCommand(const std::vector<std::string>& operands, const std::string& output,
                 bool intervalGiven, CliOptions& o, std::string& error) {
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
    // diff compares its file with the camera instead of a second file.
    const int wanted = command->command == CliOptions::Command::kDiff && o.camera
                           ? command->operands - 1
                           : command->operands;
    if (static_cast<int>(operands.size()) - 1 != wanted) {
        error = std::string(command->name) + " takes " + std::to_string(wanted) +
                (wanted == 1 ? " argument" : " arguments");
        if (command->command == CliOptions::Command::kDiff) {
            error += o.camera ? " with --camera" : ", or 1 with --camera";
        }
        return false;
    }
    o.command = command->command;
    if (!output.empty() && o.command != CliOptions::Command::kReadAll) {
        error = "-o goes with read-all";
        return false;
    }
    if (o.json && (!command->json || !output.empty())) {
        error = "--json goes with read-all (without -o), dump, diff and watch";
        return false;
    }
    const bool watch = o.command == CliOptions::Command::kWatch;
    if (!watch && (intervalGiven || !o.against.empty() || o.exitOnChange)) {
        error = "--interval, --against and --exit-on-change go with watch";
        return false;
    }
    // A watch runs until it is stopped; each of its reads keeps the
    // protocol's own time-outs.
    if (watch && o.deadlineMs != 0) {
        error = "--deadline does not go with watch";
        return false;
    }
    if (o.camera && o.command != CliOptions::Command::kDiff) {
        error = "--camera goes with diff";
        return false;
    }
    if (o.all && o.command != CliOptions::Command::kDiff &&
        (o.command != CliOptions::Command::kWatch || o.against.empty())) {
        error = "--all goes with diff and watch --against";
        return false;
    }
    // Only detect tries more than one way to a camera.
    if (o.links.size() > 1 && o.command != CliOptions::Command::kDetect) {
        error = "choose one of --port, --com and --library";
        return false;
    }
    switch (o.command) {
        case CliOptions::Command::kSend:
        case CliOptions::Command::kTransact:
            o.message = operands[1];
            return true;
        case CliOptions::Command::kGet:
            return ResolveSetting(operands[1], o.setting, error);
        case CliOptions::Command::kSet:
            return ResolveSetting(operands[1], o.setting, error) &&
                   TakeSetValue(operands[2], o, error);
        case CliOptions::Command::kReadAll:
            o.file = output;
            return true;
        case CliOptions::Command::kWriteAll:
        case CliOptions::Command::kDump:
            o.file = operands[1];
            return true;
        case CliOptions::Command::kDiff:
            o.file = operands[1];
            if (!o.camera) {
                o.file2 = operands[2];
            }
            return true;
        default:
            return true;
    }
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CliOptions& o, std::string& error) {
    OptionParser parser(o, error);
    if (!parser.Parse(args)) {
        return false;
    }
    if (AnswersAlone(o.command)) {
        return true;
    }
    return TakeCommand(parser.Operands(), parser.Output(), parser.IntervalGiven(), o, error);
}
