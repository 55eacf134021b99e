// The command-line rules that getopt_long alone would not keep: one spelling
// per option, negative numbers as operands, options after the command, and
// no program-wide state touched while parsing.
#include "cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parsed = CResultOf<CliOptions, UsageError>;

// What a refused line says; empty for a line that parses.
std::string RefusalOf(const Parsed& parsed) {
    // Error() is reached only when parsed is false, so a line that parses yields an empty text
    // rather than reading an error that is not there.
    return parsed ? std::string() : parsed.Error().text;
}

// Each line must be refused with exactly the listed text, compared whole, so rewording any message
// fails its case here.
TEST(CliOptions, UsageErrorsNameTheirCause) {
    struct Case {
        // The arguments after the program name, as ParseCommandLine takes them.
        std::vector<std::string> args;
        const char* error;
    };
    // Of note: --po is refused although it starts --port, so no abbreviation is matched; a bare --
    // is an unknown option, not the end of options; -o/tmp/a.wx is not read as -o with an attached
    // value; and numbers out of range are quoted as typed, e.g. "0x1" for --com, which takes
    // decimal only.
    const Case cases[] = {
        {{"--po", "/dev/x", "get", "4"}, "unknown option --po"},
        {{"--po=/dev/x", "get", "4"}, "unknown option --po=/dev/x"},
        {{"--json=yes", "get", "4"}, "--json takes no value"},
        {{"--port=", "get", "4"}, "--port needs a file name, not an empty text"},
        {{"--baud=4800", "read-all"}, "--baud takes 9600, 19200 or 38400, not \"4800\""},
        {{"--wait-lock", "0", "get", "4"},
         "--wait-lock takes seconds above 0 and up to 1000000, not \"0\""},
        {{"transact", "zz"},
         "\"zz\" is not a command message: it takes hexadecimal digits (0-9, A-F), not \"z\""},
        {{"send", "01FF 0104"},
         "\"01FF 0104\" is not a command message: it takes hexadecimal digits (0-9, A-F), not \" "
         "\""},
        {{"send", ""}, "\"\" is not a command message: it takes hexadecimal digits (0-9, A-F)"},
        {{"diff", "-", "-"}, "diff takes standard input (-) for one of its files only"},
        {{"frobnicate", "--help"}, "unknown command \"frobnicate\""},
        {{"help", "frobnicate"}, "unknown command \"frobnicate\""},
        {{"-o/tmp/a.wx", "read-all"}, "unknown option -o/tmp/a.wx"},
        {{"--", "get", "4"}, "unknown option --"},
        {{"-x", "get", "4"}, "unknown option -x"},
        {{"--com", "1", "--port", "/dev/x", "get", "4"},
         "several cameras go with read-all -o FOLDER, write-all, diff --camera and detect; "
         "choose one of --port, --com and --library for the others"},
        {{"--com", "1", "--port"}, "--port needs a value"},
        {{"read-all", "-o"}, "-o needs a value"},
        {{"--baud", "4800", "read-all"}, "--baud takes 9600, 19200 or 38400, not \"4800\""},
        {{"--com", "256", "read-all"}, "--com takes a port number from 1 to 10, not \"256\""},
        // COM0 would be /dev/ttyS-1; above 10 is no port the program offers.
        {{"--com", "0", "read-all"}, "--com takes a port number from 1 to 10, not \"0\""},
        {{"--com", "11", "read-all"}, "--com takes a port number from 1 to 10, not \"11\""},
        {{"--com", "-1", "read-all"}, "--com takes a port number from 1 to 10, not \"-1\""},
        // A negative number is the value, not an option.
        {{"set", "14", "-1"}, "setting 14 (BLACK LEVEL): -1 is outside 0..255"},
        {{"read-all", "extra"}, "read-all takes 0 arguments"},
        // An empty device would fall back to the default port and write to
        // it; an empty library name would load the program itself.
        {{"--port", "", "get", "4"}, "--port needs a file name, not an empty text"},
        {{"--library", "", "get", "4"}, "--library needs a file name, not an empty text"},
        {{"read-all", "-o", ""}, "-o needs a file name, not an empty text"},
        {{"set", "9", "0x"}, "\"0x\" is not a number"},
        {{"set", "9", "0x-1"}, "\"0x-1\" is not a number"},
        {{"set", "9", " 7"}, "\" 7\" is not a number"},
        {{"--com", "0x1", "get", "4"}, "--com takes a port number from 1 to 10, not \"0x1\""},
        {{"--deadline", "0", "get", "4"},
         "--deadline takes seconds above 0 and up to 1000000, not \"0\""},
        {{"--deadline", "-1", "get", "4"},
         "--deadline takes seconds above 0 and up to 1000000, not \"-1\""},
        {{"--deadline", "1.2345", "get", "4"},
         "--deadline takes seconds above 0 and up to 1000000, not \"1.2345\""},
        {{"--deadline", "1000001", "get", "4"},
         "--deadline takes seconds above 0 and up to 1000000, not \"1000001\""},
        {{"diff", "a.wx"}, "diff takes 2 arguments, or 1 with --camera"},
        {{"diff", "a.wx", "b.wx", "--camera"}, "diff takes 1 argument with --camera"},
        {{"--json", "set", "4", "1"},
         "--json goes with the commands that print data: read-all (without -o), dump, diff, "
         "watch, get, transact and detect"},
        {{"read-all", "-o", "a.wx", "--json"},
         "--json goes with the commands that print data: read-all (without -o), dump, diff, "
         "watch, get, transact and detect"},
        {{"--camera", "dump", "a.wx"}, "--camera goes with diff"},
        {{"--all", "write-all", "a.wx"}, "--all goes with diff and watch --against"},
        {{"watch", "--all"}, "--all goes with diff and watch --against"},
        {{"diff", "a.wx", "b.wx", "--com", "1", "--com", "2"},
         "several cameras go with read-all -o FOLDER, write-all, diff --camera and detect; "
         "choose one of --port, --com and --library for the others"},
        {{"--com", "1", "--com", "2", "read-all", "-o", "-"},
         "several cameras go with read-all -o FOLDER, write-all, diff --camera and detect; "
         "choose one of --port, --com and --library for the others"},
        {{"detect", "extra"}, "detect takes 0 arguments"},
        {{"watch", "extra"}, "watch takes 0 arguments"},
        {{"--interval", "5", "read-all"},
         "--interval, --against and --exit-on-change go with watch"},
        {{"get", "4", "--exit-on-change"},
         "--interval, --against and --exit-on-change go with watch"},
        {{"--against", "a.wx", "diff", "a.wx", "b.wx"},
         "--interval, --against and --exit-on-change go with watch"},
        {{"watch", "--interval", "0"},
         "--interval takes seconds above 0 and up to 1000000, not \"0\""},
        {{"watch", "--interval", "1.2345"},
         "--interval takes seconds above 0 and up to 1000000, not \"1.2345\""},
        {{"watch", "--against", ""}, "--against needs a file name, not an empty text"},
        {{"--deadline", "10", "watch"}, "--deadline does not go with watch"},
        // A name that several settings share is reached by its key.
        {{"get", "PIXEL GAIN"},
         "\"PIXEL GAIN\" names more than one setting; use an index: 49 50 51 52"},
        {{"get", "PIXEL GAIN #48"}, "no setting is named \"PIXEL GAIN #48\""},
        {{"get", "PIXEL GAIN #-49"}, "no setting is named \"PIXEL GAIN #-49\""},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseCommandLine(c.args);
        // A refusal with the wrong text would still pass this line, so the next one pins the text;
        // streaming c.error names the case in the failure report.
        EXPECT_FALSE(parsed) << c.error;
        // A line that wrongly parses shows up here with an empty actual text.
        EXPECT_EQ(RefusalOf(parsed), c.error);
    }
}

