// SPDX-License-Identifier: GPL-3.0-or-later
// makewaves: synthesises the game's own waves from the list of them.
// Usage: makewaves <list of waves> <output folder>
//
// The list holds one wave a line: its name, then its first tone; a line that starts with a blank
// adds one more tone to the wave above it. A tone is six words: its start and its length in
// seconds, its pitch (a note such as G5, F#4 or Bb3, or hertz; "*1.012" tunes either up by that
// factor), its gain, its timbre (bell, soft, square or brass) and its decay per second. A line
// that starts with "#" is a comment.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 22050;
constexpr double PeakLevel = 0.708; // about -3 dBFS

using Samples = std::vector<double>;
using Harmonics = std::vector<double>;

// The harmonics' amplitudes of each timbre, the fundamental first.
const std::map<std::string, Harmonics> Timbres = {
    {"bell", {1.0, 0.0, 0.35, 0.0, 0.12}},
    {"soft", {1.0, 0.3, 0.12}},
    {"square", {1.0, 0.0, 1.0 / 3, 0.0, 1.0 / 5, 0.0, 1.0 / 7, 0.0, 1.0 / 9, 0.0, 1.0 / 11}},
    {"brass", {1.0, 0.5, 0.3, 0.18, 0.1}},
};

struct Tone
{
    double start = 0;
    double length = 0;
    double frequency = 0;
    double gain = 0;
    const Harmonics* harmonics = nullptr;
    double decay = 0;
};

struct Wave
{
    std::string name;
    std::vector<Tone> tones;
};

// A note's frequency in equal temperament from A4 at 440 Hz, to the hundredth of a hertz as
// tables of notes give it: G5 is 783.99.
std::optional<double> noteFrequency(const std::string& note)
{
    static const std::string letters = "C D EF G A B";
    if (note.size() < 2 || note.size() > 3)
        return std::nullopt;
    const size_t letter = letters.find(note[0]);
    if (note[0] == ' ' || letter == std::string::npos)
        return std::nullopt;
    int semitone = int(letter);
    size_t at = 1;
    if (note[at] == '#' || note[at] == 'b') {
        semitone += note[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '9')
        return std::nullopt;
    const int key = 12 * (note[at] - '0' + 1) + semitone; // 69 is A4
    return std::round(440.0 * std::pow(2.0, (key - 69) / 12.0) * 100) / 100;
}

std::optional<double> number(const std::string& word)
{
    size_t used = 0;
    try {
        const double value = std::stod(word, &used);
        if (used == word.size() && std::isfinite(value))
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// A pitch is a note or hertz, tuned by an optional "*factor".
std::optional<double> pitch(const std::string& word)
{
    const size_t times = word.find('*');
    const std::string base = word.substr(0, times);
    std::optional<double> frequency = noteFrequency(base);
    if (!frequency)
        frequency = number(base);
    if (!frequency || *frequency <= 0)
        return std::nullopt;
    if (times == std::string::npos)
        return frequency;
    const std::optional<double> factor = number(word.substr(times + 1));
    if (!factor || *factor <= 0)
        return std::nullopt;
    return *frequency * *factor;
}

// Reads a tone from its six words, or says what is wrong with them.
std::optional<Tone> parseTone(std::istringstream& words, std::string& fault)
{
    std::string start, length, note, gain, timbre, decay, extra;
    if (!(words >> start >> length >> note >> gain >> timbre >> decay)) {
        fault = "a tone takes six words: start, length, pitch, gain, timbre and decay";
        return std::nullopt;
    }
    if (words >> extra) {
        fault = "more than the six words of a tone: " + extra;
        return std::nullopt;
    }
    Tone tone;
    const auto at = number(start), lasting = number(length), loud = number(gain),
               fading = number(decay);
    const auto frequency = pitch(note);
    const auto harmonics = Timbres.find(timbre);
    if (!at || *at < 0)
        fault = "the start is not a number of seconds from 0: " + start;
    else if (!lasting || *lasting <= 0)
        fault = "the length is not a number of seconds above 0: " + length;
    else if (!frequency)
        fault = "the pitch is neither a note such as G5 nor hertz: " + note;
    else if (!loud)
        fault = "the gain is not a number: " + gain;
    else if (harmonics == Timbres.end())
        fault = "no timbre is called " + timbre + " (bell, soft, square, brass)";
    else if (!fading)
        fault = "the decay is not a number: " + decay;
    if (!fault.empty())
        return std::nullopt;
    tone.start = *at;
    tone.length = *lasting;
    tone.frequency = *frequency;
    tone.gain = *loud;
    tone.harmonics = &harmonics->second;
    tone.decay = *fading;
    return tone;
}

// The waves of the list, or none once a line of it is wrong, which is reported with its number.
std::optional<std::vector<Wave>> readList(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return std::nullopt;
    }
    std::vector<Wave> waves;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream words(line);
        std::string fault;
        if (line[0] != ' ' && line[0] != '\t') {
            std::string name;
            words >> name;
            const bool taken = std::any_of(waves.begin(), waves.end(),
                                           [&](const Wave& wave) { return wave.name == name; });
            if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") !=
                std::string::npos)
                fault = "a wave's name takes small letters, digits, - and _: " + name;
            else if (taken)
                fault = "a second wave called " + name;
            else
                waves.push_back({name, {}});
        } else if (waves.empty()) {
            fault = "a tone before the first wave's name";
        }
        if (fault.empty()) {
            if (const std::optional<Tone> tone = parseTone(words, fault))
                waves.back().tones.push_back(*tone);
        }
        if (!fault.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), number, fault.c_str());
            return std::nullopt;
        }
    }
    if (waves.empty()) {
        std::fprintf(stderr, "%s: names no wave\n", path.c_str());
        return std::nullopt;
    }
    return waves;
}

