// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Held while the application object is built. The game needs a graphical desktop: when Qt cannot
// open one (no display named, or a display that cannot be reached), it would abort with its own
// advice to reinstall the program. While an object of this class lives, that failure instead ends
// the program with a message that says what is missing, and the exit status 1.
class DesktopRequired
{
public:
    static constexpr auto Message =
        "Zorbel 2 needs a graphical desktop, and no display could be opened.\n";

    DesktopRequired();
    ~DesktopRequired();
    DesktopRequired(const DesktopRequired&) = delete;
    DesktopRequired& operator=(const DesktopRequired&) = delete;
};
