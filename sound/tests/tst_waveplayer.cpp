// SPDX-License-Identifier: GPL-3.0-or-later

#include "DiskAudio.h"
#include "sound/SoundSetFile.h"
#include "sound/WavePlayer.h"
#include "testing/TakenPermissions.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

// The wave player against SDL's disk audio driver, which writes what the device plays to a file
// of the test's own, in the format the device plays (DiskAudio.h).
class tst_WavePlayer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void playsTheSamples_data();
    void playsTheSamples();
    void aNewSoundCutsTheOneStillPlaying();
    void refusesWhatItCannotPlay_data();
    void refusesWhatItCannotPlay();
    void noOutputDevice_data();
    void noOutputDevice();
    void aRateOfAFewHertzDoesNotHoldTheGame();
    void aWaveIsDecodedOnceWhileItsFileStaysAsItWas_data();
    void aWaveIsDecodedOnceWhileItsFileStaysAsItWas();
    void thePlayerKeepsTheLastFiveWavesPlayed_data();
    void thePlayerKeepsTheLastFiveWavesPlayed();
    void aKeptWaveWhoseFileWentNoLongerPlays_data();
    void aKeptWaveWhoseFileWentNoLongerPlays();
    void aLongWavePlaysItsBeginningOnly();
    void aHugeWaveNeitherHoldsTheGameNorFillsTheMemory();
    void aPathThatTurnsIntoANamedPipeIsRefusedAtOnce();
    void aPathReadInWindows1252FindsItsWave_data();
    void aPathReadInWindows1252FindsItsWave();

private:
    QString output() const { return m_folder->filePath(QStringLiteral("device.raw")); }
    QByteArray played() const;
    QString write(const QString& name, const QByteArray& bytes) const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {

QString gameWave(const char* name)
{
    return QStringLiteral(GAME_SOUNDS "/") + QLatin1String(name);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A PCM wave file: its format chunk, then a data chunk that declares dataLength bytes and holds
// the samples given.
QByteArray makeWave(quint16 channels, quint32 rate, quint16 bits, const QByteArray& samples,
                    quint32 dataLength)
{
    const quint16 block = channels * bits / 8;
    const QByteArray format = "fmt " + le32(16) + le16(1) + le16(channels) + le32(rate) +
                              le32(rate * block) + le16(block) + le16(bits);
    const QByteArray data = "data" + le32(dataLength) + samples;
    return "RIFF" + le32(4 + format.size() + data.size()) + "WAVE" + format + data;
}

QByteArray makeWave(quint16 channels, quint32 rate, quint16 bits, const QByteArray& samples)
{
    return makeWave(channels, rate, bits, samples, samples.size());
}

// A rising and falling 8-bit stereo ramp, nothing like silence or the game's own waves.
QByteArray rampSamples()
{
    QByteArray samples;
    for (int i = 0; i < 4000; ++i)
        samples += char(i % 200 + 20);
    return samples;
}

// A falling ramp, unlike Ramp() at every byte.
QByteArray Fall()
{
    QByteArray samples;
    for (int i = 0; i < 4000; ++i)
        samples += char(219 - i % 200);
    return samples;
}

// The resident memory of this process, in kB.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

void tst_WavePlayer::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    DiskAudio::writeTo(QFile::encodeName(output()));
}

QByteArray tst_WavePlayer::played() const
{
    return readAll(output());
}

QString tst_WavePlayer::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void tst_WavePlayer::playsTheSamples_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a wave of the game's") << QStringList{gameWave("correct.wav")};
    QTest::newRow("a path relative to the current folder") << QStringList{"copy.wav"};
    QTest::newRow("another format after it") << QStringList{gameWave("incorrect.wav"), "ramp.wav"};
}

void tst_WavePlayer::playsTheSamples()
{
    QFETCH(QStringList, files);
    QVERIFY(QFile::copy(gameWave("correct.wav"), m_folder->filePath("copy.wav")));
    QVERIFY(!write("ramp.wav", makeWave(2, 44100, 8, rampSamples())).isEmpty());
    QVERIFY(QDir::setCurrent(m_folder->path()));

    WavePlayer player;
    for (const QString& file : files) {
        QVERIFY(player.play(file));
        const QByteArray expected = DiskAudio::playedAlone(readAll(file));
        QVERIFY2(
            expected.size() > 1000,
            qPrintable(QStringLiteral("%1 plays only %2 bytes").arg(file).arg(expected.size())));
        QTRY_VERIFY_WITH_TIMEOUT(played().contains(expected), 10000);
    }
}

