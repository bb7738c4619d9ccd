// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <type_traits>

// Runs install the first time the program reaches this call, and never again: for what is set up
// once for the whole program (an accessibility factory, font substitutes, resources) where it is
// first needed. The first caller waits until install has run, also when several threads call at
// once. Each lambda has a type of its own, so each call written out gets its own once; hence
// install must be a lambda (or another class type), not a function pointer that call sites share.
template <typename Install> void runOnce(Install install)
{
    static_assert(std::is_class_v<Install>,
                  "runOnce takes a lambda, so that each call has its own");
    [[maybe_unused]] static const bool done = (install(), true);
}
