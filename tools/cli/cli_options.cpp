/*
 * Turns the command line's words into CliOptions and builds the help texts. ParseCommandLine first
 * runs OptionParser: before each getopt_long call it checks the spelling of the word about to be
 * read, then applies the option, stopping early at --help, --version or --list-settings.
 * TakeCommand then matches the first operand against kCommands, checks the operand count and which
 * options go with that command, and takes its operands. kCommandHelp and kParagraphText feed both
 * CliUsage and CommandUsage, and ParseCommandLine also uses CommandUsage to check a help topic.
 */
#include "cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "camera/cam_info.h"
#include "comm/protocol.h"

namespace {

// Seconds, decimal, with up to three places after the point: "30", "2.5".
constexpr uint32_t kMaxDeadlineSeconds = 1000000;

// Splits at the first point and pads the fraction to three digits before combining: "2.5" gives
// whole 2 and part "5", so fraction 500 and total 2500 ms.
std::optional<std::chrono::milliseconds> ParseSeconds(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // Everything after the first point, so a second point lands in part and fails the digit check.
    const std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Refuses "" and ".5" (no whole part), "5." (a point with no digits after it), more than seven
    // whole digits, and more than three places. Seven digits keep value under 10^7, so value *
    // 1000 fits easily.
    if (whole.empty() || whole.size() > 7 || !allDigits(whole) || part.size() > 3 ||
        !allDigits(part) || (point != std::string_view::npos && part.empty())) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : whole) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    uint64_t fraction = 0;
    // Always three rounds: part "25" becomes 250, an empty part 0.
    for (size_t i = 0; i < 3; ++i) {
        fraction = fraction * 10 + (i < part.size() ? static_cast<uint64_t>(part[i] - '0') : 0);
    }
    const uint64_t total = value * 1000 + fraction;
    // Zero is refused whether written "0" or "0.000". The bound is inclusive: "1000000" passes,
    // "1000000.001" does not.
    if (total == 0 || value > kMaxDeadlineSeconds ||
        (value == kMaxDeadlineSeconds && fraction != 0)) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(total);
}

// One row per command word: the word, the command it selects, how many operands follow it, and
// whether --json may go with it.
struct CommandName {
    const char* name;
    CliOptions::Command command;
    // Operands after the command word. TakeCommand compares its count against this, using one
    // fewer for diff --camera.
    int operands;
    bool json;  // takes --json
};

// Matched by exact word in TakeCommand. The help row serves only a bare "help", because "help
// NAME" is caught before this table is searched.
constexpr CommandName kCommands[] = {
    {"send", CliOptions::Command::kSend, 1, false},
    {"transact", CliOptions::Command::kTransact, 1, true},
    {"get", CliOptions::Command::kGet, 1, true},
    {"set", CliOptions::Command::kSet, 2, false},
    {"read-all", CliOptions::Command::kReadAll, 0, true},
    {"write-all", CliOptions::Command::kWriteAll, 1, false},
    {"dump", CliOptions::Command::kDump, 1, true},
    {"detect", CliOptions::Command::kDetect, 0, true},
    // Two files, or one with --camera.
    {"diff", CliOptions::Command::kDiff, 2, true},
    {"watch", CliOptions::Command::kWatch, 0, true},
    {"help", CliOptions::Command::kHelp, 0, false},
};

}  // namespace

