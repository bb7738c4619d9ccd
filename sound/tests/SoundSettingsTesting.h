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

// Sound settings stated as the lines of soundset.dat (UTF-8) that hold them, so that no test
// spells out how many lines the file has.

// The text of each line that holds these settings, in file order: a switch "On" or "Off".
inline QStringList linesOfSettings(const SoundSettings& settings)
{
    QStringList lines;
    for (const SoundSettingLine& line : SoundSettingLines) {
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&line.field))
            lines += settings.**onOff ? QStringLiteral("On") : QStringLiteral("Off");
        else
            lines += settings.*std::get<SoundSettingLine::WaveFile>(line.field);
    }
    return lines;
}

inline char* toString(const SoundSettings& settings)
{
    return QTest::toString(linesOfSettings(settings).join(QStringLiteral(" | ")));
}

// The settings whose first lines are these, in file order, every other as in rest: a switch is
// on only when its line holds exactly "On".
inline SoundSettings settingsOfLines(const QList<QByteArray>& lines, const SoundSettings& rest)
{
    SoundSettings settings = rest;
    for (qsizetype index = 0; index < lines.size() && index < qsizetype(SoundSettingLineCount);
         ++index) {
        const SoundSettingLine::Field& field = SoundSettingLines[index].field;
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&field))
            settings.** onOff = lines[index] == "On";
        else
            settings.*std::get<SoundSettingLine::WaveFile>(field) = QString::fromUtf8(lines[index]);
    }
    return settings;
}

// A whole file that starts with these bytes, whole lines ended by CR LF: then a line for each
// setting past them, as rest holds it.
inline QByteArray wholeFile(QByteArray start, const SoundSettings& rest)
{
    const QStringList lines = linesOfSettings(rest);
    for (qsizetype index = start.count('\n'); index < lines.size(); ++index)
        start += lines[index].toUtf8() + "\r\n";
    return start;
}
