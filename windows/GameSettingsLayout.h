// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/Operation.h"
#include "forms/OptionTable.h"

#include <QSize>

#include <algorithm>
#include <iterator>

// The frames of the game settings window and the options in them, in their order on screen, with
// their places in twips: a frame's in the window, an option's in its frame.
namespace GameSettingsLayout {

inline constexpr Controls::Twips LengthFrame{120, 120, 1695, 1695};
inline constexpr Controls::Twips OperationFrame{1920, 120, 1935, 1695};

// The left edge of a frame's options, the depth of the caption band above them and of the
// frame's border below them.
inline constexpr int OptionLeft = 120;
inline constexpr int CaptionBand = 240;
inline constexpr int BottomBorder = 15;

inline constexpr Controls::StackedOption<GameLength> LengthColumn[] = {
    {GameLength::Seconds60, "opt60sec", 1215, 435},
    {GameLength::Seconds120, "opt120sec", 1335, 375},
    {GameLength::Seconds300, "opt300sec", 1335, 315},
    {GameLength::Practice, "optPractice", 1335, 255},
};

// The length options share out their frame's room below the caption band.
inline constexpr auto LengthOptions = Controls::stackedOptions(
    Controls::sharingOut(OptionLeft, CaptionBand, LengthFrame.height - BottomBorder,
                         std::size(LengthColumn)),
    LengthColumn);

// The first operation option stands lower than its column's spacing would put it, and no even
// spacing gives every option its pixels, so each has a place of its own.
inline constexpr auto OperationOptions = Controls::optionTable<Operation>({
    {Operation::Addition, "optAdd", {OptionLeft, 360, 1095, 255}},
    {Operation::Subtraction, "optSub", {OptionLeft, 600, 1335, 375}},
    {Operation::Multiplication, "optMul", {OptionLeft, 960, 1455, 255}},
    {Operation::Division, "optDiv", {OptionLeft, 1320, 1215, 255}},
});

// The controls under the frames stand at their depths below the frames' lower edge, and the
// window ends below the range boxes, so that a frame grown for one more option moves them all.
inline constexpr int FramesBottom = std::max(LengthFrame.bottom(), OperationFrame.bottom());
inline constexpr Controls::Twips RangeLabel{120, FramesBottom + 105, 1215, 255};
inline constexpr Controls::Twips RangeStartBox{120, FramesBottom + 345, 495, 285};
inline constexpr Controls::Twips RangeDash{600, FramesBottom + 345, 255, 255};
inline constexpr Controls::Twips RangeEndBox{840, FramesBottom + 345, 495, 285};
inline constexpr Controls::Twips CancelButton{1800, FramesBottom + 225, 975, 375};
inline constexpr Controls::Twips OkButton{2880, FramesBottom + 225, 975, 375};
inline constexpr QSize WindowSize{3960, RangeStartBox.bottom() + 90};

static_assert(LengthOptions.hasOptionOfEvery(AllGameLengths), "every length has its option");
static_assert(OperationOptions.hasOptionOfEvery(AllOperations), "every operation has its option");

} // namespace GameSettingsLayout