namespace {

// The paragraphs of the help that tell more of one command or more; each
// command's own page shows those it names.
enum Paragraph {
    // The values double as indexes into kParagraphText and CliUsage's shown array, so they must
    // stay in the text table's order.
    kAboutChecks,
    kAboutCompare,
    kAboutPrinted,
    kAboutDetect,
    kAboutWatch,
    kAboutSetting,
    kAboutMessage,
    kAboutStreams,
    kAboutJson,
    kAboutMany,
    // Counts the paragraphs and sizes both kParagraphText and the shown array, so it must stay
    // last.
    kParagraphs,
};

// Indexed by Paragraph; only its position ties each text to its enumerator.
constexpr const char* kParagraphText[kParagraphs] = {
    // kAboutChecks
    "write-all and set send nothing, and read-all -o saves nothing, when a value\n"
    "is outside what its setting takes on the --model: each such setting is named\n"
    "on a line of its own, with its value and what it takes, and the status is 2.\n"
    "A settings file is taken only when its size is a settings file's (332 bytes).\n",
    // kAboutCompare
    "diff and watch --against compare the settings a write of all settings sets\n"
    "(write-all), so a golden set written to any camera of its model compares\n"
    "equal with it. --all compares every setting, the camera's own information\n"
    "(vendor, model name, serial number, version) and adjustment too. Which rule\n"
    "was used is said on standard error.\n",
    // kAboutPrinted
    "read-all and dump print INDEX NAME VALUE, diff INDEX NAME FIRST SECOND, one\n"
    "setting a line, separated by tabs.\n",
    // kAboutDetect
    "detect only reads: at 9600, 19200 and 38400 baud (or the --baud given) it asks\n"
    "each port for the camera's model name, and prints PORT DEVICE BAUD MODEL of\n"
    "each camera that answered. It tries the ports named with --com and --port, or\n"
    "else every COM1..COM10 whose device exists, and each --library (all three may\n"
    "be given more than once). It asks once at each speed and waits 0.25 s for the\n"
    "camera's acknowledgement, where other commands wait 1 s and try 4 times, and\n"
    "gives each question 0.3 s in all, so a port costs about a second at most,\n"
    "whether nothing answers or it sends bytes that are no answer.\n",
    // kAboutWatch
    "watch reads the camera every SECONDS (default 5; decimal, such as 0.5) and\n"
    "prints TIME INDEX NAME BEFORE NOW for each setting that changed since the\n"
    "last read, TIME as 2026-12-13T09:41:05+01:00. With --against FILE\n"
    "the first read prints every setting that differs from the settings file,\n"
    "later reads each setting that changed again, with the file's value as BEFORE.\n"
    "The port is held only while it reads, so other programs\n"
    "can use the camera in between. A camera that stops answering is reported\n"
    "once on standard error, and read again until it answers. The first change\n"
    "ends the watch with status 1 when --exit-on-change is given; Ctrl+C (SIGINT)\n"
    "or SIGTERM ends it with status 0.\n",
    // kAboutSetting
    "SETTING is an index 0..76 or a unique setting name (case does not matter).\n"
    "A name that several settings share takes its index after it, as in\n"
    "\"PIXEL GAIN #50\" (--list-settings shows each name with its index).\n"
    "Numbers are decimal; VALUE may also be hexadecimal with 0x (0x5A3C).\n",
    // kAboutMessage
    "MESSAGE is the command message's characters: hexadecimal digits 0-9 and A-F\n"
    "(lower-case letters go out in upper case, as the desktop program's manual\n"
    "command window sends them), 22 at most. A message with anything else is\n"
    "refused before the port is opened, and nothing is sent.\n",
    // kAboutStreams
    "A FILE of \"-\" is standard input (write-all, dump, diff, watch --against)\n"
    "or standard output (read-all -o -, which writes the settings file itself,\n"
    "never to a terminal). diff takes standard input for one of its files only.\n",
    // kAboutJson
    "With --json a command prints one JSON object with \"format\": 1 (the\n"
    "version of this layout; a later layout that changes what is here gets\n"
    "another number): read-all and dump {\"format\", \"settings\": [{\"index\",\n"
    "\"name\", \"value\"}]}; diff the same with \"first\" and \"second\" and \"compared\"\n"
    "(\"written\" or \"all\"); get {\"format\", \"index\", \"name\", \"value\"}; transact\n"
    "{\"format\", \"message\", \"reply\"}; --list-settings {\"format\", \"settings\"}.\n"
    "detect and watch print one such object a line as they go: detect {\"format\",\n"
    "\"port\", \"device\", \"baud\" (null when the server or board sets it),\n"
    "\"model\"}, watch {\"format\", \"time\", \"index\", \"name\", \"before\" (\"file\" with\n"
    "--against) and \"value\"}.\n",
    // kAboutMany
    "Several cameras: with --port and --com given more than once, read-all -o\n"
    "FOLDER, write-all FILE and diff FILE --camera work on every camera at once,\n"
    "each on its own line (its own thread), with --deadline and --wait-lock for\n"
    "each. read-all saves FOLDER/NAME.wx, NAME being COMn or the device's name.\n"
    "Once all are done it prints PORT RESULT DETAIL a camera, in the order named,\n"
    "RESULT being ok, equal, differs, failed or stopped (with --json one object\n"
    "a camera: \"format\", \"port\", \"status\", \"result\", \"detail\", and \"file\"\n"
    "or \"settings\"); the exit status is the worst of the cameras'.\n",
};

// One command's help. The name is what CommandUsage looks up, the lines are what CliUsage lists,
// and the paragraphs and options are appended to the command's own page.
struct CommandHelp {
    const char* name;
    // The command's lines in the list of commands: its use, two blanks or
    // more, and what it does.
    const char* lines;
    // Order matters twice. CommandUsage prints them in this order, and CliUsage prints each
    // paragraph at the first command that names it.
    std::initializer_list<Paragraph> paragraphs;
    // The options that go with it, as they read on its own page.
    const char* options;
};

// No row for help, so "wxlm-cli help help" and "help --help" get an empty page from CommandUsage
// and are refused as unknown commands. diff's fourth line starts with blanks and "(", so
// CommandUsage does not take it as a use.
const CommandHelp kCommandHelp[] = {
    {"send", "  send MESSAGE         deliver a command message\n", {kAboutMessage}, ""},
    {"transact",
     "  transact MESSAGE     deliver it and print the six reply characters\n",
     {kAboutMessage, kAboutJson},
     "  --json               print JSON\n"},
    {"get",
     "  get SETTING          read one setting and print its value\n",
     {kAboutSetting, kAboutJson},
     "  --json               print JSON\n"},
    {"set", "  set SETTING VALUE    write one setting\n", {kAboutSetting, kAboutChecks}, ""},
    {"read-all",
     "  read-all [-o FILE]   read every setting; print them or save a settings file\n",
     {kAboutPrinted, kAboutChecks, kAboutStreams, kAboutJson, kAboutMany},
     "  -o FILE              save a settings file (- for standard output)\n"
     "  --json               print JSON (without -o)\n"},
    {"write-all",
     "  write-all FILE       load a settings file and write its settings\n",
     {kAboutChecks, kAboutStreams, kAboutMany},
     ""},
    {"dump",
     "  dump FILE            print a settings file's values\n",
     {kAboutPrinted, kAboutStreams, kAboutJson},
     "  --json               print JSON\n"},
    {"diff",
     "  diff A.wx B.wx       print the settings whose values differ, with both values\n"
     "  diff FILE --camera   the same between a settings file and the camera\n"
     "  diff ... --all       compare every setting, not only those write-all sets\n"
     "                       (also watch --against FILE --all)\n",
     {kAboutCompare, kAboutPrinted, kAboutStreams, kAboutJson, kAboutMany},
     "  --camera             compare FILE with the camera\n"
     "  --all                compare every setting\n"
     "  --json               print JSON\n"},
    {"detect",
     "  detect               find cameras: print where one answered and its model name\n",
     {kAboutDetect, kAboutJson},
     "  --json               print JSON, one object a camera\n"},
    {"watch",
     "  watch [--interval SECONDS] [--against FILE] [--exit-on-change]\n",
     {kAboutWatch, kAboutCompare, kAboutJson},
     "  --interval SECONDS   time from one read to the next (default 5)\n"
     "  --against FILE       compare with a settings file (- for standard input)\n"
     "  --all                with --against: compare every setting\n"
     "  --exit-on-change     end at the first change, with status 1\n"
     "  --json               print JSON, one object a change\n"},
};

constexpr const char* kUsageHead =
    "Usage: wxlm-cli [connection] [--trace] COMMAND [ARGS]\n"
    "  or:  wxlm-cli COMMAND --help\n"
    "  or:  wxlm-cli --help | --version | --list-settings [--json] [--model M]\n";

// The "1 to 10" for --com is held true by the static_assert on CComm::kMaxPort below.
constexpr const char* kConnection =
    "connection (default --com 1):\n"
    "  --port DEVICE        serial device, for example /dev/ttyUSB0\n"
    "  --com N              COMn, 1 to 10 (WXLM_COMn, then the stored preference,\n"
    "                       then /dev/ttyS{n-1})\n"
    "  --library FILE       Camera Link serial library\n"
    "  --baud 9600|19200|38400   (default 9600; not used with --library)\n"
    "  --model 730|410|260  camera model (default 730)\n"
    "  --wait-lock SECONDS  wait up to SECONDS (decimal) for a port another program\n"
    "                       holds, instead of failing at once\n"
    "  --trace              every byte sent and received, with times, on standard error\n"
    "  --deadline SECONDS   stop at the next exchange once SECONDS (decimal, such as 30\n"
    "                       or 2.5) have passed since the start; exit status 3\n"
    "  --json               print JSON (every command that prints data)\n"
    "  --list-settings      print the index and name of every setting, and exit; with\n"
    "                       --json what each takes on the --model: \"settings\" lists\n"
    "                       objects with \"index\", \"key\", \"name\", \"readable\",\n"
    "                       \"writable\" (write-all sends it), \"minimum\", \"maximum\",\n"
    "                       \"default\", \"choices\" (null, or [{\"value\", \"text\"}])\n"
    "                       and \"unit\"\n"
    "  --help               print this text, and exit\n"
    "  --version            print the version, and exit\n"
    "An option's value may also follow it after \"=\": --port=/dev/ttyUSB0.\n";

constexpr const char* kExitStatus =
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
    "     watch ends with 0 instead.\n"
    "Every line the tool writes on standard error starts with \"wxlm-cli:\"\n"
    "(watch's with the time before it).\n";

}  // namespace

