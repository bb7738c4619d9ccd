// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontSetup.h"

#include <fontconfig/fontconfig.h>

#include <sched.h>

namespace {

// More than one processor to run on: otherwise the second thread only takes turns with the
// main one.
bool severalProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

} // namespace

FontSetup::FontSetup()
{
    if (severalProcessors())
        m_thread = std::thread([this] { std::call_once(m_done, [] { FcInit(); }); });
}

FontSetup::~FontSetup()
{
    finish();
}

void FontSetup::finish()
{
    std::call_once(m_done, [] { FcInit(); });
    if (m_thread.joinable())
        m_thread.join();
}
