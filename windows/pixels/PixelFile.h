// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// A picture stored as its pixels, which the program shows without decoding it: a header of four
// 32-bit words in the byte order of the machine built for (a mark, the width, the height and the
// QImage::Format of the rows), then the rows of 32-bit pixels with no padding.
namespace PixelFile {

inline constexpr std::uint32_t Mark = 0x5a504958; // "ZPIX"
inline constexpr int HeaderWords = 4;

} // namespace PixelFile
