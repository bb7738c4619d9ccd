// SPDX-License-Identifier: GPL-3.0-or-later

// Prints where the bench clicks in the game settings window, as shell assignments: the centres of
// its OK button and of its 300-second option, in pixels of the window's client area, taken from
// the window's own table so that the clicks follow the controls when they move.

#include "windows/GameSettingsLayout.h"

#include <cstdio>

int main()
{
    using namespace GameSettingsLayout;
    const Controls::Option<GameLength>* longest = LengthOptions.optionOf(GameLength::Seconds300);
    const QPoint ok = OkButton.pixels().center();
    const QPoint option = longest->place.pixels().center() + LengthFrame.pixels().topLeft();
    std::printf("ok_button=\"%d %d\"\noption_300=\"%d %d\"\n", ok.x(), ok.y(), option.x(),
                option.y());
    return 0;
}
