// SPDX-License-Identifier: GPL-3.0-or-later

#include "HallOfFame.h"

#include "Conversions.h"
#include "DataFile.h"
#include "Operation.h"

#include <algorithm>

using Conversions::LeadingValue;
using Field = GameDisplay::Field;

HallOfFame::HallOfFame(Drill& drill) : m_drill(drill) {}

void HallOfFame::LoadFame()
{
    m_unreadable.clear();
    const FameFile::Tables tables = FameFile::Load(FileName, &m_unreadable, &m_encoding);
    modDeclarations& d = declarations();
    d.Fame60 = tables.Fame60;
    d.Fame120 = tables.Fame120;
    d.Fame300 = tables.Fame300;
}

void HallOfFame::SaveFame()
{
    TellNotSaved(SaveTables());
}

QString HallOfFame::SaveTables()
{
    // Tables read from a file that could not be read lack its entries: they do not replace it.
    if (!m_unreadable.isEmpty())
        return m_unreadable;
    const modDeclarations& d = declarations();
    return Write({d.Fame60, d.Fame120, d.Fame300});
}

void HallOfFame::ClearFame()
{
    QString notSaved;
    {
        const DataFile::FolderLock lock(FileName);
        notSaved = lock.held() ? Write({}) : lock.error();
    }
    TellNotSaved(notSaved);
}

QString HallOfFame::Write(const FameFile::Tables& tables)
{
    QString error;
    if (!FameFile::Save(FileName, tables, error, m_encoding) && error.isEmpty())
        error = QStringLiteral("unknown error");
    return error;
}

void HallOfFame::TellNotSaved(const QString& why)
{
    if (why.isEmpty())
        return;
    m_drill.platform().MsgBox(
        QStringLiteral("The Hall of Fame could not be saved: %1. The file %2 is left as it was.")
            .arg(why, FileName));
}

FameTable* HallOfFame::TableOfLength()
{
    modDeclarations& d = declarations();
    switch (d.TimedLength) {
    case 60:
        return &d.Fame60;
    case 120:
        return &d.Fame120;
    case 300:
        return &d.Fame300;
    }
    return nullptr;
}

void HallOfFame::AddtoFame()
{
    LoadFame();

    modDeclarations& d = declarations();
    const GameDisplay& display = m_drill.display();
    const QString percent = display.text(Field::Percent);
    const double rating = LeadingValue(percent.left(percent.indexOf(u'%') + 1));
    if (rating == 100)
        d.NextSound = d.Sound100;
    if (rating > 49 && rating < 100)
        d.NextSound = d.OKSound;
    if (rating < 50)
        d.NextSound = d.BadSound;
    m_drill.PlaySound();

    const QString score = display.text(Field::Score);
    if (!RankOf(score))
        return;

    const QString name = m_drill.platform().InputBox(
        QStringLiteral("Congradulations! You made it to the Hall of Fame! Please enter your name!"),
        QStringLiteral("Hall Of Fame"), QStringLiteral("************"));

    QString operation;
    for (Operation candidate : AllOperations) {
        if (display.text(Field::OperationSymbol) == OperationSymbol(candidate))
            operation = OperationName(candidate);
    }

    // The player may have taken a while over the name: what another game in this folder saved
    // meanwhile is read now, and nothing can come between this reading and the writing. The lock
    // is let go before any message, which waits for the player.
    QString notSaved;
    {
        const DataFile::FolderLock lock(FileName);
        if (lock.held())
            LoadFame();
        FameEntry* rank = RankOf(score);
        if (!rank)
            return;
        FameTable& table = *TableOfLength();
        const auto at = table.begin() + (rank - table.data());
        std::move_backward(at, table.end() - 1, table.end());
        *at = {name, operation, score};
        notSaved = lock.held() ? SaveTables() : lock.error();
    }
    TellNotSaved(notSaved);
}

FameEntry* HallOfFame::RankOf(const QString& score)
{
    FameTable* table = TableOfLength();
    if (!table)
        return nullptr;
    const auto rank = std::find_if(table->begin(), table->end(), [&](const FameEntry& entry) {
        return LeadingValue(score) > LeadingValue(entry.score) ||
               entry.score == QStringLiteral("None");
    });
    return rank == table->end() ? nullptr : &*rank;
}
