// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameState.h"
#include "MainWindow.h"
#include "Platform.h"
#include "WavePlayer.h"

#include <QPointer>
#include <QRandomGenerator>

class HallOfFameWindow;

// The application: it holds the state the whole run shares, the clock-seeded random generator
// and the main window, and stands for the world around the rules of the game: the message box,
// the name prompt, wave playback and the end of a timed game.
class Application : public Platform
{
public:
    static constexpr auto Title = "Zorbel 2";

    Application();

    MainWindow& window() { return m_mainWindow; }

    void showMessage(const QString& text) override;
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override;
    bool playWave(const QString& path) override;
    void seedRandom() override;
    double random() override;
    void addToFame() override;
    void showHallOfFame() override;

private:
    GameState m_state;
    QRandomGenerator m_random;
    WavePlayer m_player;
    QPointer<HallOfFameWindow> m_hallOfFameWindow;
    // Last, since its start-up seeds the generator.
    MainWindow m_mainWindow;
};
