// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/DataFile.h"
#include "engine/Drill.h"
#include "engine/Platform.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

// A scripted stand-in for the world around the rules. Random numbers come from a queue, then
// from a fixed-seed generator; sounds start unless their path is listed as failing; every call
// is logged in order.
class FakePlatform : public Platform
{
public:
    QList<double> randoms;
    std::mt19937 generator{2024};
    QStringList names;
    QSet<QString> failingSounds;
    bool soundsStart = true;

    QStringList messages;
    // What each message told a screen reader besides its text.
    QStringList descriptions;
    QStringList prompts;
    QStringList played;
    QStringList log;
    // How often the game let the windows paint while it waited; onKeepPainting runs each time.
    int paintings = 0;
    std::function<void()> onShowMessage;
    // Runs while the player is asked for a text, before the answer is given.
    std::function<void()> onAskText;
    std::function<void()> onKeepPainting;
    std::function<void()> onTimedGameEnded;

    // Logs the end of each timed game of the drill among the platform's calls, then runs
    // onTimedGameEnded, as the program runs the Hall of Fame entry there.
    void listenTo(Drill& drill)
    {
        QObject::connect(&drill, &Drill::timedGameEnded, &drill, [this] {
            log << QStringLiteral("timedGameEnded");
            if (onTimedGameEnded)
                onTimedGameEnded();
        });
    }

    void showMessage(const QString& text, const QString& description) override
    {
        messages << text;
        descriptions << description;
        log << QStringLiteral("showMessage ") + text;
        if (onShowMessage)
            onShowMessage();
    }

    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override
    {
        prompts << prompt + u'|' + title + u'|' + defaultText;
        log << QStringLiteral("askText");
        if (onAskText)
            onAskText();
        return names.isEmpty() ? QString() : names.takeFirst();
    }

    bool playWave(const QString& path) override
    {
        played << path;
        log << QStringLiteral("playWave ") + path;
        return soundsStart && !failingSounds.contains(path);
    }

    void seedRandom() override { log << QStringLiteral("seedRandom"); }

    double random() override
    {
        if (!randoms.isEmpty())
            return randoms.takeFirst();
        return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    }

    // How the game waits with this platform for a file's lock.
    DataFile::Waiting waiting(std::chrono::milliseconds longest = DataFile::LongestWait)
    {
        return [this, longest](const std::function<bool()>& attempt) {
            return waitFor(attempt, longest);
        };
    }

    bool waitFor(const std::function<bool()>& attempt, std::chrono::milliseconds longest) override
    {
        const auto giveUp = std::chrono::steady_clock::now() + longest;
        while (!attempt()) {
            if (std::chrono::steady_clock::now() >= giveUp)
                return false;
            ++paintings;
            if (onKeepPainting)
                onKeepPainting();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};
