// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/SoundSettings.h"

#include <QMetaType>
#include <QStringList>
#include <QTest>

// Lets tests hold sound settings in data tables and print them when a comparison fails.
Q_DECLARE_METATYPE(SoundSettings)

inline char* toString(const SoundSettings& settings)
{
    QStringList lines;
    for (const SoundSettingLine& line : SoundSettingLines)
        lines += settings.*line.field;
    return QTest::toString(lines.join(QStringLiteral(" | ")));
}
