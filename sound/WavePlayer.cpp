// SPDX-License-Identifier: GPL-3.0-or-later

#include "WavePlayer.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>

#include <memory>

namespace {

// Frames per device buffer: about 46 ms of the wave's rate (1024 at 22050 Hz), short enough that
// a sound follows the answer at once and a cut sound stops at once. SDL waits a buffer's length
// between buffers, and closing the device waits for that too, so a fixed number of frames would
// hold the game for minutes after a damaged file that declares a rate of a few hertz.
Uint16 bufferFrames(int rate)
{
    Uint16 frames = 1;
    while (frames < 16384 && frames < rate / 22)
        frames *= 2;
    return frames;
}

bool sameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b)
{
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

} // namespace

WavePlayer::~WavePlayer()
{
    closeDevice();
    if (m_audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WavePlayer::play(const QString& path)
{
    // Only a regular file: a folder fails to decode anyway, and a pipe or a device could block.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;

    // A file that ends before its data does is refused rather than played in part.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_AudioSpec wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(QFile::encodeName(path).constData(), &wave, &buffer, &length))
        return false;
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> samples(buffer, &SDL_FreeWAV);

    return readyFor(wave) && SDL_QueueAudio(m_device, samples.get(), length) == 0;
}

// An open, playing device that takes samples in the wave's own format, with nothing queued: the
// device stays open while sounds keep its format, and SDL converts to what the hardware takes.
// A device that went away (unplugged) is opened afresh.
bool WavePlayer::readyFor(const SDL_AudioSpec& wave)
{
    if (m_device != 0 && sameFormat(m_deviceSpec, wave) &&
        SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING) {
        SDL_ClearQueuedAudio(m_device);
        return true;
    }
    closeDevice();
    if (!m_audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_audioStarted = true;
    }
    SDL_AudioSpec wanted = wave;
    wanted.samples = bufferFrames(wave.freq);
    wanted.callback = nullptr;
    wanted.userdata = nullptr;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0)
        return false;
    m_deviceSpec = wanted;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void WavePlayer::closeDevice()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
}
