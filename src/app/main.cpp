#include <QApplication>

#include "app/app_icon.h"
#include "app/wxr70_app.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setWindowIcon(AppIcon());
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    CWXR70App app(arguments);
    if (!app.InitInstance()) {
        return app.ExitCode();
    }
    return app.Run();
}
