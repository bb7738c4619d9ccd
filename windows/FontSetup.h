// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>
#include <thread>

// Reads Fontconfig's configuration and caches on a second thread while the application connects
// to the display, so the first window appears sooner. Whichever thread comes first does the work,
// so start-up is never slower.
class FontSetup
{
public:
    FontSetup();
    ~FontSetup();
    FontSetup(const FontSetup&) = delete;
    FontSetup& operator=(const FontSetup&) = delete;

    // Returns once fontconfig is set up, doing it here if the second thread has not begun.
    void finish();

private:
    std::once_flag m_done;
    std::thread m_thread;
};