// A long option's value may follow it after "="; "-" stands for standard
// input or output where a file is taken; a command's --help asks for its
// own page.
TEST(CliOptions, ValuesAfterEqualsStreamsAndCommandHelp) {
    // Each option takes its value after "=": a device path, a baud, a fractional number of seconds
    // and a whole one.
    const Parsed parsed =
        ParseCommandLine({"--port=/dev/ttyUSB0", "--baud=19200", "--wait-lock=2.5", "--deadline=30",
                          "read-all", "-o", "-"});
    ASSERT_TRUE(parsed) << RefusalOf(parsed);
    const CliOptions& o = parsed.Value();
    EXPECT_EQ(o.device, "/dev/ttyUSB0");
    EXPECT_EQ(o.baud, 19200);
    // Seconds are held in milliseconds: 2.5 × 1000 = 2500.
    EXPECT_EQ(o.waitLock, std::chrono::milliseconds(2500));
    EXPECT_EQ(o.deadline, std::chrono::milliseconds(30000));
    // "-" after -o stands for standard output, and IsStandardStream reports it for the file field.
    EXPECT_TRUE(IsStandardStream(o.file));

    // One "-" is allowed with --camera; only two of them in one diff are refused above.
    const Parsed diff = ParseCommandLine({"diff", "-", "--camera", "--json"});
    ASSERT_TRUE(diff) << RefusalOf(diff);
    EXPECT_EQ(diff.Value().file, "-");

    const Parsed message = ParseCommandLine({"transact", "01ff8104000000"});
    ASSERT_TRUE(message) << RefusalOf(message);
    // The message is kept upper-cased: "01ff8104000000" becomes "01FF8104000000".
    EXPECT_EQ(message.Value().message, "01FF8104000000");

    // Three ways to ask for one command's page: --help after it, -h after it with a connection
    // option before, and help followed by its name.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"read-all", "--help"},
                                                 {"--port", "/dev/x", "read-all", "-h"},
                                                 {"help", "read-all"}}) {
        const Parsed help = ParseCommandLine(args);
        ASSERT_TRUE(help) << RefusalOf(help);
        EXPECT_EQ(help.Value().command, CliOptions::Command::kHelp);
        // The topic is the command's name as typed, here "read-all".
        EXPECT_EQ(help.Value().helpTopic, "read-all");
    }
    const std::string page = CommandUsage("read-all");
    // rfind from position 0 can only match at the start, so this is a starts-with test on the
    // page's first line.
    EXPECT_EQ(page.rfind("Usage: wxlm-cli [connection] [--trace] read-all [-o FILE]\n", 0), 0u)
        << page;
    // The read-all page shows the JSON output, including its "format" field.
    EXPECT_NE(page.find("\"format\": 1"), std::string::npos);
    EXPECT_EQ(page.find("detect only reads"), std::string::npos) << "only its own paragraphs";
    // diff's second form, with --camera, is on its own "or:" line of diff's page.
    EXPECT_NE(
        CommandUsage("diff").find("  or:  wxlm-cli [connection] [--trace] diff FILE --camera"),
        std::string::npos);
    // Every command has a page, and the whole one names them all.
    for (const char* name : {"send", "transact", "get", "set", "read-all", "write-all", "dump",
                             "diff", "detect", "watch"}) {
        // Every listed command has a page of its own.
        EXPECT_FALSE(CommandUsage(name).empty()) << name;
        // The newline, two spaces and trailing space tie the name to a line of the command list,
        // so "get" is not matched inside other text.
        EXPECT_NE(CliUsage().find(std::string("\n  ") + name + " "), std::string::npos) << name;
    }
}

