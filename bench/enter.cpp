// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main window takes from Enter in the answer box to the next problem on screen. The
// real program's main window plays practice games of each operation over 0 to 15; each answer is
// typed key by key into the box on display (three right to one wrong), and the time is taken from
// the press of Enter until the window has painted what the answer changed. Prints the number of
// answers and the median, 99th percentile and longest time in milliseconds.
//
//   bench_enter [--sound]
//
// The game starts as on first use, with the sound off; --sound switches it on first, each answer
// then starting its wave of the game's (the output is whatever SDL_AUDIODRIVER names).
#include "Application.h"
#include "GameFixture.h"
#include "GameSounds.h"
#include "SoundSetFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int AnswersPerOperation = 2500;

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
    if (QCoreApplication::arguments().contains(QStringLiteral("--sound"))) {
        // The waves the build puts beside the program, one folder up from the benchmarks.
        SoundSettings sounds = GameSounds::defaults(
            GameSounds::folder(QCoreApplication::applicationDirPath() + QStringLiteral("/..")));
        sounds.soundOnOff = QStringLiteral("On");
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
        for (int i = 0; i < AnswersPerOperation; ++i) {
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
    return 0;
}