// The usage text tells how long detect waits on a port.
static_assert(CProtocol::kProbeEnqAck == std::chrono::milliseconds(250), "CliUsage says 0.25 s");
// The detect paragraph's 0.3 s, checked at compile time like the 0.25 s above, so the build fails
// if either constant changes.
static_assert(CProtocol::kProbeBudget == std::chrono::milliseconds(300), "CliUsage says 0.3 s");
// kMaxPort also bounds --com in Apply, whose error message spells out 1 to 10.
static_assert(CComm::kMaxPort == 10, "CliUsage and the --com error say 1 to 10");

// Head, connection options, every command's lines, then each extra paragraph once, then the exit
// status.
std::string CliUsage() {
    std::string text = std::string(kUsageHead) + "\n" + kConnection + "\ncommands:\n";
    for (const CommandHelp& command : kCommandHelp) {
        text += command.lines;
    }
    // Each paragraph once, in the order the commands first name them.
    bool shown[kParagraphs] = {};
    // With the table as it stands, the paragraphs come in this order: Message, Json, Setting,
    // Checks, Printed, Streams, Many, Compare, Detect, Watch. That is all ten.
    for (const CommandHelp& command : kCommandHelp) {
        for (const Paragraph paragraph : command.paragraphs) {
            if (!shown[paragraph]) {
                shown[paragraph] = true;
                // Each paragraph gets a blank line before it; the texts already end in a newline.
                text += std::string("\n") + kParagraphText[paragraph];
            }
        }
    }
    return text + "\n" + kExitStatus;
}