// Adds a tone. It rises over a few milliseconds, decays exponentially, and fades to silence over
// its last 20 ms so that it ends without a click.
void addTone(Samples& out, const Tone& tone)
{
    constexpr double attack = 0.006;
    constexpr double release = 0.02;
    const size_t first = size_t(tone.start * SampleRate);
    const size_t count = size_t(tone.length * SampleRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0);
    const Harmonics& harmonics = *tone.harmonics;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        double env = std::exp(-tone.decay * t);
        if (t < attack)
            env *= t / attack;
        if (t > tone.length - release)
            env *= std::max(0.0, (tone.length - t) / release);
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(2 * std::numbers::pi * tone.frequency * double(h + 1) * t);
        out[first + i] += tone.gain * env * v;
    }
}

// 16-bit PCM, mono, at the sample rate, scaled to the peak level, with 10 ms of silence after.
bool writeWave(Samples samples, const std::filesystem::path& path)
{
    samples.resize(samples.size() + SampleRate / 100, 0.0);
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? PeakLevel / peak : 0;

    std::string data;
    auto put16 = [&](uint16_t v) {
        data.push_back(char(v & 0xff));
        data.push_back(char(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(uint16_t(v & 0xffff));
        put16(uint16_t(v >> 16));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    data += "RIFF";
    put32(36 + dataBytes);
    data += "WAVEfmt ";
    put32(16); // fmt chunk size
    put16(1);  // PCM
    put16(1);  // mono
    put32(SampleRate);
    put32(SampleRate * 2); // bytes per second
    put16(2);              // bytes per frame
    put16(16);             // bits per sample
    data += "data";
    put32(dataBytes);
    for (double s : samples)
        put16(uint16_t(int16_t(std::lround(s * scale * 32767))));

    // Written beside and renamed, so that a build stopped halfway leaves no cut wave behind, and
    // a wave that cannot be written leaves nothing.
    std::filesystem::path part = path;
    part += ".part";
    std::error_code error;
    bool written = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        written = out.write(data.data(), std::streamsize(data.size())) && out.flush();
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot be written\n", part.c_str());
    } else {
        std::filesystem::rename(part, path, error);
        if (!error)
            return true;
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
    }
    std::filesystem::remove(part, error);
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makewaves <list of waves> <output folder>\n");
        return 2;
    }
    const std::optional<std::vector<Wave>> waves = readList(argv[1]);
    if (!waves)
        return 1;
    const std::filesystem::path folder = argv[2];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    for (const Wave& wave : *waves) {
        Samples samples;
        for (const Tone& tone : wave.tones)
            addTone(samples, tone);
        if (!writeWave(samples, folder / (wave.name + ".wav")))
            return 1;
    }
    return 0;
}
