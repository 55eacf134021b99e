#include <QApplication>

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/wxr70_app.h"
#include "platform/process_start.h"

int main(int argc, char** argv) {
    // Before anything opens a file: the serial port must never become
    // standard output or standard error, and a reader of the program's
    // output that goes away must not kill it in the middle of a write to
    // the camera.
    platform::IgnoreBrokenPipes();
    platform::OpenStandardDescriptors();
    // Before QApplication, which needs a display.
    if (const int status = CommandLine::AnswerRequest(argc, argv); status >= 0) {
        return status;
    }
    QApplication qapp(argc, argv);
    QApplication::setWindowIcon(AppIcon());
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // The application owns the camera session: the connection closes with
    // it, here, while a board library's own state still exists.
    CWXR70App app(arguments);
    return app.InitInstance() ? app.Run() : app.ExitCode();
}