// Builds one command's page. It returns empty when no row has that name, which ParseCommandLine
// takes to mean an unknown topic.
std::string CommandUsage(const std::string& name) {
    for (const CommandHelp& command : kCommandHelp) {
        if (name != command.name) {
            continue;
        }
        std::string text = "Usage: wxlm-cli [connection] [--trace] ";
        // The use alone, from each of the command's lines.
        std::string_view lines = command.lines;
        std::string uses;
        while (!lines.empty()) {
            // On a last line without a newline, find gives npos; substr then takes the rest, and
            // remove_prefix empties lines, which ends the loop.
            const size_t end = lines.find('\n');
            std::string_view line = lines.substr(0, end);
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
            // Strips the leading blanks; min keeps an all-blank line from handing npos to
            // remove_prefix.
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
            // The use ends at the first run of two blanks: "get SETTING          read one..."
            // gives "get SETTING". With no two blanks, gap is npos and substr keeps the whole
            // line.
            const size_t gap = line.find("  ");
            // Skips lines that do not start with a letter once their leading blanks are gone, such
            // as diff's "(also watch ...)". diff's other three lines give three uses.
            if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) {
                continue;
            }
            // The first use follows the head already in text; each later use gets its own "or:"
            // head.
            uses += (uses.empty() ? "" : "  or:  wxlm-cli [connection] [--trace] ") +
                    std::string(line.substr(0, gap)) + "\n";
        }
        // The command's lines are printed again in full, descriptions included, after the bare
        // uses.
        text += uses + "\n" + command.lines;
        // Commands with an empty options text (send, set, write-all) get no options heading.
        if (*command.options != '\0') {
            text += std::string("\noptions:\n") + command.options;
        }
        for (const Paragraph paragraph : command.paragraphs) {
            text += std::string("\n") + kParagraphText[paragraph];
        }
        return text + "\nThe connection options and the exit status: wxlm-cli --help\n";
    }
    return {};
}

// Reflects only the last of --port, --com and --library, because each one overwrites connection.
// For --port, path is the device; otherwise it is the library field.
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
    // Starts at 256 so no code collides with a character code, 1 (an operand), '?' or ':', all of
    // which getopt_long may also return.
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
    kOptWaitLock,
};

// flag is null in every row, so getopt_long returns val itself. The all-null row ends the table,
// and SpellingOf skips it by its null name.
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
    {"wait-lock", required_argument, nullptr, kOptWaitLock},
    {nullptr, 0, nullptr, 0},
};

// '-': operands come back in order as code 1, so options may follow the
// command ("read-all -o FILE"). ':': a missing value comes back as ':'
// instead of a message of getopt's own.
constexpr char kShortOptions[] = "-:ho:";

// The tool takes options as its usage spells them, and a long option's value
// after "=" as well ("--port=/dev/ttyUSB0"). getopt_long would also take
// abbreviations such as "--po" and "-oFILE"; those are refused as unknown
// options, so that a later option never changes what a script meant.
enum class Spelling { kUnknown, kAsSpelled, kValueNotTaken };

