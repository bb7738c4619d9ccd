// SPDX-License-Identifier: GPL-3.0-or-later

#include "testing/TestProcess.h"
#include "windows/DesktopRequired.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Where the program's standard output goes: a pipe the test reads, /dev/full, or nowhere (closed).
enum class Output
{
    Read,
    Full,
    Closed,
};
Q_DECLARE_METATYPE(Output)

// The real program's command line, run where no display can be opened: --help and --version
// answer on the terminal and exit 0, or 1 when the answer cannot be written; Qt's own options are
// handed to the application object, and anything else is refused with status 2; and the manual
// page lists every option that --help lists.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void qtOptionsReachTheApplication_data();
    void qtOptionsReachTheApplication();
    void startsWithQtOptions();
    void manualListsEveryOption();

private:
    struct Run
    {
        int status = -1;
        QString out;
        QString errors;
    };
    static Run run(const QStringList& arguments, Output output = Output::Read);
};

namespace {

// The environment of a program that has no display to open.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

// The program with no display to open, so that a start of the game ends in status 1 at once.
tst_CommandLine::Run tst_CommandLine::run(const QStringList& arguments, Output output)
{
    QTemporaryDir folder;
    TestProcess process;
    process.setWorkingDirectory(folder.path());
    process.setProcessEnvironment(withoutDisplay());
    if (output == Output::Full)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    if (output == Output::Closed) {
        const pid_t parent = getpid();
        process.setChildProcessModifier([parent] {
            dieWithParent(parent);
            close(STDOUT_FILENO);
        });
    }
    process.start(QStringLiteral(ZORBEL_PROGRAM), arguments);
    // Ended by QProcess's destructor should it not end by itself.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

void tst_CommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // What standard output holds, as a pattern, and what standard error says; neither when
    // empty.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<Output>("output");

    const QString usage = QStringLiteral("^Usage: \\S*zorbel2 \\[options\\]\\n(.|\\n)*--version");
    const QString version = QStringLiteral("^Zorbel 2 %1\\n$").arg(QStringLiteral(ZORBEL_VERSION));
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString() << Output::Read;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString() << Output::Read;
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << usage << QString()
                                << Output::Read;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString()
                               << Output::Read;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString() << Output::Read;
    QTest::newRow("--help --version")
        << QStringList{"--help", "--version"} << 0 << usage << QString() << Output::Read;
    QTest::newRow("unknown long option")
        << QStringList{"--fullscreen"} << 2 << QString()
        << QStringLiteral("zorbel2: Unknown option 'fullscreen'.\n"
                          "Try 'zorbel2 --help' for more information.\n")
        << Output::Read;
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QString()
                                          << QStringLiteral("zorbel2: Unknown option 'x'.\n"
                                                            "Try 'zorbel2 --help' for more "
                                                            "information.\n")
                                          << Output::Read;
    QTest::newRow("unknown option after --help")
        << QStringList{"--help", "--fullscreen"} << 2 << QString()
        << QStringLiteral("zorbel2: Unknown option 'fullscreen'.\n"
                          "Try 'zorbel2 --help' for more information.\n")
        << Output::Read;
    QTest::newRow("a file name") << QStringList{"fame.dat"} << 2 << QString()
                                 << QStringLiteral("zorbel2: Unexpected argument 'fame.dat'.\n"
                                                   "Try 'zorbel2 --help' for more "
                                                   "information.\n")
                                 << Output::Read;
    QTest::newRow("a value for --version")
        << QStringList{"--version=2"} << 2 << QString()
        << QStringLiteral("zorbel2: Unexpected value after '--version'.\n"
                          "Try 'zorbel2 --help' for more information.\n")
        << Output::Read;
    // Qt's own options are let through, also with the game's; what neither knows is named as it
    // was written, not as a bundle of one-letter options.
    QTest::newRow("--version with Qt's options")
        << QStringList{"-platform", "offscreen", "-style=Fusion", "-reverse", "--version"} << 0
        << version << QString() << Output::Read;
    QTest::newRow("a Qt option misspelt")
        << QStringList{"-platfrom", "offscreen"} << 2 << QString()
        << QStringLiteral("zorbel2: Unknown option 'platfrom'.\n"
                          "Try 'zorbel2 --help' for more information.\n")
        << Output::Read;
    QTest::newRow("a Qt option without its value")
        << QStringList{"-platform"} << 2 << QString()
        << QStringLiteral("zorbel2: Missing value after '-platform'.\n"
                          "Try 'zorbel2 --help' for more information.\n")
        << Output::Read;
    // An answer that cannot be written is an error, said on standard error.
    const QString full = QStringLiteral("zorbel2: write error: %1\n")
                             .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    const QString closed = QStringLiteral("zorbel2: write error: %1\n")
                               .arg(QString::fromLocal8Bit(std::strerror(EBADF)));
    QTest::newRow("--version to a full disk")
        << QStringList{"--version"} << 1 << QString() << full << Output::Full;
    QTest::newRow("--help to a full disk")
        << QStringList{"--help"} << 1 << QString() << full << Output::Full;
    QTest::newRow("--help to a closed output")
        << QStringList{"--help"} << 1 << QString() << closed << Output::Closed;
    QTest::newRow("--version to a closed output")
        << QStringList{"--version"} << 1 << QString() << closed << Output::Closed;
}

void tst_CommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, errors);
    QFETCH(Output, output);

    const Run result = run(arguments, output);
    QVERIFY2(result.status == status, qPrintable(QStringLiteral("status %1, said: %2%3")
                                                     .arg(result.status)
                                                     .arg(result.out, result.errors)));
    if (out.isEmpty())
        QCOMPARE(result.out, QString());
    else
        QVERIFY2(QRegularExpression(out).match(result.out).hasMatch(), qPrintable(result.out));
    QCOMPARE(result.errors, errors);
}

