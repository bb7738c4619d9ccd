// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ScriptedPlayer.h"

#include <QDir>
#include <QString>

// The game in a folder of its own, made the current folder for its life.
struct GameInFolder : ScriptedPlayer
{
    explicit GameInFolder(const QString& folder) : previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~GameInFolder() { QDir::setCurrent(previousFolder); }
    GameInFolder(const GameInFolder&) = delete;
    GameInFolder& operator=(const GameInFolder&) = delete;

    QString previousFolder;
};
