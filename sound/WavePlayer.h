// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <vector>

// Plays wave files through SDL's audio output, one at a time: a new sound cuts the one playing.
// The last KeptWaves waves stay decoded while their files stay unchanged, so that a sound replayed
// after each answer starts at once, and only the first maxSampleBytes of a wave are read, so that
// a huge file cannot fill memory.
class WavePlayer
{
public:
    // About a minute and a half of CD-quality stereo.
    static constexpr std::uint32_t DefaultMaxSampleBytes = 16 * 1024 * 1024;
    static constexpr std::size_t KeptWaves = 5;

    explicit WavePlayer(std::uint32_t maxSampleBytes = DefaultMaxSampleBytes);
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts playing the wave file at path without waiting for it; false when playback did not
    // start. A path that names no file in the locale's encoding is looked for in Windows-1252 too,
    // as a line of the sound settings file may be read in that encoding.
    bool play(const QString& path);

    // How many times the player has read and decoded a file.
    int decodes() const { return m_decodes; }

    struct Wave;

private:
    // What tells one state of a file from another.
    struct Identity
    {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, modifiedNs = 0, changedNs = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Kept
    {
        QString path;
        Identity identity;
        std::shared_ptr<const Wave> wave; // null for a file that does not decode
    };

    std::shared_ptr<const Wave> decodedWave(const QString& path);
    bool readyFor(const SDL_AudioSpec& wave);
    void closeDevice();
    static void SDLCALL fillStream(void* player, Uint8* stream, int length);

    const std::uint32_t m_maxSampleBytes;
    std::vector<Kept> m_kept; // the most recently played first
    int m_decodes = 0;
    bool m_audioStarted = false;
    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_deviceSpec{};
    // The sound the device plays and how far it has got; SDL's audio thread reads them while it
    // holds the device's lock, and the player changes them only under that lock.
    std::shared_ptr<const Wave> m_playing;
    std::uint32_t m_played = 0;
};
