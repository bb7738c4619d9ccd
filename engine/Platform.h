// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>
#include <functional>

// The services the rules of the game need from the world around them, so that the tests can put a
// fake in place of the windows, SDL and the clock-seeded random generator.
class Platform
{
public:
    virtual ~Platform() = default;

    // A modal message with an OK button only, under the program's title; description tells a
    // screen reader why it came and what to do.
    virtual void showMessage(const QString& text, const QString& description = {}) = 0;
    // A modal text prompt; the text the player confirmed, or an empty text when cancelled.
    virtual QString askText(const QString& prompt, const QString& title,
                            const QString& defaultText) = 0;
    // Starts playing a wave file without waiting for it; false when playback did not start.
    virtual bool playWave(const QString& path) = 0;
    // Seeds the random generator from the clock.
    virtual void seedRandom() = 0;
    // A random number in [0, 1).
    virtual double random() = 0;
    // Runs attempt again and again until it succeeds or longest has passed, the windows painting
    // in between (a file's lock that another game holds is waited for so); whether attempt
    // succeeded. Neither the player's input nor the countdown's ticks reach the game meanwhile, so
    // nothing starts, ends or opens inside the wait.
    virtual bool waitFor(const std::function<bool()>& attempt,
                         std::chrono::milliseconds longest) = 0;
};
