// SPDX-License-Identifier: GPL-3.0-or-later
// How many answers per second the rules of the game judge on their own, with no window: each
// answer is typed into the box on display and Enter is pressed, as the main window does it.
// Prints one line per operation with the median of several rounds.
#include "engine/tests/GameFixture.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int AnswersPerRound = 200000;
constexpr int Rounds = 7;

double answersPerSecond(Operation operation)
{
    GameFixture game;
    // Practice takes answers without a countdown; the widest range of the settings window.
    game.start(operation, QStringLiteral("0"), QStringLiteral("15"), GameLength::Practice);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < AnswersPerRound; ++i) {
        // Three right answers to one wrong, so both paths of the judging are taken.
        if (i % 4 == 3)
            game.answerWrong();
        else
            game.answerRight();
    }
    return AnswersPerRound / (static_cast<double>(timer.nsecsElapsed()) * 1e-9);
}

} // namespace

int main()
{
    for (Operation operation : AllOperations) {
        answersPerSecond(operation); // warms the caches and the processor's clock up
        std::vector<double> rounds;
        for (int round = 0; round < Rounds; ++round)
            rounds.push_back(answersPerSecond(operation));
        std::nth_element(rounds.begin(), rounds.begin() + Rounds / 2, rounds.end());
        std::printf("%s %.0f\n", qPrintable(operationName(operation)), rounds[Rounds / 2]);
    }
    return 0;
}
