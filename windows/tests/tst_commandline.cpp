// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program's command line, run where no display can be opened: --help and --version
// answer on the terminal and exit 0, anything else is refused with status 2, and the manual page
// lists every option that --help lists.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs answers() once for each row that answers_data() adds, pairing the two by name.
    void answers_data();
    void answers();
    void manualListsEveryOption();

private:
    // The defaults mark a run that did not end normally: -1 is neither 0 nor 2, the statuses the
    // tests expect, so such a run fails at the status check.
    struct Run
    {
        int status = -1;
        QString out;
        QString errors;
    };
    static Run run(const QStringList& arguments);
};

// The program with no display to open, so that a start of the game ends in status 1 at once.
tst_CommandLine::Run tst_CommandLine::run(const QStringList& arguments)
{
    // Declared before the process and so destroyed after it: the folder is removed only once the
    // process that works in it is gone.
    QTemporaryDir folder;
    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, since a value such as offscreen would let the program start
    // without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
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

    // The \S* admits a path before the program's name. A dot does not match a line break by
    // default, hence (.|\n)* to reach --version on a later line.
    const QString usage = QStringLiteral("^Usage: \\S*zorbel2 \\[options\\]\\n(.|\\n)*--version");
    const QString version = QStringLiteral("^Zorbel 2 %1\\n$").arg(QStringLiteral(ZORBEL_VERSION));
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
    // With both options given, help wins and the version line is not expected.
    QTest::newRow("--help --version")
        << QStringList{"--help", "--version"} << 0 << usage << QString();
    QTest::newRow("unknown long option")
        << QStringList{"--fullscreen"} << 2 << QString()
        << QStringLiteral("zorbel2: Unknown option 'fullscreen'.\n"
                          "Try 'zorbel2 --help' for more information.\n");
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QString()
                                          << QStringLiteral("zorbel2: Unknown option 'x'.\n"
                                                            "Try 'zorbel2 --help' for more "
                                                            "information.\n");
    // A bad option is refused even after a valid --help, so the whole command line has to be
    // checked before anything is printed.
    QTest::newRow("unknown option after --help")
        << QStringList{"--help", "--fullscreen"} << 2 << QString()
        << QStringLiteral("zorbel2: Unknown option 'fullscreen'.\n"
                          "Try 'zorbel2 --help' for more information.\n");
    QTest::newRow("a file name") << QStringList{"fame.dat"} << 2 << QString()
                                 << QStringLiteral("zorbel2: Unexpected argument 'fame.dat'.\n"
                                                   "Try 'zorbel2 --help' for more "
                                                   "information.\n");
    QTest::newRow("a value for --version")
        << QStringList{"--version=2"} << 2 << QString()
        << QStringLiteral("zorbel2: Unexpected value after '--version'.\n"
                          "Try 'zorbel2 --help' for more information.\n");
}

void tst_CommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, errors);

    const Run result = run(arguments);
    // The failure message carries both outputs. They go into one arg() call, which replaces %2 and
    // %3 in a single pass, so a percent sign printed by the program is not taken for a
    // placeholder.
    QVERIFY2(result.status == status, qPrintable(QStringLiteral("status %1, said: %2%3")
                                                     .arg(result.status)
                                                     .arg(result.out, result.errors)));
    // An empty pattern would match any output, so an empty column has to be compared as text to
    // demand silence.
    if (out.isEmpty())
        QCOMPARE(result.out, QString());
    else
        QVERIFY2(QRegularExpression(out).match(result.out).hasMatch(), qPrintable(result.out));
    QCOMPARE(result.errors, errors);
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
