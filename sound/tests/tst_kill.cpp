// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetTurns.h"
#include "sound/SoundSetFile.h"
#include "testing/KillWhileSaving.h"
#include "testing/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

// A process that saves the sound settings without pause is killed at random moments, over and
// over.
class tst_SoundKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingTheSoundSettings();
};

// Every time the file must hold every line of either what was there or what was being saved.
void tst_SoundKill::killedWhileSavingTheSoundSettings()
{
    constexpr int Kills = 300;
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    const QByteArray longer = SoundSetFile::format(longSoundSettings());
    const QByteArray shorter = SoundSetFile::format(shortSoundSettings());
    QVERIFY(writeBytes(path, longer));

    int longerFound = 0;
    killWhileSaving(
        QStringLiteral(SOUNDSET_SAVER), path, Kills, [&](int kill, const QByteArray& bytes) {
            QVERIFY2(
                bytes == longer || bytes == shorter,
                qPrintable(QStringLiteral("Kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
            longerFound += bytes == longer;
        });
    qInfo("%d kills: the long settings found %d times, the short ones %d times", Kills, longerFound,
          Kills - longerFound);
    QVERIFY2(longerFound > 0 && longerFound < Kills,
             qPrintable(QStringLiteral("the long settings found %1 times of %2: a kill should land "
                                       "in each of the two saves at times")
                            .arg(longerFound)
                            .arg(Kills)));
}

QTEST_GUILESS_MAIN(tst_SoundKill)
#include "tst_kill.moc"
