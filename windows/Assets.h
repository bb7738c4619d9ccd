#pragma once

#include <QIcon>
#include <QStringList>

// The game's pictures, compiled into the program: the banner with its renderings for denser
// screens, and the program icon in every size a desktop may ask for.
namespace Assets {

// The files of the banner at 250 x 100 pixels, then at twice and three times that.
QStringList Banner();
QIcon ProgramIcon();

} // namespace Assets