// watch's options may all follow the command, --json among them.
TEST(CliOptions, WatchTakesItsIntervalFileAndExit) {
    const Parsed parsed =
        ParseCommandLine({"--port", "/dev/x", "watch", "--interval", "0.25", "--against",
                          "golden.wx", "--exit-on-change", "--json"});
    ASSERT_TRUE(parsed) << RefusalOf(parsed);
    const CliOptions& options = parsed.Value();
    EXPECT_EQ(options.command, CliOptions::Command::kWatch);
    // 0.25 seconds gives 250 ms.
    EXPECT_EQ(options.interval, std::chrono::milliseconds(250));
    EXPECT_EQ(options.against, "golden.wx");
    EXPECT_TRUE(options.exitOnChange);
    EXPECT_TRUE(options.json);

    const Parsed parsedPlain = ParseCommandLine({"watch"});
    ASSERT_TRUE(parsedPlain) << RefusalOf(parsedPlain);
    const CliOptions& plain = parsedPlain.Value();
    // Without --interval, watch takes 5000 ms.
    EXPECT_EQ(plain.interval, std::chrono::milliseconds(5000));
    EXPECT_TRUE(plain.against.empty());
    // Without --exit-on-change the flag stays false.
    EXPECT_FALSE(plain.exitOnChange);
}

