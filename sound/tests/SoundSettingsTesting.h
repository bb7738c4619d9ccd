// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/SoundSettings.h"

#include <QByteArray>
#include <QList>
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

// Sound settings stated as the lines of soundset.dat (UTF-8) that hold them, so that no test
// spells out how many lines the file has.

// The settings whose first lines are these, in file order, every other as in rest.
inline SoundSettings settingsOfLines(const QList<QByteArray>& lines, const SoundSettings& rest)
{
    SoundSettings settings = rest;
    for (qsizetype index = 0; index < lines.size() && index < qsizetype(SoundSettingLineCount);
         ++index)
        settings.*SoundSettingLines[index].field = QString::fromUtf8(lines[index]);
    return settings;
}

// A whole file that starts with these bytes, whole lines ended by CR LF: then a line for each
// setting past them, as rest holds it.
inline QByteArray wholeFile(QByteArray start, const SoundSettings& rest)
{
    for (qsizetype index = start.count('\n'); index < qsizetype(SoundSettingLineCount); ++index)
        start += (rest.*SoundSettingLines[index].field).toUtf8() + "\r\n";
    return start;
}
