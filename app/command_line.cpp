#include "command_line.h"

#include "platform/application.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace {

constexpr char usage[] = "Usage: scatter [OPTION]...\n"
                         "Scatter rectangles, place numbered points and join them, in one window.\n"
                         "\n"
                         "  -h, --help     show this help and exit\n"
                         "  -v, --version  print the version and exit\n"
                         "\n"
                         "Qt's own options, such as -platform NAME and -display DISPLAY, are\n"
                         "passed on to Qt. The manual page, scatter(1), says more.\n";

// The options Qt's application takes from the command line itself: they are known here only so
// that they are not refused, and go on to Qt untouched.
constexpr const char* qtOptionsWithValue[] = {"platform",
                                              "platformpluginpath",
                                              "platformtheme",
                                              "plugin",
                                              "qwindowgeometry",
                                              "geometry",
                                              "qwindowtitle",
                                              "title",
                                              "qwindowicon",
                                              "icon",
                                              "session",
                                              "display",
                                              "name",
                                              "visual",
                                              "style",
                                              "stylesheet",
                                              "qmljsdebugger"};
constexpr const char* qtFlags[] = {"reverse", "sync",        "nograb",
                                   "dograb",  "widgetcount", "testability"};

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are single words after one dash (-platform), as X programs have them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version(QStringList{"v", "version"});
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : qtOptionsWithValue)
        parser.addOption(QCommandLineOption(name, QString(), "value"));
    for (const char* name : qtFlags)
        parser.addOption(QCommandLineOption(name));

    QString error;
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QString("unexpected argument '%1'.").arg(parser.positionalArguments().first());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "scatter: %s\nTry 'scatter --help' for more information.\n",
                     error.toLocal8Bit().constData());
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", vcl::programIdentity.name, vcl::programIdentity.version);
        return 0;
    }
    return std::nullopt;
}
