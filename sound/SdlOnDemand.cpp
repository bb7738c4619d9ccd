// SPDX-License-Identifier: GPL-3.0-or-later
// SDL, loaded with the first sound instead of with the program: linked in, it brings some thirty
// libraries that the dynamic linker loads at every start, costing milliseconds and megabytes before
// the game shows anything, also with the sound off. Each SDL function the wave player calls is
// defined here, forwards to SDL's own and, when SDL cannot be loaded, fails as SDL's would.
#include <QLibrary>

#include <SDL.h>

namespace {

QFunctionPointer resolve(const char* name)
{
    static QLibrary sdl(QStringLiteral("SDL2-2.0"), 0);
    return sdl.resolve(name);
}

template <auto Function> auto* realFunction(const char* name)
{
    static auto* real = reinterpret_cast<decltype(Function)>(resolve(name));
    return real;
}

} // namespace

extern "C" {

int SDL_InitSubSystem(Uint32 flags)
{
    auto* real = realFunction<&SDL_InitSubSystem>("SDL_InitSubSystem");
    return real ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags)
{
    if (auto* real = realFunction<&SDL_QuitSubSystem>("SDL_QuitSubSystem"))
        real(flags);
}

SDL_bool SDL_SetHint(const char* name, const char* value)
{
    auto* real = realFunction<&SDL_SetHint>("SDL_SetHint");
    return real ? real(name, value) : SDL_FALSE;
}

SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* source, int freeSource, SDL_AudioSpec* wave,
                              Uint8** buffer, Uint32* length)
{
    auto* real = realFunction<&SDL_LoadWAV_RW>("SDL_LoadWAV_RW");
    return real ? real(source, freeSource, wave, buffer, length) : nullptr;
}

void SDL_FreeWAV(Uint8* buffer)
{
    if (auto* real = realFunction<&SDL_FreeWAV>("SDL_FreeWAV"))
        real(buffer);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int isCapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowedChanges)
{
    auto* real = realFunction<&SDL_OpenAudioDevice>("SDL_OpenAudioDevice");
    return real ? real(device, isCapture, desired, obtained, allowedChanges) : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID device)
{
    if (auto* real = realFunction<&SDL_CloseAudioDevice>("SDL_CloseAudioDevice"))
        real(device);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID device, int pauseOn)
{
    if (auto* real = realFunction<&SDL_PauseAudioDevice>("SDL_PauseAudioDevice"))
        real(device, pauseOn);
}

void SDL_LockAudioDevice(SDL_AudioDeviceID device)
{
    if (auto* real = realFunction<&SDL_LockAudioDevice>("SDL_LockAudioDevice"))
        real(device);
}

void SDL_UnlockAudioDevice(SDL_AudioDeviceID device)
{
    if (auto* real = realFunction<&SDL_UnlockAudioDevice>("SDL_UnlockAudioDevice"))
        real(device);
}

SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID device)
{
    auto* real = realFunction<&SDL_GetAudioDeviceStatus>("SDL_GetAudioDeviceStatus");
    return real ? real(device) : SDL_AUDIO_STOPPED;
}

} // extern "C"
