// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <type_traits>

// Runs install the first time the program reaches this call and never again, other callers waiting
// until it has run. install must be a lambda: each lambda has a type of its own, and so each call
// site its own once.
template <typename Install> void runOnce(Install install)
{
    static_assert(std::is_class_v<Install>,
                  "runOnce takes a lambda, so that each call has its own");
    [[maybe_unused]] static const bool done = (install(), true);
}
