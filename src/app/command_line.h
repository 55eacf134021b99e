#pragma once

#include <QString>
#include <QStringList>

// What the desktop program was started with: an optional settings file to
// open, and --trace FILE (or --trace=FILE) to append every byte that goes
// to and comes from the camera to FILE. Other switches are left to the
// framework and ignored here.
struct CommandLine {
    QString file;       // settings file to open; empty for a new document
    QString traceFile;  // empty: nothing is traced
    QString error;      // a usage error; empty when the line is good

    // arguments[0] is the program.
    static CommandLine Parse(const QStringList& arguments);
};
