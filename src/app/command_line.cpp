/*
 * Reads the desktop program's command line in two passes. AnswerRequest runs before the
 * application object exists, looks for --help or --version and prints the answer. Otherwise Parse
 * collects the file, the trace file and the palette. Both passes skip the value after a separate
 * --trace or --palette in the same way, so a value that looks like a switch is never taken as one.
 */
#include "app/command_line.h"

#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "wxlm_version.h"

namespace {

const QString kTrace = QStringLiteral("--trace");
const QString kPalette = QStringLiteral("--palette");

// The switches that take the next argument as their value, whatever it is.
bool TakesValue(const QString& argument) {
    // Only the separate forms take the next argument; "--trace=x" carries its own value.
    return argument == kTrace || argument == kPalette;
}

QString PaletteError(const QString& value) {
    const QString choice =
        QStringLiteral("--palette takes %1: --palette NAME").arg(CAppearance::NameList());
    // An empty or missing value gives only the list of names.
    return value.isEmpty() ? choice : QStringLiteral("\"%1\" is no palette. %2").arg(value, choice);
}

// Exit statuses of --help and --version.
constexpr int kAnswered = 0;
constexpr int kCannotAnswer = 1;

}  // namespace

CommandLine::Request CommandLine::FindRequest(const QStringList& arguments) {
    // "--trace --help" runs the program, because --help is the trace file's name there; "-h
    // --version" answers with the help text.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (TakesValue(argument)) {
            ++i;  // the switch's value, whatever it is
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return Request::kHelp;
        } else if (argument == QLatin1String("--version")) {
            return Request::kVersion;
        }
    }
    return Request::kRun;
}

QString CommandLine::HelpText() {
    return QStringLiteral(
        "Usage: wxlm-remote [--trace FILE] [--palette NAME] [FILE]\n"
        "  or:  wxlm-remote --help | --version\n"
        "\n"
        "Remote control of the WX-LM730, WX-LM410 and WX-LM260 colour cameras over\n"
        "their serial control channel: a PC serial port or the serial port of a\n"
        "Camera Link frame grabber. The program first asks how the camera is\n"
        "connected; then it reads the camera's settings, or, given FILE, a settings\n"
        "file (.wx), opens it and sends its settings to the camera.\n"
        "\n"
        "Options:\n"
        "  --trace FILE   append every byte sent to and received from the camera to\n"
        "                 FILE, one line per transfer, as wxlm-cli --trace shows them\n"
        "  --palette NAME the windows' colours: system (the desktop's own), light,\n"
        "                 dark or contrast (white on black); kept for the next start\n"
        "  --help         print this text, and exit\n"
        "  --version      print the version, and exit\n"
        "\n"
        "Qt's own options, such as -platform NAME, are taken too.\n"
        "\n"
        "Exit status:\n"
        "  0  the program was closed\n"
        "  1  no connection was chosen\n"
        "  2  a usage error, or FILE could not be opened\n");
}

QString CommandLine::VersionText() {
    return QStringLiteral("wxlm-remote %1 (Qt %2)\n%3")
        .arg(QLatin1String(kWxlmVersion), QLatin1String(qVersion()),
             QString::fromUtf8(kWxlmNotice));
}

int CommandLine::AnswerRequest(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Arguments are decoded in the local 8-bit encoding, the same way main builds its list for
        // Parse.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const Request request = FindRequest(arguments);
    if (request == Request::kRun) {
        // -1 cannot clash with an exit status, because main acts on the result only when it is >=
        // 0.
        return -1;
    }
    const QByteArray text = (request == Request::kHelp ? HelpText() : VersionText()).toLocal8Bit();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    // A full disk or a closed pipe is no answer: say so, and fail.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "wxlm-remote: cannot write standard output: %s\n",
                     std::strerror(errno));
        return kCannotAnswer;
    }
    return kAnswered;
}

CommandLine CommandLine::Parse(const QStringList& arguments) {
    CommandLine line;
    // Starting at 1 skips the program's name. Unknown switches, a lone "-" and any non-switch
    // argument after the first are passed over.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kTrace) {
            // An empty next argument counts as no file name.
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                line.error = QStringLiteral("--trace needs a file name: --trace FILE");
                // The first error ends the parse: later arguments are not looked at, and the
                // fields set so far stay.
                return line;
            }
            line.traceFile = arguments[++i];
        } else if (argument.startsWith(kTrace + QLatin1Char('='))) {
            // "--trace=out.log" gives "out.log".
            line.traceFile = argument.mid(kTrace.size() + 1);
            if (line.traceFile.isEmpty()) {
                line.error = QStringLiteral("--trace needs a file name: --trace FILE");
                return line;
            }
        } else if (argument == kPalette || argument.startsWith(kPalette + QLatin1Char('='))) {
            const bool joined = argument != kPalette;
            // The joined form always has a value, though it may be empty; the separate form takes
            // the next argument, whatever it is.
            if (!joined && i + 1 >= arguments.size()) {
                line.error = PaletteError(QString());
                return line;
            }
            const QString value = joined ? argument.mid(kPalette.size() + 1) : arguments[++i];
            line.palette = CAppearance::FromName(value);
            if (!line.palette) {
                line.error = PaletteError(value);
                return line;
            }
        } else if (!argument.startsWith(QLatin1Char('-')) && line.file.isEmpty()) {
            // The first argument that is no switch names a file to open.
            line.file = argument;
        }
    }
    return line;
}
