// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Held while the application object is built: when Qt cannot open a graphical desktop, it would
// abort with its own advice to reinstall the program, so this ends the program instead with a
// message that says what is missing, and exit status 1.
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