// A setting can be named by its name alone or by "NAME #index"; the key picks one row among those
// that share a name.
TEST(CliOptions, SharedNamesAreReachedByTheirKeys) {
    struct Case {
        const char* text;
        int index;
    };
    // Lower case reaches the row ("pixel gain #52"), and a key is accepted for a name that only
    // one row has ("GAMMA ON/OFF #20") as well as that name alone.
    const Case cases[] = {
        {"PIXEL GAIN #50", 50},  {"pixel gain #52", 52}, {"TRIGGER POLARITY #8", 8},
        {"Adjust GAIN #16", 16}, {"GAMMA ON/OFF", 20},   {"GAMMA ON/OFF #20", 20},
    };
    for (const Case& c : cases) {
        // The result holds either the index or the refusal text streamed on failure.
        const CResultOf<int, std::string> index = ResolveSetting(c.text);
        ASSERT_TRUE(index) << c.text << ": " << index.Error();
        EXPECT_EQ(index.Value(), c.index) << c.text;
    }
    // A shared name gets its key: row 50 gives "PIXEL GAIN #50".
    EXPECT_EQ(SettingKey(50), "PIXEL GAIN #50");
    EXPECT_EQ(SettingKey(15), "Adjust GAIN #15");
    // A name only row 20 has is given without a key.
    EXPECT_EQ(SettingKey(20), "GAMMA ON/OFF");
}

// Only a setting's value takes 0x; --com and the setting index read digits as decimal.
TEST(CliOptions, NumbersAreDecimalAndOnlyValuesTakeHexadecimal) {
    // A leading zero is no octal prefix: COM10, not COM8; 777, not 511.
    struct Case {
        std::vector<std::string> args;
        // A pointer to an int member lets one table check comPort, setting and value alike.
        int CliOptions::*field;
        int expected;
    };
    // "-0" reads as 0, and "0777" as 777, not as octal 511.
    const Case cases[] = {
        {{"--com", "010", "get", "4"}, &CliOptions::comPort, 10},
        {{"get", "010"}, &CliOptions::setting, 10},
        {{"set", "9", "0777"}, &CliOptions::value, 777},
        {{"set", "75", "0x5A3C"}, &CliOptions::value, 0x5A3C},
        {{"set", "4", "-0"}, &CliOptions::value, 0},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed) << c.args[1] << ": " << RefusalOf(parsed);
        // .* applies the member pointer to the parsed options to read the field the case names.
        EXPECT_EQ(parsed.Value().*c.field, c.expected) << c.args[1];
    }
    // A fraction of a second is taken here; 1.2345 was refused in the first test, while 2.5 gives
    // a whole 2500 ms.
    const Parsed parsed = ParseCommandLine({"--deadline", "2.5", "get", "4"});
    ASSERT_TRUE(parsed) << RefusalOf(parsed);
    EXPECT_EQ(parsed.Value().deadline, std::chrono::milliseconds(2500));
}