// Only called for words that start with '-' and are not numbers. "--port=/dev/x" is as spelled,
// "--json=1" takes no value, and "--po", "-oFILE" and "-x" are unknown.
Spelling SpellingOf(std::string_view element) {
    if (element == "-h" || element == "-o") {
        return Spelling::kAsSpelled;
    }
    // Any other single-dash form, grouped flags such as "-ho" included, is unknown.
    if (!element.starts_with("--")) {
        return Spelling::kUnknown;
    }
    const std::string_view rest = element.substr(2);
    const size_t equals = rest.find('=');
    const std::string_view name = rest.substr(0, equals);
    for (const option& o : kLongOptions) {
        // Compares the whole name before "=", so an abbreviation never matches a row.
        if (o.name == nullptr || name != o.name) {
            continue;
        }
        // An "=" on an option that takes a value passes even when nothing follows it: "--port="
        // gets through here, and Apply refuses the empty text.
        if (equals != std::string_view::npos && o.has_arg == no_argument) {
            return Spelling::kValueNotTaken;
        }
        return Spelling::kAsSpelled;
    }
    return Spelling::kUnknown;
}

// --help, --version and --list-settings are answered whatever else the line
// says, as other programs do, so a script can always learn what the tool
// takes.
bool AnswersAlone(CliOptions::Command command) {
    return command == CliOptions::Command::kHelp || command == CliOptions::Command::kVersion ||
           command == CliOptions::Command::kListSettings;
}

// One option or operand taken into the options, or why it is refused.
using Step = CResultOf<void, UsageError>;

// TakeChoice compares the exact text, so "09600" and "9600.0" are refused, and atoi only ever sees
// one of these plain numbers.
constexpr std::array<const char*, 3> kBauds = {"9600", "19200", "38400"};
constexpr std::array<const char*, 3> kModels = {"730", "410", "260"};

// Stores one of three numbers given as text in out.
Step TakeChoice(const char* name, const char* value, const std::array<const char*, 3>& choices,
                int& out) {
    for (const char* choice : choices) {
        if (std::string_view(value) == choice) {
            out = std::atoi(value);
            return {};
        }
    }
    // For example: --baud takes 9600, 19200 or 38400, not "4800".
    return UsageError{std::string(name) + " takes " + choices[0] + ", " + choices[1] + " or " +
                      choices[2] + ", not \"" + value + "\""};
}

// Stores seconds given as text in out, as milliseconds.
Step TakeSeconds(const char* name, const char* value, std::chrono::milliseconds& out) {
    // Malformed, zero and too-large values all get the same message.
    const std::optional<std::chrono::milliseconds> time = ParseSeconds(value);
    if (!time) {
        return UsageError{std::string(name) + " takes seconds above 0 and up to 1000000, not \"" +
                          value + "\""};
    }
    out = *time;
    return {};
}

// Everything the options say, before the command is looked at.
class OptionParser {
public:
    // Stops at --help, --version or --list-settings, which then is the
    // command.
    Step Parse(const std::vector<std::string>& args);

    // What the options said, once Parse() took them all.
    CliOptions& Options() { return m_o; }
    // Every operand in order, command word first; negative numbers taken by Parse are among them.
    const std::vector<std::string>& Operands() const { return m_operands; }
    const std::string& Output() const { return m_output; }
    bool IntervalGiven() const { return m_intervalGiven; }

private:
    // After --list-settings only --json and --model are looked at, from
    // storage[from] on; the rest of the line is not its business.
    Step TakeListOptions(const std::vector<std::string>& storage, size_t from);
    // missing: the option's value is missing.
    Step Apply(int code, const std::string& element, const char* value, bool missing);

    // Filled by Apply as the options arrive. Here only --help, --version and --list-settings set
    // command; TakeCommand sets the rest.
    CliOptions m_o;
    std::vector<std::string> m_operands;
    // Only read-all may have a value here, which TakeCommand checks.
    std::string m_output;  // -o
    // Kept apart from interval so that TakeCommand can tell an --interval given from the default.
    bool m_intervalGiven = false;
};

