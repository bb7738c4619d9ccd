// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NamedPipe.h"
#include "TakenPermissions.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

// What a data file can be replaced by that a game cannot use as it is, as a column of a test's
// data table.
namespace DataFileReplacement {
Q_NAMESPACE

enum class Replacement
{
    Folder,
    LargeOneLine,
    LargeManyLines,
    Unreadable,
    NamedPipe,
    LinkToDevZero,
};
Q_ENUM_NS(Replacement)

} // namespace DataFileReplacement

// A data file replaced by a folder, by a very large file, by a file the game may not read, by a
// named pipe or by a link to an endless device, for as long as this lives.
class ReplacedFile
{
public:
    using Replacement = DataFileReplacement::Replacement;

    // The size of the large files.
    static constexpr qsizetype Large = 40 * 1024 * 1024;

    // What the replacements that are files hold: the one large line follows oneLineStart, the
    // many lines are line again and again, and the unreadable file holds unreadable.
    struct Contents
    {
        QByteArray oneLineStart;
        QByteArray line;
        QByteArray unreadable;
    };

    // The column "replacement" and a row of each replacement, named after the file.
    static void addRows(const QString& fileName)
    {
        QTest::addColumn<Replacement>("replacement");
        const QByteArray name = fileName.toLatin1();
        QTest::addRow("%s a folder", name.data()) << Replacement::Folder;
        QTest::addRow("%s 40 MB in one line", name.data()) << Replacement::LargeOneLine;
        QTest::addRow("%s 40 MB of lines", name.data()) << Replacement::LargeManyLines;
        QTest::addRow("%s without read permission", name.data()) << Replacement::Unreadable;
        QTest::addRow("%s a named pipe", name.data()) << Replacement::NamedPipe;
        QTest::addRow("%s a link to /dev/zero", name.data()) << Replacement::LinkToDevZero;
    }

    // Puts the replacement in place of the file, which is not there yet. The test fails where it
    // cannot (QTest::currentTestFailed()); see holds() for the unreadable file.
    void make(Replacement replacement, const QString& file, const Contents& contents)
    {
        switch (replacement) {
        case Replacement::Folder:
            QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
            break;
        case Replacement::LargeOneLine:
            before = contents.oneLineStart + QByteArray(Large, 'x');
            QVERIFY(writeBytes(file, before));
            break;
        case Replacement::LargeManyLines:
            before = contents.line.repeated(Large / contents.line.size());
            QVERIFY(writeBytes(file, before));
            break;
        case Replacement::Unreadable:
            before = contents.unreadable;
            QVERIFY(writeBytes(file, before));
            unreadable.emplace(file, QFile::ReadOwner);
            QVERIFY(unreadable->taken());
            break;
        case Replacement::NamedPipe:
            pipe.emplace(file);
            QVERIFY(pipe->made());
            break;
        case Replacement::LinkToDevZero:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
            break;
        }
    }

    // Whether the replacement holds for this process: false where it reads the unreadable file
    // all the same, and the test skips.
    bool holds() const { return !unreadable || unreadable->holds(); }

    // Whether the replacement is a folder, a named pipe or a link to an endless device: no save
    // may read or replace it.
    static bool standsInTheWay(Replacement replacement)
    {
        return replacement == Replacement::Folder || replacement == Replacement::NamedPipe ||
               replacement == Replacement::LinkToDevZero;
    }

    // For a replacement that stands in the way: the player was told once, on saving, and the
    // replacement still stands.
    void checkStillStands(Replacement replacement, const QString& file,
                          const QStringList& messages) const
    {
        // A named pipe is never read as a file, nor replaced: the player is told on saving.
        if (replacement == Replacement::NamedPipe) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains("could not be saved"), qPrintable(messages[0]));
            QVERIFY(pipe->stands());
        }
        // Nor is an endless device, nor replaced.
        if (replacement == Replacement::LinkToDevZero) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains("could not be saved"), qPrintable(messages[0]));
            QCOMPARE(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
        }
        if (replacement == Replacement::Folder) {
            QCOMPARE(messages.size(), 1);
            qInfo("Told: %s", qPrintable(messages[0]));
            QVERIFY(QFileInfo(file).isDir() && QFileInfo::exists(file + QStringLiteral("/inside")));
        }
    }

    // For a replacement that is a file the game could not read, or not whole: the player was told
    // once, on saving, in a message that starts with told and names a large file's size, and the
    // file still holds what it held.
    void checkKeptWhole(Replacement replacement, const QString& file, const QStringList& messages,
                        const QString& told) const
    {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(told), qPrintable(messages[0]));
        if (replacement != Replacement::Unreadable)
            QVERIFY2(messages[0].contains("larger than 4 MiB"), qPrintable(messages[0]));
        QVERIFY(readBytes(file) == before);
    }

    // What the file held as the replacement was made; empty where it is no file.
    QByteArray before;
    // The guard that keeps the unreadable file unreadable, and the named pipe.
    std::optional<TakenPermissions> unreadable;
    std::optional<NamedPipe> pipe;
};