// Two waves of a rate that the device plays as it is, so that what it plays of each is that wave's
// own samples whatever came before: a device that resamples mixes the last samples of the sound
// it cut into the first samples of the next.
void tst_WavePlayer::aNewSoundCutsTheOneStillPlaying()
{
    // The first sound many device buffers long, the second unlike it at every byte.
    const QByteArray firstSamples = rampSamples().repeated(30);
    const QByteArray secondSamples = Fall();
    const QString firstWave =
        write(QStringLiteral("first.wav"), makeWave(2, 44100, 8, firstSamples));
    const QString secondWave =
        write(QStringLiteral("second.wav"), makeWave(2, 44100, 8, secondSamples));
    WavePlayer player;
    QVERIFY(player.play(firstWave));
    QVERIFY(player.play(secondWave));
    const SDL_AudioSpec format = DiskAudio::waveFormat(readAll(secondWave));
    QCOMPARE(DiskAudio::deviceFormat(format).freq, format.freq);
    const QByteArray first = DiskAudio::asPlayed(firstSamples, format);
    const QByteArray second = DiskAudio::asPlayed(secondSamples, format);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(played().contains(second), 10000);
    // Had the first sound played on, the second would only follow it whole.
    QVERIFY(!played().contains(first));
}

void tst_WavePlayer::refusesWhatItCannotPlay_data()
{
    const QByteArray wave = readAll(gameWave("correct.wav"));
    const QByteArray ramp = rampSamples();
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("an empty path") << "" << QByteArray();
    QTest::newRow("a missing file") << "missing.wav" << QByteArray();
    QTest::newRow("a folder") << "." << QByteArray();
    QTest::newRow("an empty file") << "empty.wav" << QByteArray("");
    QTest::newRow("a text file") << "notes.wav" << QByteArray("Correct Problems:\r\nchime\r\n");
    QTest::newRow("cut in its header") << "cut.wav" << wave.first(30);
    QTest::newRow("cut in its samples") << "cut.wav" << wave.first(wave.size() / 2);
    QTest::newRow("declaring more samples than it holds")
        << "cut.wav" << makeWave(2, 44100, 8, ramp, ramp.size() + 100);
    QTest::newRow("no channels") << "odd.wav" << makeWave(0, 44100, 8, ramp);
    QTest::newRow("no read permission") << "locked.wav" << wave;
    QTest::newRow("a named pipe") << "pipe.wav" << QByteArray();
    QTest::newRow("an endless device") << "/dev/zero" << QByteArray();
}

void tst_WavePlayer::refusesWhatItCannotPlay()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contents);
    QVERIFY(QDir::setCurrent(m_folder->path()));
    if (!contents.isNull())
        QVERIFY(!write(path, contents).isEmpty());
    if (path == QStringLiteral("pipe.wav"))
        QVERIFY(mkfifo("pipe.wav", 0600) == 0);
    std::optional<TakenPermissions> unreadable;
    if (path == QStringLiteral("locked.wav")) {
        unreadable.emplace(path, QFile::ReadOwner);
        QVERIFY(unreadable->taken());
        if (!unreadable->holds())
            QSKIP("This user reads files without read permission");
    }

    WavePlayer player;
    QVERIFY(!player.play(path));
    unreadable.reset();
    QVERIFY(!QFile::exists(output()));
}

void tst_WavePlayer::noOutputDevice_data()
{
    QTest::addColumn<QByteArray>("driver");
    QTest::addColumn<QString>("deviceFile");
    QTest::newRow("no such driver") << QByteArray("no-such-driver") << QString();
    QTest::newRow("a device that cannot open") << QByteArray("disk") << "missing/device.raw";
}

void tst_WavePlayer::noOutputDevice()
{
    QFETCH(QByteArray, driver);
    QFETCH(QString, deviceFile);
    qputenv("SDL_AUDIODRIVER", driver);
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_folder->filePath(deviceFile)));

    WavePlayer player;
    QVERIFY(!player.play(gameWave("correct.wav")));
    QVERIFY(!player.play(gameWave("correct.wav")));
}

// SDL's dummy driver waits a device buffer's length between buffers, and closing the device waits
// for that too: with buffers of a fixed 1024 frames, a file declaring 20 Hz held the game for 51
// seconds at its next sound of another format, and for as long again when the player went.
void tst_WavePlayer::aRateOfAFewHertzDoesNotHoldTheGame()
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    const QString slow = write(QStringLiteral("slow.wav"), makeWave(1, 20, 8, rampSamples()));
    QElapsedTimer held;
    held.start();
    {
        WavePlayer player;
        QVERIFY(player.play(slow));
        QVERIFY(player.play(gameWave("correct.wav")));
        QVERIFY(player.play(slow));
    }
    QVERIFY2(held.elapsed() < 5000, qPrintable(QString::number(held.elapsed())));
}

