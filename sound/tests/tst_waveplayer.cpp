// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unprivileged.h"
#include "WavePlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>
#include <optional>

// The wave player against SDL's disk audio driver, which writes what the device plays to a file
// of the test's own.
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

// The contents of a chunk of a wave file.
QByteArray chunk(const QByteArray& wave, const char* id)
{
    for (qsizetype at = 12; at + 8 <= wave.size();) {
        const quint32 length = qFromLittleEndian<quint32>(wave.constData() + at + 4);
        if (wave.sliced(at, 4) == id)
            return wave.sliced(at + 8, length);
        at += 8 + length + length % 2;
    }
    return {};
}

// The samples of a wave file followed by some silence in its format, as a device that plays in
// that format writes them.
QByteArray playedAlone(const QByteArray& wave)
{
    const quint16 bits = qFromLittleEndian<quint16>(chunk(wave, "fmt ").constData() + 14);
    return chunk(wave, "data") + QByteArray(64, bits == 8 ? char(0x80) : char(0));
}

} // namespace

void tst_WavePlayer::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output()));
    // One device buffer each 5 ms: playing runs about nine times faster than in real time.
    qputenv("SDL_DISKAUDIODELAY", "5");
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
        const QByteArray expected = playedAlone(readAll(file));
        QVERIFY2(
            expected.size() > 1000,
            qPrintable(QStringLiteral("%1 plays only %2 bytes").arg(file).arg(expected.size())));
        QVERIFY(player.play(file));
        QTRY_VERIFY_WITH_TIMEOUT(played().contains(expected), 10000);
    }
}

void tst_WavePlayer::aNewSoundCutsTheOneStillPlaying()
{
    const QByteArray first = chunk(readAll(gameWave("bad.wav")), "data");
    const QByteArray second = chunk(readAll(gameWave("correct.wav")), "data");
    WavePlayer player;
    QVERIFY(player.play(gameWave("bad.wav")));
    QVERIFY(player.play(gameWave("correct.wav")));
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
}

void tst_WavePlayer::refusesWhatItCannotPlay()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contents);
    QVERIFY(QDir::setCurrent(m_folder->path()));
    if (!contents.isNull())
        QVERIFY(!write(path, contents).isEmpty());
    // Root reads past permission bits, so it is held to them here.
    std::optional<Unprivileged> unprivileged;
    if (path == QStringLiteral("locked.wav")) {
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        unprivileged.emplace();
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("This user reads files without read permission");
    }

    WavePlayer player;
    QVERIFY(!player.play(path));
    unprivileged.reset();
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

QTEST_GUILESS_MAIN(tst_WavePlayer)
#include "tst_waveplayer.moc"
