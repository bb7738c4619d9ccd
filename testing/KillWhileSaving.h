// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestFiles.h"
#include "TestProcess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <functional>

// Starts `saver` with `path` (and `arguments` after it) again and again, lets it finish one to
// three saves, then kills it at a random moment within the saves that follow, no later than
// latestKill after the last save it finished; after each kill `check` gets the kill's number and
// the file's bytes. A saver prints a line after each save it finished. The random seed is
// printed, so a failure can be played again.
inline void killWhileSaving(const QString& saver, const QString& path, int kills,
                            const std::function<void(int, const QByteArray&)>& check,
                            const QStringList& arguments = {},
                            std::chrono::microseconds latestKill = std::chrono::milliseconds(2))
{
    // A small file's save takes well under a millisecond, so a kill within two milliseconds of a
    // finished save lands somewhere in one of the saves that follow it.
    const int latestKillMicroseconds = int(latestKill.count());
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("Random seed %u", seed);
    QRandomGenerator random(seed);

    for (int kill = 1; kill <= kills; ++kill) {
        TestProcess process;
        process.start(saver, QStringList{path} + arguments);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        const int saves = 1 + random.bounded(3);
        for (qsizetype saved = 0; saved < saves && process.state() == QProcess::Running;) {
            process.waitForReadyRead(10000);
            saved += process.readAll().count('\n');
        }
        QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
        QElapsedTimer moment;
        moment.start();
        const qint64 delay = random.bounded(latestKillMicroseconds) * qint64(1000);
        while (moment.nsecsElapsed() < delay) {
        }
        process.kill();
        QVERIFY(process.waitForFinished(10000));
        check(kill, readBytes(path));
        if (QTest::currentTestFailed())
            return;
    }
}
