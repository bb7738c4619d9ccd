// SPDX-License-Identifier: GPL-3.0-or-later

#include "WavePlayer.h"

#include "engine/FileText.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

struct WavePlayer::Wave
{
    SDL_AudioSpec spec{};
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> samples{nullptr, &SDL_FreeWAV};
    Uint32 length = 0;
};

namespace {

// Frames for about 46 ms of the wave (1024 at 22050 Hz), so that a sound starts and stops at once.
// A fixed number would hold the game for minutes after a damaged file that declares a rate of a few
// hertz, as SDL waits a buffer's length between buffers and when it closes the device.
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

quint16 littleEndian16(const unsigned char* bytes)
{
    return quint16(bytes[0] | bytes[1] << 8);
}

quint32 littleEndian32(const unsigned char* bytes)
{
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

// An open file as SDL reads it, but with its data chunk's length shown shorter where it must be, so
// that SDL reads no more of the samples than that.
struct FileView
{
    int descriptor = -1;
    Sint64 size = 0;
    Sint64 position = 0;
    Sint64 lengthAt = -1; // where the data chunk's length is shown otherwise, or -1
    unsigned char length[4] = {};

    // Reads up to count bytes at offset, however many reads that takes; fewer at the file's end.
    size_t readAt(Sint64 offset, unsigned char* into, size_t count) const
    {
        size_t done = 0;
        while (done < count) {
            const ssize_t got = pread(descriptor, into + done, count - done, offset + Sint64(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += size_t(got);
        }
        return done;
    }
};

FileView& viewOf(SDL_RWops* source)
{
    return *static_cast<FileView*>(source->hidden.unknown.data1);
}

Sint64 SDLCALL viewSize(SDL_RWops* source)
{
    return viewOf(source).size;
}

Sint64 SDLCALL viewSeek(SDL_RWops* source, Sint64 offset, int whence)
{
    FileView& view = viewOf(source);
    Sint64 from = 0;
    if (whence == RW_SEEK_CUR)
        from = view.position;
    else if (whence == RW_SEEK_END)
        from = view.size;
    if ((offset > 0 && from > SDL_MAX_SINT64 - offset) || from + offset < 0)
        return -1;
    view.position = from + offset;
    return view.position;
}

size_t SDLCALL viewRead(SDL_RWops* source, void* into, size_t size, size_t count)
{
    FileView& view = viewOf(source);
    if (size == 0 || count > SIZE_MAX / size)
        return 0;
    auto* bytes = static_cast<unsigned char*>(into);
    const size_t got = view.readAt(view.position, bytes, size * count);
    if (view.lengthAt >= 0) {
        for (int i = 0; i < 4; ++i) {
            const Sint64 at = view.lengthAt + i - view.position;
            if (at >= 0 && at < Sint64(got))
                bytes[at] = view.length[i];
        }
    }
    view.position += Sint64(got);
    return got / size;
}

size_t SDLCALL viewWrite(SDL_RWops*, const void*, size_t, size_t)
{
    return 0;
}

int SDLCALL viewClose(SDL_RWops*)
{
    return 0;
}

// How many bytes of a data chunk decode into at most maxSampleBytes of samples, as SDL widens
// 24-bit samples to 32 bits and A-law, mu-law and 4-bit ADPCM samples to 16.
quint32 DataBound(quint16 encoding, quint16 bits, quint16 blockAlign, quint32 maxSampleBytes)
{
    quint64 bound = maxSampleBytes;
    if (encoding == 1 && bits == 24)
        bound = bound * 3 / 4;
    else if (encoding == 6 || encoding == 7)
        bound /= 2;
    else if (encoding == 2 || encoding == 0x11)
        bound /= 4;
    if (blockAlign > 0)
        bound -= bound % blockAlign;
    return quint32(bound);
}

// Shows the first data chunk, found as SDL finds it, shorter when its samples would decode to more
// than maxSampleBytes. False for a data chunk longer than the file, which SDL refuses too, but only
// after reading all the file holds.
bool Bound(FileView& view, quint32 maxSampleBytes)
{
    unsigned char header[12];
    const size_t got = view.readAt(0, header, sizeof header);
    Sint64 at = 0;
    if (got == 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0)
        at = 12;
    else if (got >= 4 && std::memcmp(header, "WAVE", 4) == 0)
        at = 4;
    else
        return true; // not a wave: SDL says so

    bool haveFormat = false;
    quint16 encoding = 0, blockAlign = 0, bits = 0;
    // SDL's own limit on the number of chunks.
    for (int chunks = 0; chunks < 10000; ++chunks) {
        unsigned char chunk[8];
        if (view.readAt(at, chunk, sizeof chunk) != sizeof chunk)
            return true;
        const quint32 length = littleEndian32(chunk + 4);
        const Sint64 body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            unsigned char format[26] = {};
            view.readAt(body, format, std::min<size_t>(length, sizeof format));
            haveFormat = true;
            encoding = littleEndian16(format);
            blockAlign = littleEndian16(format + 12);
            bits = littleEndian16(format + 14);
            if (encoding == 0xFFFE && length >= 40)
                encoding = littleEndian16(format + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return true; // SDL refuses it before it reads any samples
            if (body + Sint64(length) > view.size)
                return false;
            const quint32 bound = DataBound(encoding, bits, blockAlign, maxSampleBytes);
            if (length > bound) {
                view.lengthAt = at + 4;
                for (int i = 0; i < 4; ++i)
                    view.length[i] = static_cast<unsigned char>(bound >> (8 * i));
            }
            return true;
        }
        at = body + Sint64(length) + Sint64(length & 1);
    }
    return true;
}

// The name of the file at path in the locale's encoding, or, when no file has that name, in
// Windows-1252, as a sound settings file carried over from another system keeps such a path's
// bytes (see FileText). Where both names are there, the locale's wins.
QByteArray nameOnDisk(const QString& path)
{
    const QByteArray inLocale = QFile::encodeName(path);
    struct stat status;
    if (stat(inLocale.constData(), &status) == 0 || errno != ENOENT)
        return inLocale;
    const QByteArray inWindows1252 =
        FileText::encode(path, {FileText::Encoding::Kind::Windows1252, {}});
    if (inWindows1252 != inLocale && stat(inWindows1252.constData(), &status) == 0)
        return inWindows1252;
    return inLocale;
}

} // namespace

WavePlayer::WavePlayer(std::uint32_t maxSampleBytes) : m_maxSampleBytes(maxSampleBytes) {}

WavePlayer::~WavePlayer()
{
    closeDevice();
    if (m_audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WavePlayer::play(const QString& path)
{
    if (path.isEmpty())
        return false;
    std::shared_ptr<const Wave> wave = decodedWave(path);
    if (!wave || !readyFor(wave->spec))
        return false;
    SDL_LockAudioDevice(m_device);
    std::swap(m_playing, wave);
    m_played = 0;
    SDL_UnlockAudioDevice(m_device);
    return true;
}

// The samples of the wave at path, decoded now or kept from before, or null when the file cannot
// be opened, is not a regular file or does not decode.
std::shared_ptr<const WavePlayer::Wave> WavePlayer::decodedWave(const QString& path)
{
    // A named pipe or a device is not opened when the name shows it; as the name can change hands
    // meanwhile, the file is opened without waiting and what was opened is looked at again.
    const QByteArray name = nameOnDisk(path);
    struct stat named;
    if (stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return nullptr;
    const int descriptor = open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    const std::unique_ptr<const int, void (*)(const int*)> closing(
        &descriptor, [](const int* open) { close(*open); });
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;

    const Identity identity{quint64(status.st_dev), quint64(status.st_ino), status.st_size,
                            status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec,
                            status.st_ctim.tv_sec * 1000000000LL + status.st_ctim.tv_nsec};
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(),
                                   [&path](const Kept& wave) { return wave.path == path; });
    if (kept != m_kept.end()) {
        Kept found = std::move(*kept);
        m_kept.erase(kept);
        if (found.identity == identity) {
            m_kept.insert(m_kept.begin(), found);
            return found.wave;
        }
    }

    ++m_decodes;
    FileView view;
    view.descriptor = descriptor;
    view.size = status.st_size;
    std::shared_ptr<Wave> wave;
    if (Bound(view, m_maxSampleBytes)) {
        SDL_RWops source{};
        source.size = viewSize;
        source.seek = viewSeek;
        source.read = viewRead;
        source.write = viewWrite;
        source.close = viewClose;
        source.type = SDL_RWOPS_UNKNOWN;
        source.hidden.unknown.data1 = &view;
        // A file that ends before its data does is refused rather than played in part.
        SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
        auto decoded = std::make_shared<Wave>();
        Uint8* samples = nullptr;
        if (SDL_LoadWAV_RW(&source, 0, &decoded->spec, &samples, &decoded->length)) {
            decoded->samples.reset(samples);
            wave = std::move(decoded);
        }
    }
    m_kept.insert(m_kept.begin(), Kept{path, identity, wave});
    if (m_kept.size() > KeptWaves)
        m_kept.pop_back();
    return wave;
}

// An open, playing device that takes samples in the wave's own format, which SDL converts for the
// hardware; it stays open while sounds keep that format, and one that went away is opened afresh.
bool WavePlayer::readyFor(const SDL_AudioSpec& wave)
{
    if (m_device != 0 && sameFormat(m_deviceSpec, wave) &&
        SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING)
        return true;
    closeDevice();
    if (!m_audioStarted) {
        // SDL's audio starts its events too, which would catch SIGINT and SIGTERM as quit events
        // that the game never reads: the signals end the game as the system has them do.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_audioStarted = true;
    }
    SDL_AudioSpec wanted = wave;
    wanted.samples = bufferFrames(wave.freq);
    wanted.callback = &WavePlayer::fillStream;
    wanted.userdata = this;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &m_deviceSpec, 0);
    if (m_device == 0)
        return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void WavePlayer::closeDevice()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
    // No audio thread runs now to read it.
    m_playing.reset();
    m_played = 0;
}

// On SDL's audio thread, with the device locked: the next samples of the sound playing, then
// silence.
void SDLCALL WavePlayer::fillStream(void* player, Uint8* stream, int length)
{
    auto& self = *static_cast<WavePlayer*>(player);
    Uint32 copied = 0;
    if (self.m_playing) {
        copied = std::min(Uint32(length), self.m_playing->length - self.m_played);
        if (copied > 0)
            std::memcpy(stream, self.m_playing->samples.get() + self.m_played, copied);
        self.m_played += copied;
    }
    std::memset(stream + copied, self.m_deviceSpec.silence, size_t(length) - copied);
}
