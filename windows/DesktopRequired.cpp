// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopRequired.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previous = nullptr;

// Qt's warnings on the way (which plugin failed, and why) still go out as before; only its fatal
// message, after which it would abort, is replaced.
void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        previous(type, context, message);
        return;
    }
    std::fputs(DesktopRequired::Message, stderr);
    // Out of the middle of the application's construction: nothing of the game exists yet, and
    // nothing half built is destroyed on the way.
    std::_Exit(1);
}

} // namespace

DesktopRequired::DesktopRequired()
{
    previous = qInstallMessageHandler(handleMessage);
}

DesktopRequired::~DesktopRequired()
{
    qInstallMessageHandler(previous);
}
