// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// The program's command line, read before the application opens a display: --help and
// --version are answered on the terminal, Qt's own options are left to the application object,
// and any other argument is refused.
namespace CommandLine {

// The status to exit with when the command line has been answered here; none when the game is
// to start.
std::optional<int> answer(int argc, char* argv[]);

} // namespace CommandLine
