#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "framework/appearance.h"

// What the desktop program was started with: an optional settings file to
// open, --trace FILE (or --trace=FILE) to append every byte that goes to
// and comes from the camera to FILE, and --palette NAME (or
// --palette=NAME) to choose the windows' colours. Other switches are left
// to the framework and ignored here.
struct CommandLine {
    QString file;       // settings file to open; empty for a new document
    QString traceFile;  // empty: nothing is traced
    // None: the one chosen last time.
    std::optional<CAppearance::Palette> palette;
    QString error;  // a usage error; empty when the line is good

    // arguments[0] is the program.
    static CommandLine Parse(const QStringList& arguments);

    // --help and --version, which are answered instead of running the
    // program; the first of them on the line counts.
    enum class Request { kRun, kHelp, kVersion };
    static Request FindRequest(const QStringList& arguments);
    static QString HelpText();
    static QString VersionText();  // with the Qt the program runs on

    // Prints the answer to --help or --version and returns the exit status,
    // or -1 to run the program. Called before the application object is
    // made, so neither needs a display: they work over ssh, in a package
    // build and for the manual page's generator.
    static int AnswerRequest(int argc, char** argv);
};
