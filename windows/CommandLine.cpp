// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "Application.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The status of a command line that cannot be used, as for other programs' usage errors.
constexpr int UsageError = 2;
// The status of an answer that could not be written.
constexpr int WriteError = 1;

// The options every Qt program takes, which QGuiApplication and QApplication read and take off
// the command line (those of X11 where the platform is xcb), with whether each takes a value: the
// game hands them to its application object, and --help leaves them to Qt's documentation.
struct QtOption
{
    const char* name;
    bool value;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"testability", false},  {"style", true},
    {"stylesheet", true},    {"widgetcount", false},
    {"display", true},       {"geometry", true},
    {"title", true},         {"icon", true},
    {"name", true},          {"visual", true},
    {"nograb", false},       {"dograb", false},
};

QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

int refuse(const QString& why)
{
    const QString program = programName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(why), qPrintable(program));
    return UsageError;
}

// Prints an answer on standard output: status 0 once it is written whole, else the reason on
// standard error, as for other programs whose output goes to a full disk or a closed output.
int answerWith(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stdout) == 0;
    if (written)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: write error%s%s\n", qPrintable(programName()), error ? ": " : "",
                 error ? std::strerror(error) : "");
    return WriteError;
}

// A standard output or error that whoever started the program closed is given /dev/null, open
// for reading only: no file the program opens takes its number and gets what is meant for it,
// and writing there fails as it would have.
void keepClosedOutputsClosed()
{
    for (const int output : {STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(output, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int stand = open("/dev/null", O_RDONLY);
        if (stand >= 0 && stand != output) {
            dup2(stand, output);
            close(stand);
        }
    }
}

} // namespace

std::optional<int> CommandLine::answer(int argc, char* argv[])
{
    keepClosedOutputsClosed();
    // With no argument the game starts at once, without a second application object on the way.
    if (argc < 2)
        return std::nullopt;
    // An application of the core alone, which needs no display, for the parser's texts. It reads
    // a copy of the arguments, since it may take its own off the list, and the game's application
    // object must see them all.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    QCoreApplication core(count, arguments.data());
    QCoreApplication::setApplicationName(QString::fromLatin1(Application::Title));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORBEL_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop game for drilling arithmetic facts against the clock."));
    // Qt's options are words after one dash, as -platform, which are no bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    for (const QtOption& qt : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.value)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return answerWith(parser.helpText());
    if (parser.isSet(QStringLiteral("version")))
        return answerWith(QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    return std::nullopt;
}