TEST(CliOptions, OptionsMayFollowTheCommand) {
    // --baud and --trace come after the command and its -o value and are still taken as options.
    const Parsed parsed =
        ParseCommandLine({"read-all", "-o", "day.wx", "--baud", "38400", "--trace"});
    ASSERT_TRUE(parsed) << RefusalOf(parsed);
    const CliOptions& options = parsed.Value();
    EXPECT_EQ(options.command, CliOptions::Command::kReadAll);
    EXPECT_EQ(options.file, "day.wx");
    EXPECT_EQ(options.baud, 38400);
    // --trace takes no value, so being last on the line leaves nothing to read.
    EXPECT_TRUE(options.trace);
}

// diff compares two files, or one file and the camera when --camera is given.
TEST(CliOptions, DiffTakesTwoFilesOrOneAndTheCamera) {
    struct Case {
        std::vector<std::string> args;
        std::string file, file2;
        bool camera, json;
    };
    // --camera may stand before or after the file, and a connection option may follow both.
    const Case cases[] = {
        {{"diff", "a.wx", "b.wx"}, "a.wx", "b.wx", false, false},
        {{"--json", "diff", "a.wx", "--camera"}, "a.wx", "", true, true},
        {{"diff", "--camera", "a.wx", "--port", "/dev/x"}, "a.wx", "", true, false},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed) << RefusalOf(parsed);
        const CliOptions& options = parsed.Value();
        EXPECT_EQ(options.command, CliOptions::Command::kDiff);
        EXPECT_EQ(options.file, c.file);
        // With --camera the second file stays empty.
        EXPECT_EQ(options.file2, c.file2);
        EXPECT_EQ(options.camera, c.camera);
        EXPECT_EQ(options.json, c.json);
    }
}

// detect is one of the commands that take several connections, kept in the order typed.
TEST(CliOptions, DetectTakesEveryWayToACameraInOrder) {
    // One --library before the command and three connections after it, a second --library among
    // them.
    const Parsed parsed = ParseCommandLine({"--library", "a.so", "detect", "--com", "3", "--port",
                                            "/dev/ttyUSB0", "--library", "b.so"});
    ASSERT_TRUE(parsed) << RefusalOf(parsed);
    const CliOptions& options = parsed.Value();
    EXPECT_EQ(options.command, CliOptions::Command::kDetect);
    // Four links, one for each connection option, whether given before or after the command.
    ASSERT_EQ(options.links.size(), 4u);
    using Kind = CliOptions::Connection;
    EXPECT_EQ(options.links[0].kind, Kind::kLibrary);
    EXPECT_EQ(options.links[0].path, "a.so");
    // --com gives the port number, 3, not a path.
    EXPECT_EQ(options.links[1].kind, Kind::kCom);
    EXPECT_EQ(options.links[1].comPort, 3);
    EXPECT_EQ(options.links[2].kind, Kind::kDevice);
    EXPECT_EQ(options.links[2].path, "/dev/ttyUSB0");
    EXPECT_EQ(options.links[3].path, "b.so");
    // No --baud was given, so baudGiven stays false.
    EXPECT_FALSE(options.baudGiven) << "every speed is tried";
}

// Once --help, -h, --version or --list-settings is seen, the rest of the line is not examined, so
// "--bogus" and "extra" are not refused.
TEST(CliOptions, HelpVersionAndTheSettingListEndTheScan) {
    using Command = CliOptions::Command;
    struct Case {
        std::vector<std::string> args;
        Command command;
    };
    // The first of them wins: --help before --version gives kHelp, and --list-settings before
    // --help gives kListSettings.
    const Case cases[] = {
        {{"get", "4", "-h", "--bogus"}, Command::kHelp},
        {{"--version"}, Command::kVersion},
        {{"read-all", "--version", "extra"}, Command::kVersion},
        {{"--list-settings", "--help"}, Command::kListSettings},
        {{"--help", "--version"}, Command::kHelp},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseCommandLine(c.args);
        EXPECT_TRUE(parsed) << RefusalOf(parsed);
        // ValueOr lets the command be compared even when the parse failed, which EXPECT_TRUE has
        // already reported without stopping the loop.
        EXPECT_EQ(parsed.ValueOr(CliOptions{}).command, c.command) << c.args.front();
    }
    // Only as spelled: an unknown option before them is still an error.
    const Parsed parsed = ParseCommandLine({"--versions"});
    EXPECT_FALSE(parsed);
    EXPECT_EQ(RefusalOf(parsed), "unknown option --versions");
}

