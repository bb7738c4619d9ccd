// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <SDL_audio.h>

// Plays wave files through SDL's audio output, one at a time: a new sound cuts the one still
// playing. The file is decoded and queued at once; the samples then play on SDL's own thread.
// SDL's audio starts with the first sound and stops when the player goes.
class WavePlayer
{
public:
    WavePlayer() = default;
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts playing the wave file at path, absolute or relative to the current folder, and
    // returns without waiting for it. False when playback did not start: no such file, not a
    // wave SDL can decode, or no output device.
    bool play(const QString& path);

private:
    bool readyFor(const SDL_AudioSpec& wave);
    void closeDevice();

    bool m_audioStarted = false;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_deviceSpec{};
};
