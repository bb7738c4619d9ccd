// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mutex>
#include <thread>

// Fontconfig's set-up, taken off the way to the first frame: it reads the font configuration and
// its caches on a second thread while the application connects to the display, and the font
// database that Qt fills before the first text is laid out then reads from it. Made at the top of
// main, before the application; finish() before the first window is made.
//
// Whichever of the two threads comes first does the work and the other waits for it, so the
// start-up is never slower than without it: on one processor, or on a machine so loaded that
// the second thread has not started by the time the fonts are needed, the main thread does it
// as it always did.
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
