// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MainWindow.h"
#include "engine/GameState.h"
#include "engine/Platform.h"
#include "sound/WavePlayer.h"

#include <QRandomGenerator>

// The application: it holds the state the whole run shares and the main window, and provides the
// services the rules of the game use.
class Application : public Platform
{
public:
    static constexpr auto Title = "Zorbel 2";
    // What a screen reader says of the name prompt's box besides the prompt.
    static inline const QString NamePromptDescription =
        QStringLiteral("Holds your name for the Hall of Fame: type it over the stars, then press "
                       "Enter.");

    Application();

    MainWindow& window() { return m_mainWindow; }

    void showMessage(const QString& text, const QString& description) override;
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override;
    bool playWave(const QString& path) override;
    void seedRandom() override;
    double random() override;
    bool waitFor(const std::function<bool()>& attempt, std::chrono::milliseconds longest) override;

private:
    void endTimedGame();

    GameState m_state;
    QRandomGenerator m_random;
    WavePlayer m_player;
    // Last, since its start-up seeds the generator.
    MainWindow m_mainWindow;
};
