// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// Files as tests prepare and read them back: all bytes at once, nothing when a file can't be read.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines of a file's bytes, each byte as one character, a backslash as two and a CR as "\\r",
// so that QCOMPARE of two files says which line differs and how, and tells every byte apart.
inline QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines << QString::fromLatin1(line)
                     .replace(u'\\', QStringLiteral("\\\\"))
                     .replace(u'\r', QStringLiteral("\\r"));
    return lines;
}
