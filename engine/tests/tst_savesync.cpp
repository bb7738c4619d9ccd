// SPDX-License-Identifier: GPL-3.0-or-later

#include "testing/FileLines.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The order in which a save writes, syncs and puts its file in place, as a saver's calls show it
// with the call trace loaded into it: a crash of the system after the save reported success must
// find the new bytes on the disk, never an empty or half-written file.
class tst_SaveSync : public QObject
{
    Q_OBJECT

private slots:
    void syncedBeforeItTakesThePlace_data();
    void syncedBeforeItTakesThePlace();
};

namespace {

// One call of the trace: its name and the paths it was made on.
struct Call
{
    QString name;
    QString path;
    QString to;
};

QList<Call> callsOf(const QByteArray& trace)
{
    QList<Call> calls;
    for (const QByteArray& line : trace.split('\n')) {
        const QStringList fields = QString::fromLocal8Bit(line).split(u'\t');
        if (fields.size() >= 2)
            calls.append({fields[0], fields[1], fields.value(2)});
    }
    return calls;
}

// The index of the last call of that name on path, -1 where there is none.
qsizetype lastCall(const QList<Call>& calls, const QString& name, const QString& path)
{
    for (qsizetype at = calls.size() - 1; at >= 0; --at)
        if (calls[at].name == name && calls[at].path == path)
            return at;
    return -1;
}

QString shown(const QList<Call>& calls)
{
    QStringList lines;
    for (const Call& call : calls)
        lines << call.name + u' ' + QFileInfo(call.path).fileName() +
                     (call.to.isEmpty() ? QString() : u' ' + QFileInfo(call.to).fileName());
    return lines.join(QStringLiteral("; "));
}

} // namespace

void tst_SaveSync::syncedBeforeItTakesThePlace_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("a new file") << false << false;
    QTest::newRow("the old file replaced") << true << false;
    QTest::newRow("in place, in a folder where no file can be made") << true << true;
}

// The temporary file is synced after its last write and before it takes the file's place; a file
// rewritten in place is synced before the save reports success.
void tst_SaveSync::syncedBeforeItTakesThePlace()
{
    QFETCH(bool, oldFile);
    QFETCH(bool, inPlace);

    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/data");
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/fame.dat");
    const QString trace = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/trace");
    if (oldFile)
        QVERIFY(writeBytes(path, "\"None\",\"None\",\"None\"\r\n"));
    std::optional<TakenPermissions> readOnly;
    if (inPlace) {
        readOnly.emplace(folder, QFile::WriteOwner);
        QVERIFY(readOnly->taken());
        if (!readOnly->holds())
            QSKIP("This user may write into read-only folders");
    }

    QProcess saver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CALLTRACE));
    environment.insert(QStringLiteral("ZORBEL_CALLTRACE"), trace);
    environment.insert(QStringLiteral("ZORBEL_CALLTRACE_FOLDER"), folder);
    // The sanitizers' runtime wants to be loaded first; the trace comes before it.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + QStringLiteral(":verify_asan_link_order=0"));
    saver.setProcessEnvironment(environment);
    saver.start(QStringLiteral(SAVE_ONCE), {QStringLiteral("--as-any-user"), path});
    QVERIFY2(saver.waitForFinished(60000), qPrintable(saver.errorString()));
    readOnly.reset();
    QVERIFY2(saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == 0,
             saver.readAllStandardError().constData());
    QCOMPARE(linesOf(readBytes(path)), linesOf(fameFileOfEvery("\"Ann\",\"Addition\",\"800\"")));

    const QList<Call> calls = callsOf(readBytes(trace));
    const qsizetype returned = lastCall(calls, QStringLiteral("returned"), QStringLiteral("true"));
    QVERIFY2(returned >= 0, qPrintable(shown(calls)));
    if (inPlace) {
        // The file itself is locked before it is written, as no lock file can be made.
        const qsizetype locked = lastCall(calls, QStringLiteral("flock"), path);
        const qsizetype written = lastCall(calls, QStringLiteral("write"), path);
        const qsizetype synced = lastCall(calls, QStringLiteral("fsync"), path);
        QVERIFY2(locked >= 0 && locked < written && written < synced && synced < returned,
                 qPrintable(shown(calls)));
        QVERIFY2(lastCall(calls, QStringLiteral("rename"), path) < 0, qPrintable(shown(calls)));
        return;
    }
    qsizetype renamed = -1;
    for (qsizetype at = 0; at < calls.size(); ++at)
        if (calls[at].name == QStringLiteral("rename") && calls[at].to == path)
            renamed = at;
    QVERIFY2(renamed >= 0, qPrintable(shown(calls)));
    const QString temporary = calls[renamed].path;
    QVERIFY2(QRegularExpression(QStringLiteral("^\\.fame\\.dat\\.zorbel2-save-[A-Za-z0-9]{6}$"))
                 .match(QFileInfo(temporary).fileName())
                 .hasMatch(),
             qPrintable(temporary));
    const qsizetype written = lastCall(calls, QStringLiteral("write"), temporary);
    const qsizetype synced = lastCall(calls, QStringLiteral("fsync"), temporary);
    QVERIFY2(written >= 0 && written < synced && synced < renamed && renamed < returned,
             qPrintable(shown(calls)));
    // Nothing is written to the file after it took the place of the old one.
    QVERIFY2(lastCall(calls, QStringLiteral("write"), path) < 0, qPrintable(shown(calls)));

    // The lock file stands, with its text, before the new file is written, and goes only once the
    // folder that names the new file was synced.
    const QString lockFile = folder + QStringLiteral("/.fame.dat.zorbel2-lock");
    qsizetype made = -1;
    for (qsizetype at = 0; at < calls.size(); ++at)
        if (calls[at].name == QStringLiteral("link") && calls[at].to == lockFile)
            made = at;
    const qsizetype folderSynced = lastCall(calls, QStringLiteral("fsync"), folder);
    const qsizetype let = lastCall(calls, QStringLiteral("unlink"), lockFile);
    QVERIFY2(made >= 0 && made < written && renamed < folderSynced && folderSynced < let &&
                 let < returned,
             qPrintable(shown(calls)));
    // The old file is locked too, against games that may make no file in the folder.
    if (oldFile) {
        const qsizetype locked = lastCall(calls, QStringLiteral("flock"), path);
        QVERIFY2(made < locked && locked < renamed, qPrintable(shown(calls)));
    }
}

QTEST_GUILESS_MAIN(tst_SaveSync)
#include "tst_savesync.moc"
