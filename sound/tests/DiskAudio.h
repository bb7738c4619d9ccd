// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QtEndian>

#include <SDL_audio.h>

#include <algorithm>
#include <cstring>

// What SDL's disk audio driver writes to its file as a device plays. SDL 2's driver writes the
// samples in the format the program opened the device with, and reports no format of its own.
// SDL 3, which answers SDL 2's calls where SDL 2 is sdl2-compat, opens every device at no less
// than 16-bit stereo at 44.1 kHz, converts the program's samples into that, and reports the format
// it opened. So a test expects a wave's samples as they are where the device reports no format,
// and otherwise converted into the device's format by SDL's own converter, as the device converts
// them; the device must then be open, as SDL 3 reports a closed device's default format.
namespace DiskAudio {

namespace Detail {

// A function of the SDL library that the wave player loads: loaded again, it is the same library,
// in the same state.
template <typename Function> Function* sdl(const char* name)
{
    static QLibrary library(QStringLiteral("SDL2-2.0"), 0);
    return reinterpret_cast<Function*>(library.resolve(name));
}

} // namespace Detail

// Has SDL's audio write what its devices play to the file at path, faster than in real time.
inline void writeTo(const QByteArray& path)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", path);
    // A device buffer each 5 ms on SDL 2, and each tenth of a buffer's length on SDL 3: playing
    // runs about ten times faster than in real time.
    qputenv("SDL_DISKAUDIODELAY", "5");
    qputenv("SDL_AUDIO_DISK_TIMESCALE", "0.1");
}

// The contents of a chunk of a wave file, or nothing where it has none.
inline QByteArray chunk(const QByteArray& wave, const char* id)
{
    for (qsizetype at = 12; at + 8 <= wave.size();) {
        const quint32 length = qFromLittleEndian<quint32>(wave.constData() + at + 4);
        if (wave.sliced(at, 4) == id)
            return wave.sliced(at + 8, std::min<qsizetype>(length, wave.size() - at - 8));
        at += 8 + qsizetype(length) + length % 2;
    }
    return {};
}

// The format of the samples of a wave file of 8-bit or 16-bit PCM, from its format chunk; a zero
// format for another file.
inline SDL_AudioSpec waveFormat(const QByteArray& wave)
{
    SDL_AudioSpec format{};
    const QByteArray fields = chunk(wave, "fmt ");
    if (fields.size() < 16)
        return format;
    // Read byte by byte: the compiler cannot see that the size was checked for an unaligned read.
    const auto field = [&fields](int at, int bytes) {
        quint32 value = 0;
        for (int byte = bytes - 1; byte >= 0; --byte)
            value = value << 8 | static_cast<uchar>(fields.at(at + byte));
        return value;
    };
    const quint32 bits = field(14, 2);
    if (field(0, 2) != 1 || (bits != 8 && bits != 16))
        return format;
    format.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    format.channels = Uint8(field(2, 2));
    format.freq = int(field(4, 4));
    format.silence = bits == 8 ? 0x80 : 0;
    return format;
}

// The format the open device plays samples of the given format in. SDL numbers the devices anew
// each time it is asked how many there are, which its audio's every start needs first.
inline SDL_AudioSpec deviceFormat(const SDL_AudioSpec& given)
{
    auto* count = Detail::sdl<decltype(SDL_GetNumAudioDevices)>("SDL_GetNumAudioDevices");
    auto* getSpec = Detail::sdl<decltype(SDL_GetAudioDeviceSpec)>("SDL_GetAudioDeviceSpec");
    SDL_AudioSpec device{};
    if (!count || !getSpec || count(0) < 1 || getSpec(0, 0, &device) != 0 || device.freq <= 0 ||
        device.format == 0 || device.channels == 0)
        return given;
    return device;
}

// Samples of the given format as the open device writes them; nothing where SDL cannot convert
// them.
inline QByteArray asPlayed(const QByteArray& samples, const SDL_AudioSpec& format)
{
    auto* build = Detail::sdl<decltype(SDL_BuildAudioCVT)>("SDL_BuildAudioCVT");
    auto* convert = Detail::sdl<decltype(SDL_ConvertAudio)>("SDL_ConvertAudio");
    if (!build || !convert || format.format == 0 || samples.isEmpty())
        return {};
    const SDL_AudioSpec device = deviceFormat(format);
    SDL_AudioCVT conversion{};
    const int needed = build(&conversion, format.format, format.channels, format.freq,
                             device.format, device.channels, device.freq);
    if (needed == 0)
        return samples;
    if (needed < 0)
        return {};
    QByteArray buffer(samples.size() * conversion.len_mult, '\0');
    std::memcpy(buffer.data(), samples.constData(), size_t(samples.size()));
    conversion.buf = reinterpret_cast<Uint8*>(buffer.data());
    conversion.len = int(samples.size());
    if (convert(&conversion) != 0)
        return {};
    buffer.truncate(conversion.len_cvt);
    return buffer;
}

// A wave file played alone, from its first sample on: its samples, then some silence, as the open
// device writes them. The silence holds what a resampling device makes of the wave's last samples.
inline QByteArray playedAlone(const QByteArray& wave)
{
    const SDL_AudioSpec format = waveFormat(wave);
    return asPlayed(chunk(wave, "data") + QByteArray(64, char(format.silence)), format);
}

} // namespace DiskAudio
