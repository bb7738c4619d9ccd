// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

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
    // Lets the windows paint while the game waits a moment (for a file's lock), without letting
    // any input of the player reach the game meanwhile.
    virtual void keepPainting() = 0;
};