// The setting list takes --json and --model before or after it, and nothing
// else of the line; a model that is none is refused there too.
TEST(CliOptions, TheSettingListTakesJsonAndAModel) {
    using Command = CliOptions::Command;
    // The line, then the json flag and model code it must give.
    struct Case {
        std::vector<std::string> args;
        bool json;
        int model;
    };
    // Without --model the list is for model 730; "get 4" after it is not examined.
    const Case cases[] = {
        {{"--list-settings"}, false, 730},
        {{"--list-settings", "--json"}, true, 730},
        {{"--json", "--model", "260", "--list-settings"}, true, 260},
        {{"--list-settings", "--model", "410", "--json", "get", "4"}, true, 410},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseCommandLine(c.args);
        ASSERT_TRUE(parsed) << RefusalOf(parsed);
        const CliOptions& options = parsed.Value();
        EXPECT_EQ(options.command, Command::kListSettings);
        EXPECT_EQ(options.json, c.json) << c.args.back();
        // The model is kept as its number, 260 or 410, not as a name.
        EXPECT_EQ(options.model, c.model) << c.args.back();
    }
    // 999 is no model, and --model with nothing after it has no value.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--list-settings", "--model", "999"},
          std::vector<std::string>{"--list-settings", "--model"}}) {
        const Parsed parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed);
        // starts_with checks only that the refusal concerns --model, whatever its wording goes on
        // to say.
        EXPECT_TRUE(RefusalOf(parsed).starts_with("--model ")) << RefusalOf(parsed);
    }
}

// The model chosen decides what a setting takes where models differ; it is
// the options' own, no model of the process.
TEST(CliOptions, ValuesAreCheckedForTheModelChosen) {
    // Setting 19 is Partial Scan Width; the WX-LM410 takes 1220 there.
    const Parsed model410 = ParseCommandLine({"--model", "410", "set", "19", "1220"});
    ASSERT_TRUE(model410) << RefusalOf(model410);
    EXPECT_EQ(model410.Value().value, 1220);
    const Parsed model260 = ParseCommandLine({"--model", "260", "set", "19", "1220"});
    EXPECT_FALSE(model260);
    // The refusal names the model whose range was used: 1220 is above the WX-LM260's 1024.
    EXPECT_EQ(RefusalOf(model260),
              "setting 19 (Partial Scan Width): 1220 is outside 1..1024 on the WX-LM260");
    // The value as it was typed.
    const Parsed hexadecimal = ParseCommandLine({"set", "6", "0x200"});
    EXPECT_FALSE(hexadecimal);
    // 0x200 is 512, above 336, the gain limit of the WX-LM730 taken when --model is not given.
    EXPECT_EQ(RefusalOf(hexadecimal),
              "setting 6 (GAIN LEVEL): 0x200 is outside 0..336 on the WX-LM730");
    // "ON" of the paint is 1, though the setting table says 0..0 for the
    // width of its value on the wire.
    const Parsed paint = ParseCommandLine({"set", "PAINT ON/OFF", "1"});
    // The setting is named by its text here, and 1 is taken for it.
    EXPECT_TRUE(paint) << RefusalOf(paint);
    const Parsed diffAll = ParseCommandLine({"diff", "a.wx", "--camera", "--all"});
    ASSERT_TRUE(diffAll) << RefusalOf(diffAll);
    // --all goes with diff --camera.
    EXPECT_TRUE(diffAll.Value().all);
    const Parsed watchAll = ParseCommandLine({"watch", "--against", "a.wx", "--all"});
    // --all goes with watch only with --against: watch --all alone was refused above.
    EXPECT_TRUE(watchAll) << RefusalOf(watchAll);
}

}  // namespace
