// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main window takes from Enter in the answer box to the next problem on screen. The
// real program's main window plays practice games of each operation over 0 to 15; each answer is
// typed key by key into the box on display (three right to one wrong), and the time is taken from
// the press of Enter until the window has painted what the answer changed. Prints the number of
// answers and the median, 99th percentile and longest time in milliseconds.
//
//   bench_enter [--sound] [--wave-bytes BYTES] [--answers N]
//
// The game starts as on first use, with the sound off; --sound switches it on first, each answer
// then starting its wave of the game's (the output is whatever SDL_AUDIODRIVER names). With
// --wave-bytes every sound is instead one wave of CD-quality silence holding that many bytes of
// samples, written sparse so that it takes no room on disk. --answers sets how many answers are
// timed in all (10000 unless told). Prints the peak resident memory after the answers too.
#include "engine/tests/GameFixture.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "windows/Application.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <variant>
#include <vector>

namespace {

// A PCM wave of 16-bit stereo at 44100 Hz with dataBytes bytes of silence, the samples left as a
// hole in the file.
bool writeSilentWave(const QString& path, quint32 dataBytes)
{
    QByteArray header(44, '\0');
    char* at = header.data();
    const auto put16 = [&at](quint16 value) { qToLittleEndian(value, at), at += 2; };
    const auto put32 = [&at](quint32 value) { qToLittleEndian(value, at), at += 4; };
    const auto tag = [&at](const char* id) { std::memcpy(at, id, 4), at += 4; };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    tag("data");
    put32(dataBytes);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
           file.resize(header.size() + qint64(dataBytes));
}

QString makeOption(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Notes when a window is asked to paint what has changed since its last paint.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            painted = true;
        return false;
    }
};

// Lets the window finish whatever it has to do, the painting included.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double milliseconds(const std::vector<qint64>& sorted, double fraction)
{
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return static_cast<double>(sorted[index]) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The game reads and writes its files in the current folder: a fresh one, as on first use.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const QStringList arguments = QCoreApplication::arguments();
    const QString waveBytes = makeOption(arguments, QStringLiteral("--wave-bytes"));
    const QString answers = makeOption(arguments, QStringLiteral("--answers"));
    const int answersInAll = answers.isEmpty() ? 10000 : answers.toInt();
    const int answersPerOperation = std::max(1, answersInAll / int(OperationCount));
    if (arguments.contains(QStringLiteral("--sound")) || !waveBytes.isEmpty()) {
        // The waves the build puts beside the program, one folder up from the benchmarks.
        SoundSettings sounds = GameSounds::defaults(
            GameSounds::folder(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
        sounds.soundOn = true;
        if (!waveBytes.isEmpty()) {
            const QString wave = folder.filePath(QStringLiteral("large.wav"));
            if (!writeSilentWave(wave, waveBytes.toUInt()))
                return 1;
            for (const SoundSettingLine& line : SoundSettingLines) {
                if (const auto* path = std::get_if<SoundSettingLine::WaveFile>(&line.field))
                    sounds.*(*path) = wave;
            }
        }
        if (!SoundSetFile::save(SoundSetFile::FileName, sounds))
            return 1;
    }

    Application application;
    MainWindow& window = application.window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* txtAnswer = window.findChild<QLineEdit*>(QStringLiteral("txtAnswer"));
    auto* txtDivAns = window.findChild<QLineEdit*>(QStringLiteral("txtDivAns"));
    PaintWatch watch;
    window.installEventFilter(&watch);

    std::vector<qint64> times;
    QElapsedTimer timer;
    for (Operation operation : AllOperations) {
        window.drill().startGame(
            {GameLength::Practice, operation, QStringLiteral("0"), QStringLiteral("15")});
        settle();
        for (int i = 0; i < answersPerOperation; ++i) {
            QLineEdit* box = window.display().divisionLayout() ? txtDivAns : txtAnswer;
            const QString right = rightAnswerTo(window.display());
            QTest::keyClicks(box, i % 4 == 3 ? right + u'1' : right);
            settle();
            watch.painted = false;
            timer.start();
            QTest::keyClick(box, Qt::Key_Return);
            while (!watch.painted)
                QCoreApplication::processEvents();
            // processEvents returns once the paint it started has been delivered.
            times.push_back(timer.nsecsElapsed());
        }
    }

    std::sort(times.begin(), times.end());
    std::printf("answers %zu\n", times.size());
    std::printf("median_ms %.3f\n", milliseconds(times, 0.5));
    std::printf("p99_ms %.3f\n", milliseconds(times, 0.99));
    std::printf("max_ms %.3f\n", milliseconds(times, 1));
    std::printf("peak_kb %ld\n", peakKilobytes());
    return 0;
}