void tst_CommandLine::qtOptionsReachTheApplication_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-style") << QStringList{"-style", "Fusion"};
    QTest::newRow("-style=") << QStringList{"-style=Fusion"};
    QTest::newRow("-reverse") << QStringList{"-reverse"};
    QTest::newRow("--reverse") << QStringList{"--reverse"};
    QTest::newRow("-qwindowgeometry") << QStringList{"-qwindowgeometry", "640x480+10+10"};
    QTest::newRow("-qwindowtitle") << QStringList{"-qwindowtitle", "Drill"};
    // A display number no X server of the machine takes, as the end-to-end tests' servers may
    // take the first free ones while this runs.
    QTest::newRow("-display, X11's") << QStringList{"-display", ":65000"};
    QTest::newRow("-geometry, X11's") << QStringList{"-geometry", "640x480"};
}

// With no display to open, a command line of Qt's options gets as far as the application object,
// which cannot open one: the game's message and status 1, not a usage error.
void tst_CommandLine::qtOptionsReachTheApplication()
{
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QVERIFY2(result.status == 1, qPrintable(QStringLiteral("status %1, said: %2%3")
                                                .arg(result.status)
                                                .arg(result.out, result.errors)));
    QVERIFY2(result.errors.endsWith(QString::fromLatin1(DesktopRequired::Message)),
             qPrintable(result.errors));
    QCOMPARE(result.out, QString());
}

// The game started with -platform offscreen and a style sheet of Qt's -stylesheet, which Qt reads
// once the windows are made: a named pipe in the style sheet's place tells the test that the game
// has come that far, and it goes on until it is ended, as a desktop ends it.
void tst_CommandLine::startsWithQtOptions()
{
    QTemporaryDir folder;
    const QByteArray sheet = QFile::encodeName(folder.filePath(QStringLiteral("look.qss")));
    QVERIFY(mkfifo(sheet.constData(), 0600) == 0);
    TestProcess game;
    game.setWorkingDirectory(folder.path());
    game.setProcessEnvironment(withoutDisplay());
    game.start(QStringLiteral(ZORBEL_PROGRAM),
               {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                QStringLiteral("-stylesheet"), QString::fromLocal8Bit(sheet),
                QStringLiteral("-reverse")});
    QVERIFY2(game.waitForStarted(), qPrintable(game.errorString()));
    // Opening the writing end without waiting succeeds once the game has the pipe open to read.
    int writer = -1;
    const auto reading = [&] {
        writer = open(sheet.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0 || game.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(reading(), 60000);
    QVERIFY2(writer >= 0, game.readAllStandardError().constData());
    const QByteArray style = "QLabel { color: black; }\n";
    QCOMPARE(write(writer, style.constData(), std::size_t(style.size())), ssize_t(style.size()));
    close(writer);

    QVERIFY(game.state() == QProcess::Running);
    game.terminate();
    QVERIFY(game.waitForFinished(60000));
    QCOMPARE(game.exitStatus(), QProcess::CrashExit);
    const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("zorbel2:")), qPrintable(errors));
}

// Works in one direction: an option in the help but not in the manual fails, while one found in
// the manual alone goes unnoticed.
void tst_CommandLine::manualListsEveryOption()
{
    const Run help = run({QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    QStringList options;
    // The lookbehind wants a space or comma before the dash, so "-h, --help-all" yields -h and
    // --help-all, but not the -all inside the second.
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("(?<=[ ,])--?[a-z][a-z-]*")).globalMatch(help.out))
        options << match.captured();
    // Without this check an empty list, say after a change in the help's format, would pass the
    // loop below without testing anything.
    QVERIFY2(options.contains(QStringLiteral("--version")), qPrintable(help.out));

    QFile manual(QStringLiteral(ZORBEL_MANUAL));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.errorString()));
    // In the page's source a minus sign is written \-, and each option is set in bold: on a line
    // of .B or .BR, whole.
    const QString page = QString::fromUtf8(manual.readAll());
    for (const QString& option : options) {
        QString written = option;
        // --help becomes \-\-help here, and is then escaped again for use in the pattern.
        written.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        // The lookarounds keep one option from being found inside another: \-\-help is not
        // accepted within \-\-help\-all, because a backslash follows it, nor \-h within \-\-help.
        // MultilineOption lets ^ match at the start of each line of the page.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\.BR? .*(?<![\\w\\\\-])%1(?![\\w\\\\-])")
                                        .arg(QRegularExpression::escape(written)),
                                    QRegularExpression::MultilineOption)
                     .match(page)
                     .hasMatch(),
                 qPrintable(QStringLiteral("the manual page does not list %1").arg(option)));
    }
}

// The test itself needs no display either, only the event support of QCoreApplication.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
