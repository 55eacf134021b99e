#include <QApplication>

#include "app/app_icon.h"
#include "app/win_camera.h"
#include "app/wxr70_app.h"
#include "platform/process_start.h"

int main(int argc, char** argv) {
    // Before anything opens a file: the serial port must never become
    // standard output or standard error, and a reader of the program's
    // output that goes away must not kill it in the middle of a write to
    // the camera.
    platform::IgnoreBrokenPipes();
    platform::OpenStandardDescriptors();
    QApplication qapp(argc, argv);
    QApplication::setWindowIcon(AppIcon());
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    int exitCode = 0;
    {
        CWXR70App app(arguments);
        exitCode = app.InitInstance() ? app.Run() : app.ExitCode();
    }
    // Let go of the port now, while a board library's own state still
    // exists: theCamera is destroyed only among the program's last static
    // objects, after the libraries' statics have gone.
    theCamera.Close();
    return exitCode;
}