void tst_WavePlayer::aWaveIsDecodedOnceWhileItsFileStaysAsItWas_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("decodedAgain");
    QTest::newRow("left as it was") << "none" << false;
    QTest::newRow("only read again by others") << "read" << false;
    QTest::newRow("rewritten in place with other samples") << "rewrite" << true;
    QTest::newRow("rewritten in place, its modification time put back")
        << "rewrite, touch -r" << true;
    QTest::newRow("replaced by another file") << "replace" << true;
    QTest::newRow("grown at its end") << "append" << true;
}

// The samples of a file are kept while the file stays as it was, and read afresh once it changed:
// then the new samples play, not the kept ones.
void tst_WavePlayer::aWaveIsDecodedOnceWhileItsFileStaysAsItWas()
{
    QFETCH(QString, change);
    QFETCH(bool, decodedAgain);
    const QByteArray rising = makeWave(2, 44100, 8, rampSamples());
    const QByteArray falling = makeWave(2, 44100, 8, Fall());
    const QString path = write(QStringLiteral("chime.wav"), rising);
    QVERIFY(!path.isEmpty());

    WavePlayer player;
    QVERIFY(player.play(path));
    const QByteArray risingPlayed = DiskAudio::playedAlone(rising);
    QVERIFY(!risingPlayed.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(played().contains(risingPlayed), 10000);
    QCOMPARE(player.decodes(), 1);

    QByteArray now = rising;
    if (change == QStringLiteral("read")) {
        QCOMPARE(readAll(path), rising);
    } else if (change == QStringLiteral("rewrite")) {
        // The same size; its time of change set apart, since a clock's step can be coarse.
        const QDateTime before = QFileInfo(path).lastModified();
        QVERIFY(!write(QStringLiteral("chime.wav"), falling).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(before.addSecs(5), QFileDevice::FileModificationTime));
        now = falling;
    } else if (change == QStringLiteral("rewrite, touch -r")) {
        // Only the time of change tells this file from the one played, and the system sets that
        // to its clock, which can be coarse: the file is rewritten until that time has moved on.
        struct stat played;
        QCOMPARE(stat(QFile::encodeName(path).constData(), &played), 0);
        const timespec times[2] = {{0, UTIME_OMIT}, played.st_mtim};
        struct stat rewritten;
        QDeadlineTimer deadline(30000);
        do {
            QVERIFY(!write(QStringLiteral("chime.wav"), falling).isEmpty());
            QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            QCOMPARE(stat(QFile::encodeName(path).constData(), &rewritten), 0);
        } while (rewritten.st_ctim.tv_sec == played.st_ctim.tv_sec &&
                 rewritten.st_ctim.tv_nsec == played.st_ctim.tv_nsec && !deadline.hasExpired());
        QVERIFY2(rewritten.st_ctim.tv_sec != played.st_ctim.tv_sec ||
                     rewritten.st_ctim.tv_nsec != played.st_ctim.tv_nsec,
                 "the file's time of change stayed as it was");
        QCOMPARE(rewritten.st_ino, played.st_ino);
        QCOMPARE(rewritten.st_size, played.st_size);
        QCOMPARE(rewritten.st_mtim.tv_sec, played.st_mtim.tv_sec);
        QCOMPARE(rewritten.st_mtim.tv_nsec, played.st_mtim.tv_nsec);
        now = falling;
    } else if (change == QStringLiteral("replace")) {
        const QString other = write(QStringLiteral("other.wav"), falling);
        QVERIFY(std::rename(QFile::encodeName(other), QFile::encodeName(path)) == 0);
        now = falling;
    } else if (change == QStringLiteral("append")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("LIST", 4) == 4);
    }

    QVERIFY(player.play(path));
    QVERIFY(player.play(path));
    QCOMPARE(player.decodes(), decodedAgain ? 2 : 1);
    if (now != rising) {
        // What the device played after the kept samples: the new ones.
        const QByteArray nowPlayed = DiskAudio::playedAlone(now);
        QVERIFY(!nowPlayed.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(played().contains(nowPlayed), 10000);
    }
}

void tst_WavePlayer::thePlayerKeepsTheLastFiveWavesPlayed_data()
{
    QTest::addColumn<QList<int>>("plays");
    QTest::addColumn<int>("decodes");
    // Five, the number the player's header gives, written out so that a changed bound shows here.
    QTest::newRow("five, then the first again") << QList<int>{1, 2, 3, 4, 5, 1} << 5;
    QTest::newRow("six, then the first again") << QList<int>{1, 2, 3, 4, 5, 6, 1} << 7;
    QTest::newRow("the first played again is among the last five")
        << QList<int>{1, 2, 3, 4, 5, 1, 6, 1} << 6;
    QTest::newRow("then the one played longest ago goes")
        << QList<int>{1, 2, 3, 4, 5, 1, 6, 2} << 7;
}

// Each path names a wave of its own; the samples of the last five played are kept, and a path
// played longer ago than that is read again.
void tst_WavePlayer::thePlayerKeepsTheLastFiveWavesPlayed()
{
    QFETCH(QList<int>, plays);
    QFETCH(int, decodes);
    qputenv("SDL_AUDIODRIVER", "dummy");
    QByteArray samples = rampSamples();
    for (int wave = 1; wave <= 6; ++wave) {
        samples[0] = char(wave);
        QVERIFY(
            !write(QStringLiteral("%1.wav").arg(wave), makeWave(2, 44100, 8, samples)).isEmpty());
    }
    WavePlayer player;
    for (int wave : plays)
        QVERIFY(player.play(m_folder->filePath(QStringLiteral("%1.wav").arg(wave))));
    QCOMPARE(player.decodes(), decodes);
}

void tst_WavePlayer::aKeptWaveWhoseFileWentNoLongerPlays_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("removed") << "remove";
    QTest::newRow("made unreadable") << "lock";
    QTest::newRow("replaced by a named pipe") << "pipe";
    QTest::newRow("replaced by a folder") << "folder";
}

