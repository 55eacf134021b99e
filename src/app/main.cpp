#include <QApplication>

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/wxr70_app.h"

int main(int argc, char** argv) {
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