// Builds a C argv, then loops. Before each getopt_long call it inspects the word that call will
// read, refusing misspelled options and taking negative numbers as operands itself.
Step OptionParser::Parse(const std::vector<std::string>& args) {
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    // getopt_long skips argv[0], so a program name has to fill that slot.
    storage.emplace_back("wxlm-cli");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (std::string& s : storage) {
        argv.push_back(s.data());
    }
    // argv[argc] must be null; every other pointer points into storage, which outlives the scan.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    // With glibc's getopt, optind 0 resets its internal state, so the scan starts over even if
    // Parse ran before in this process. opterr 0 keeps getopt from printing messages of its own.
    optind = 0;  // a fresh scan
    opterr = 0;
    for (;;) {
        // Right after the reset optind reads 0, yet the next word is argv[1].
        const int at = optind == 0 ? 1 : optind;
        if (at < argc) {
            const std::string& element = storage[static_cast<size_t>(at)];
            // A lone "-" skips these checks and reaches getopt_long as an operand, the
            // standard-stream file name.
            if (element.size() > 1 && element[0] == '-') {
                // A negative number is an operand ("set 4 -1"), not an option.
                if (ParseDecimal(element)) {
                    m_operands.push_back(element);
                    // The word is stepped past by hand, because getopt_long would read "-1" as the
                    // short option 1.
                    optind = at + 1;
                    continue;
                }
                switch (SpellingOf(element)) {
                    case Spelling::kAsSpelled:
                        break;
                    case Spelling::kValueNotTaken:
                        // Cuts at "=", so "--json=yes" reports "--json takes no value".
                        return UsageError{element.substr(0, element.find('=')) + " takes no value"};
                    case Spelling::kUnknown:
                        return UsageError{"unknown option " + element};
                }
            }
        }
        // A word that is the value of the option before it is consumed by that call, so it never
        // goes through the spelling check. "--" never gets this far, because it is refused above
        // as unknown.
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (code == -1) {
            return {};
        }
        // The option as named, without a value given after "=".
        const std::string& given = storage[static_cast<size_t>(at)];
        const std::string element =
            given.starts_with("--") ? given.substr(0, given.find('=')) : given;
        // For a missing value getopt_long returns ':' and leaves the option's own code in optopt,
        // which is what Apply receives.
        const bool missing = code == ':';
        if (Step applied = Apply(missing ? optopt : code, element, optarg, missing); !applied) {
            return applied;
        }
        if (m_o.command == CliOptions::Command::kListSettings) {
            // --list-settings ends the getopt scan. The words after it, from optind on, are only
            // searched for --json and --model.
            return TakeListOptions(storage, static_cast<size_t>(optind));
        }
        // --help and --version end parsing at once, so nothing after them is checked.
        if (AnswersAlone(m_o.command)) {
            return {};
        }
    }
}

// Options before --list-settings have already gone through Apply; only those after it arrive here.
Step OptionParser::TakeListOptions(const std::vector<std::string>& storage, size_t from) {
    for (size_t i = from; i < storage.size(); ++i) {
        const std::string& element = storage[i];
        if (element == "--json") {
            m_o.json = true;
            continue;
        }
        std::string model;
        if (element == "--model") {
            if (i + 1 == storage.size()) {
                return UsageError{"--model needs a value"};
            }
            // ++i steps past the value, so "--model --json" reads "--json" as the model, and
            // TakeChoice refuses it.
            model = storage[++i];
        } else if (element.starts_with("--model=")) {
            model = element.substr(8);
        } else {
            // Any other word, an unknown option included, is passed over.
            continue;
        }
        if (Step taken = TakeChoice("--model", model.c_str(), kModels, m_o.model); !taken) {
            return taken;
        }
    }
    return {};
}

// element is the option word without any "=" value, used in messages; value is getopt_long's
// optarg.
Step OptionParser::Apply(int code, const std::string& element, const char* value, bool missing) {
    const bool connection = code == kOptPort || code == kOptCom || code == kOptLibrary;
    if (missing) {
        // Checked first because value can be null when it is missing.
        return UsageError{element + " needs a value"};
    }
    // An empty text names nothing: an empty device would fall back to the
    // default port and write to it, an empty library to the program itself.
    const bool path = connection || code == 'o' || code == kOptAgainst;
    // Options without a value never reach this read, because path is false for them.
    if (path && *value == '\0') {
        return UsageError{element + " needs a file name, not an empty text"};
    }
    switch (code) {
        case 1:
            // The first operand is the command word.
            m_operands.emplace_back(value);
            return {};
        case 'h':
            m_o.command = CliOptions::Command::kHelp;
            // "read-all --help": the page of the command named before it.
            if (!m_operands.empty()) {
                // Only the first operand counts: "read-all x --help" asks for read-all's page.
                // "--help read-all" has no operand yet and gives the full usage, because parsing
                // stops at --help.
                m_o.helpTopic = m_operands.front();
            }
            return {};
        case kOptVersion:
            m_o.command = CliOptions::Command::kVersion;
            return {};
        case kOptListSettings:
            m_o.command = CliOptions::Command::kListSettings;
            return {};
        case kOptTrace:
            m_o.trace = true;
            return {};
        case kOptPort:
            m_o.connection = CliOptions::Connection::kDevice;
            m_o.device = value;
            // Every connection option also joins links, in the order given, for the several-camera
            // commands; connection and device keep only the last.
            m_o.links.push_back({CliOptions::Connection::kDevice, 0, value});
            return {};
        case kOptCom: {
            // Only the ports the program offers: COM0 would be /dev/ttyS-1,
            // and a number above 10 is the caller's mistake, not the
            // camera's failure.
            const std::optional<long> number = ParseDecimal(value);
            // Text that is not a number, and 0, -2 and 11 alike, all get this message.
            if (!number || *number < 1 || *number > CComm::kMaxPort) {
                return UsageError{std::string("--com takes a port number from 1 to 10, not \"") +
                                  value + "\""};
            }
            m_o.connection = CliOptions::Connection::kCom;
            m_o.comPort = static_cast<int>(*number);
            m_o.links.push_back({CliOptions::Connection::kCom, m_o.comPort, ""});
            return {};
        }
        case kOptLibrary:
            m_o.connection = CliOptions::Connection::kLibrary;
            m_o.library = value;
            m_o.links.push_back({CliOptions::Connection::kLibrary, 0, value});
            return {};
        case kOptBaud:
            // Marked as given even when TakeChoice refuses the value, but then the error ends
            // parsing anyway.
            m_o.baudGiven = true;
            return TakeChoice("--baud", value, kBauds, m_o.baud);
        case kOptJson:
            m_o.json = true;
            return {};
        case kOptCamera:
            m_o.camera = true;
            return {};
        case kOptModel:
            return TakeChoice("--model", value, kModels, m_o.model);
        case 'o':
            m_output = value;
            return {};
        case kOptInterval:
            m_intervalGiven = true;
            // Set before the value is checked; a refused value ends parsing anyway.
            return TakeSeconds("--interval", value, m_o.interval);
        case kOptAgainst:
            m_o.against = value;
            return {};
        case kOptExitOnChange:
            m_o.exitOnChange = true;
            return {};
        case kOptAll:
            m_o.all = true;
            return {};
        case kOptWaitLock:
            return TakeSeconds("--wait-lock", value, m_o.waitLock);
        case kOptDeadline:
            // Stays 0 unless given, and TakeCommand treats 0 as no deadline when it checks watch.
            return TakeSeconds("--deadline", value, m_o.deadline);
        default:
            return UsageError{"unknown option " + element};
    }
}

