// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Platform.h"
#include "WavePlayer.h"
#include "frmZorbel.h"
#include "modDeclarations.h"

#include <QPointer>
#include <QRandomGenerator>

class frmHallofFame;

// The application: it holds the state the whole run shares, the clock-seeded random generator
// and the main window, and stands for the world around the rules of the game: the message box,
// the name prompt, wave playback and the end of a timed game.
class Zorbel : public Platform
{
public:
    static constexpr auto Title = "Zorbel 2";

    Zorbel();

    frmZorbel& window() { return m_frmZorbel; }

    void MsgBox(const QString& text) override;
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    bool sndPlaySound(const QString& path) override;
    void Randomize() override;
    double Rnd() override;
    void AddtoFame() override;
    void ShowHallofFame() override;

private:
    modDeclarations m_declarations;
    QRandomGenerator m_random;
    WavePlayer m_player;
    QPointer<frmHallofFame> m_frmHallofFame;
    // Last, since its start-up seeds the generator.
    frmZorbel m_frmZorbel;
};
