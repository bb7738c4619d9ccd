// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "Application.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// The status of a command line that cannot be used, as for other programs' usage errors.
constexpr int UsageError = 2;

int refuse(const QString& why)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(why), qPrintable(program));
    return UsageError;
}

} // namespace

std::optional<int> CommandLine::answer(int argc, char* argv[])
{
    // With no argument the game starts at once, without a second application object on the way.
    if (argc < 2)
        return std::nullopt;
    // An application of the core alone, which needs no display, for the parser's texts.
    int count = argc;
    QCoreApplication core(count, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(Application::Title));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORBEL_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop game for drilling arithmetic facts against the clock."));
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    return std::nullopt;
}