// The setting of "get" and "set", by index, name or key.
Step TakeSetting(const std::string& text, CliOptions& o) {
    // Passes the resolver's own message through as the usage error.
    const CResultOf<int, std::string> index = ResolveSetting(text);
    if (!index) {
        return UsageError{index.Error()};
    }
    o.setting = index.Value();
    return {};
}

// The value of "set": what the setting takes on the chosen model. The
// camera takes whatever it is sent, so nothing else goes out.
Step TakeSetValue(const std::string& text, CliOptions& o) {
    // Needs o.setting already set: the kSet case in TakeCommand calls TakeSetting first.
    const std::optional<long> number = ParseSettingValue(text);
    if (!number) {
        return UsageError{"\"" + text + "\" is not a number"};
    }
    // Uses the --model as parsed; every option has been applied before TakeCommand runs, wherever
    // --model stood on the line.
    if (!SettingValueAllowed(o.setting, *number, ModelNumbered(o.model))) {
        return UsageError{OutsideRangeText(o.setting, text, ModelNumbered(o.model))};
    }
    o.value = static_cast<int>(*number);
    return {};
}

// The message of send and transact: what the desktop program's manual
// command window sends, hexadecimal digits in upper case. Anything else is
// refused before a byte goes out, where the camera would refuse it only
// after every attempt of the protocol.
Step TakeMessage(const std::string& text, CliOptions& o) {
    // isxdigit also accepts a to f, so lower case passes here and is raised to upper case below.
    const auto bad = std::find_if_not(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
    // An empty text has no bad character, so its message lacks the "not" part. "12G4" ends with:
    // not "G".
    if (text.empty() || bad != text.end()) {
        UsageError error{"\"" + text +
                         "\" is not a command message: it takes hexadecimal digits (0-9, A-F)"};
        if (bad != text.end()) {
            error.text += ", not \"" + std::string(1, *bad) + "\"";
        }
        return error;
    }
    o.message = text;
    std::transform(o.message.begin(), o.message.end(), o.message.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return {};
}

// The command and its operands.
Step TakeCommand(const std::vector<std::string>& operands, const std::string& output,
                 bool intervalGiven, CliOptions& o) {
    // Runs only after every option is applied, so these checks see the whole line whatever order
    // it was written in.
    if (operands.empty()) {
        return UsageError{"no command given"};
    }
    // "help read-all": the page of that command.
    if (operands[0] == "help" && operands.size() == 2) {
        o.command = CliOptions::Command::kHelp;
        o.helpTopic = operands[1];
        return {};
    }
    const CommandName* command = nullptr;
    for (const CommandName& c : kCommands) {
        if (operands[0] == c.name) {
            command = &c;
        }
    }
    if (command == nullptr) {
        return UsageError{"unknown command \"" + operands[0] + "\""};
    }
    // diff compares its file with the camera instead of a second file.
    const int wanted = command->command == CliOptions::Command::kDiff && o.camera
                           ? command->operands - 1
                           : command->operands;
    // operands[0] is the command word, hence the - 1.
    if (static_cast<int>(operands.size()) - 1 != wanted) {
        UsageError error{std::string(command->name) + " takes " + std::to_string(wanted) +
                         (wanted == 1 ? " argument" : " arguments")};
        if (command->command == CliOptions::Command::kDiff) {
            error.text += o.camera ? " with --camera" : ", or 1 with --camera";
        }
        return error;
    }
    o.command = command->command;
    if (!output.empty() && o.command != CliOptions::Command::kReadAll) {
        return UsageError{"-o goes with read-all"};
    }
    // Refused for commands whose row says no, and for read-all with -o, whose row does allow
    // --json.
    if (o.json && (!command->json || !output.empty())) {
        return UsageError{
            "--json goes with the commands that print data: read-all (without -o), dump, diff, "
            "watch, get, transact and detect"};
    }
    const bool watch = o.command == CliOptions::Command::kWatch;
    // --all is checked further down, because diff takes it as well.
    if (!watch && (intervalGiven || !o.against.empty() || o.exitOnChange)) {
        return UsageError{"--interval, --against and --exit-on-change go with watch"};
    }
    // A watch runs until it is stopped; each of its reads keeps the
    // protocol's own time-outs.
    if (watch && o.deadline != std::chrono::milliseconds(0)) {
        return UsageError{"--deadline does not go with watch"};
    }
    if (o.camera && o.command != CliOptions::Command::kDiff) {
        return UsageError{"--camera goes with diff"};
    }
    // watch takes --all only together with --against, so "watch --all" alone is refused.
    if (o.all && o.command != CliOptions::Command::kDiff &&
        (o.command != CliOptions::Command::kWatch || o.against.empty())) {
        return UsageError{"--all goes with diff and watch --against"};
    }
    // Several cameras: detect tries each way; read-all -o FOLDER, write-all
    // and diff --camera work on every camera named at once.
    if (o.links.size() > 1 && o.command != CliOptions::Command::kDetect) {
        // read-all counts only when -o names a folder rather than a standard stream.
        const bool many = (o.command == CliOptions::Command::kReadAll && !output.empty() &&
                           !IsStandardStream(output)) ||
                          o.command == CliOptions::Command::kWriteAll ||
                          (o.command == CliOptions::Command::kDiff && o.camera);
        if (!many) {
            return UsageError{
                "several cameras go with read-all -o FOLDER, write-all, diff --camera and detect; "
                "choose one of --port, --com and --library for the others"};
        }
        // A board's library serves the program one camera, from one thread.
        for (const CliOptions::Link& link : o.links) {
            if (link.kind == CliOptions::Connection::kLibrary) {
                return UsageError{"--library goes alone: a board's library serves one camera"};
            }
        }
        if (o.trace) {
            return UsageError{"--trace goes with one camera"};
        }
    }
    // The counts were checked above, so operands[1] and operands[2] exist wherever they are read.
    switch (o.command) {
        case CliOptions::Command::kSend:
        case CliOptions::Command::kTransact:
            return TakeMessage(operands[1], o);
        case CliOptions::Command::kGet:
            return TakeSetting(operands[1], o);
        case CliOptions::Command::kSet:
            // The value is checked against the setting it is for.
            if (Step setting = TakeSetting(operands[1], o); !setting) {
                return setting;
            }
            return TakeSetValue(operands[2], o);
        case CliOptions::Command::kReadAll:
            // Empty without -o, and read-all then prints instead of saving.
            o.file = output;
            return {};
        case CliOptions::Command::kWriteAll:
        case CliOptions::Command::kDump:
            o.file = operands[1];
            return {};
        case CliOptions::Command::kDiff:
            o.file = operands[1];
            if (!o.camera) {
                o.file2 = operands[2];
            }
            // Standard input is read once.
            if (IsStandardStream(o.file) && IsStandardStream(o.file2)) {
                return UsageError{"diff takes standard input (-) for one of its files only"};
            }
            return {};
        default:
            return {};
    }
}

}  // namespace

// Options first, then the command, unless --help, --version or --list-settings was found. The help
// topic is checked last, whether it came from "help NAME" or "NAME --help".
CResultOf<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string>& args) {
    OptionParser parser;
    if (const Step parsed = parser.Parse(args); !parsed) {
        return parsed.Error();
    }
    // Moved out of the parser, which is not used again.
    CliOptions o = std::move(parser.Options());
    if (!AnswersAlone(o.command)) {
        if (const Step taken =
                TakeCommand(parser.Operands(), parser.Output(), parser.IntervalGiven(), o);
            !taken) {
            return taken.Error();
        }
    }
    // An empty page means no command row has that name; the page is built here only to test the
    // name.
    if (o.command == CliOptions::Command::kHelp && !o.helpTopic.empty() &&
        CommandUsage(o.helpTopic).empty()) {
        return UsageError{"unknown command \"" + o.helpTopic + "\""};
    }
    return o;
}
