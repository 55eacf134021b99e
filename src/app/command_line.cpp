#include "app/command_line.h"

namespace {

const QString kTrace = QStringLiteral("--trace");

}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
    CommandLine line;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kTrace) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                line.error = QStringLiteral("--trace needs a file name: --trace FILE");
                return line;
            }
            line.traceFile = arguments[++i];
        } else if (argument.startsWith(kTrace + QLatin1Char('='))) {
            line.traceFile = argument.mid(kTrace.size() + 1);
            if (line.traceFile.isEmpty()) {
                line.error = QStringLiteral("--trace needs a file name: --trace FILE");
                return line;
            }
        } else if (!argument.startsWith(QLatin1Char('-')) && line.file.isEmpty()) {
            // The first argument that is no switch names a file to open.
            line.file = argument;
        }
    }
    return line;
}