// Whatever the player keeps, a path that cannot be played any more still gives "Error!".
void tst_WavePlayer::aKeptWaveWhoseFileWentNoLongerPlays()
{
    QFETCH(QString, change);
    const QString path = write(QStringLiteral("chime.wav"), readAll(gameWave("correct.wav")));
    QVERIFY(!path.isEmpty());
    WavePlayer player;
    QVERIFY(player.play(path));

    std::optional<TakenPermissions> unreadable;
    if (change == QStringLiteral("lock")) {
        unreadable.emplace(path, QFile::ReadOwner);
        QVERIFY(unreadable->taken());
        if (!unreadable->holds())
            QSKIP("This user reads files without read permission");
    } else {
        QVERIFY(QFile::remove(path));
        if (change == QStringLiteral("pipe"))
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (change == QStringLiteral("folder"))
            QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("chime.wav")));
    }
    QVERIFY(!player.play(path));
    QVERIFY(!player.play(path));
}

// With a bound of 4000 bytes of samples, a wave of 8000 plays its first 4000 and then silence.
void tst_WavePlayer::aLongWavePlaysItsBeginningOnly()
{
    const QByteArray samples = rampSamples() + Fall();
    const QString path = write(QStringLiteral("long.wav"), makeWave(1, 44100, 8, samples));
    QVERIFY(!path.isEmpty());
    WavePlayer player(4000);
    QVERIFY(player.play(path));
    const SDL_AudioSpec format = DiskAudio::waveFormat(readAll(path));
    const QByteArray beginning =
        DiskAudio::asPlayed(samples.first(4000) + QByteArray(64, char(0x80)), format);
    const QByteArray more = DiskAudio::asPlayed(samples.first(4001), format);
    QVERIFY(!beginning.isEmpty() && !more.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(played().contains(beginning), 10000);
    QVERIFY(!played().contains(more));
}

// A 2 GB wave, its samples a hole in the file: each answer used to read it whole, holding the
// game for seconds each time and more than 4 GB of memory.
void tst_WavePlayer::aHugeWaveNeitherHoldsTheGameNorFillsTheMemory()
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    const quint32 dataBytes = 2u << 30;
    QByteArray header = makeWave(2, 44100, 16, QByteArray(), dataBytes);
    const QString path = write(QStringLiteral("huge.wav"), header);
    QVERIFY(!path.isEmpty());
    QVERIFY(QFile::resize(path, header.size() + qint64(dataBytes)));

    const long before = residentKilobytes();
    WavePlayer player;
    for (int answer = 0; answer < 5; ++answer)
        QVERIFY(player.play(path));
    const long grown = residentKilobytes() - before;
    QVERIFY2(grown < 100 * 1024, qPrintable(QStringLiteral("%1 kB more").arg(grown)));
    QCOMPARE(player.decodes(), 1);
}

// The link "chime.wav" is turned again and again between a wave and a named pipe that no one
// writes, while the player plays it. A player that opened the pipe as a file would wait in the
// opening for a writer, for ever; here a watchman lets one in after 20 seconds without a play
// ending, so that the test ends to report it.
void tst_WavePlayer::aPathThatTurnsIntoANamedPipeIsRefusedAtOnce()
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY(QDir::setCurrent(m_folder->path()));
    QVERIFY(!write(QStringLiteral("wave.wav"), readAll(gameWave("correct.wav"))).isEmpty());
    QVERIFY(mkfifo("pipe", 0600) == 0);
    QVERIFY(symlink("wave.wav", "chime.wav") == 0);

    std::atomic<bool> done = false;
    std::thread turner([&done] {
        for (bool pipe = true; !done; pipe = !pipe) {
            unlink("turning");
            if (symlink(pipe ? "pipe" : "wave.wav", "turning") == 0)
                rename("turning", "chime.wav");
        }
    });
    std::mutex mutex;
    std::condition_variable ended;
    int plays = 0;
    bool waited = false;
    std::thread watchman([&] {
        std::unique_lock lock(mutex);
        while (!done) {
            const int seen = plays;
            if (!ended.wait_for(lock, std::chrono::seconds(20),
                                [&] { return done || plays != seen; })) {
                waited = true;
                close(open("pipe", O_WRONLY | O_NONBLOCK));
            }
        }
    });

    WavePlayer player;
    int started = 0, refused = 0;
    while ((started < 200 || refused < 200) && started + refused < 100000) {
        (player.play(QStringLiteral("chime.wav")) ? started : refused) += 1;
        std::lock_guard lock(mutex);
        ++plays;
        ended.notify_all();
    }
    {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    }
    turner.join();
    watchman.join();
    QVERIFY2(!waited, "a play waited on the named pipe");
    QVERIFY2(started >= 200 && refused >= 200,
             qPrintable(QStringLiteral("%1 started, %2 refused").arg(started).arg(refused)));
}

// soundset.dat carried over from another system names "sons/\u00e9t\u00e9.wav" in Windows-1252
// (0xE9 for "\u00e9"), and the wave was copied along under those bytes: the path shown as text
// finds it. A wave named in the locale's encoding, when there is one, is the one played.
void tst_WavePlayer::aPathReadInWindows1252FindsItsWave_data()
{
    QTest::addColumn<bool>("inLocale");
    QTest::addColumn<bool>("inWindows1252");
    QTest::newRow("named in Windows-1252 only") << false << true;
    QTest::newRow("named in the locale's encoding only") << true << false;
    QTest::newRow("named both ways") << true << true;
}

void tst_WavePlayer::aPathReadInWindows1252FindsItsWave()
{
    QFETCH(bool, inLocale);
    QFETCH(bool, inWindows1252);
    QFile fixture(QStringLiteral(":/fixtures/relative-eight-bit.dat"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QString path = SoundSetFile::parse(fixture.readAll(), {}).correctSound;
    QCOMPARE(path, u"sons/\u00e9t\u00e9.wav"_s);

    QVERIFY(QDir::setCurrent(m_folder->path()));
    QVERIFY(QDir().mkdir(QStringLiteral("sons")));
    const QByteArray rising = makeWave(2, 44100, 8, rampSamples());
    const QByteArray falling = makeWave(2, 44100, 8, Fall());
    const auto place = [](const QByteArray& name, const QByteArray& bytes) {
        QFile file;
        const int descriptor = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (descriptor < 0 || !file.open(descriptor, QIODevice::WriteOnly, QFile::AutoCloseHandle))
            return false;
        return file.write(bytes) == bytes.size();
    };
    if (inLocale)
        QVERIFY(place(QFile::encodeName(path), rising));
    if (inWindows1252)
        QVERIFY(place("sons/\xe9t\xe9.wav", falling));

    WavePlayer player;
    QVERIFY(player.play(path));
    const QByteArray expected = DiskAudio::playedAlone(inLocale ? rising : falling);
    const QByteArray other = DiskAudio::playedAlone(inLocale ? falling : rising);
    QVERIFY(!expected.isEmpty() && !other.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(played().contains(expected), 10000);
    QVERIFY(!played().contains(other));
}

QTEST_GUILESS_MAIN(tst_WavePlayer)
#include "tst_waveplayer.moc"
