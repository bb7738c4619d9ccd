// SPDX-License-Identifier: GPL-3.0-or-later

#include "HallOfFame.h"

#include "engine/Conversions.h"
#include "engine/DataFile.h"
#include "engine/Operation.h"

#include <algorithm>

using Conversions::leadingValue;

// Keeps the tables of the shared state in step with the file, and rates a finished game. Loading
// fills the state and also keeps a second copy with the encodings, which later saves use to write
// each entry as it was read. A failed read is remembered and blocks saving until a later read
// succeeds, but does not block clearing. Saves take the file's lock, collect the outcome as text,
// and tell the player after the lock is let go. The Drill is held by reference and must outlive
// this object.
HallOfFame::HallOfFame(Drill& drill) : m_drill(drill) {}

void HallOfFame::loadFame()
{
    // Emptied beforehand because a read that succeeds leaves it alone; an old reason would go on
    // blocking saves.
    m_unreadable.clear();
    m_read.tables = FameFile::load(FameFile::FileName, &m_unreadable, waiting(), &m_read.encodings);
    state().fame = m_read.tables;
}

void HallOfFame::saveFame()
{
    QString notSaved;
    QString unprotected;
    {
        DataFile::Lock lock(FameFile::FileName, waiting());
        // Copied out while the lock exists, as the message that needs it comes after the block.
        unprotected = lock.unprotectedFolder();
        notSaved = lock.held() ? saveTables(lock) : lock.error();
    }
    tellNotSaved(notSaved);
    if (notSaved.isEmpty())
        tellUnprotected(unprotected);
}

QString HallOfFame::saveTables(DataFile::Lock& lock)
{
    // Tables read from a file that could not be read lack its entries: they do not replace it.
    if (!m_unreadable.isEmpty())
        return m_unreadable;
    return write(lock, state().fame, m_read);
}

void HallOfFame::clearFame()
{
    QString notSaved;
    QString unprotected;
    {
        DataFile::Lock lock(FameFile::FileName, waiting());
        unprotected = lock.unprotectedFolder();
        // Goes past the check in saveTables on purpose of emptying the file: the entries of a file
        // that could not be read are not wanted here, so nothing is lost by replacing it.
        notSaved = lock.held() ? write(lock, {}) : lock.error();
    }
    tellNotSaved(notSaved);
    if (notSaved.isEmpty())
        tellUnprotected(unprotected);
}

QString HallOfFame::write(DataFile::Lock& lock, const FameFile::Tables& tables,
                          const FameFile::Contents& read)
{
    QString error;
    // An empty text means success to the callers, so a failure without a reason must be given one,
    // or it would pass for a finished save.
    if (!lock.save(FameFile::format(tables, read), &error) && error.isEmpty())
        error = QStringLiteral("unknown error");
    return error;
}

void HallOfFame::tellNotSaved(const QString& why, const FameEntry* entry)
{
    if (why.isEmpty())
        return;
    QString lost;
    if (entry && entry->name.isEmpty())
        lost = QStringLiteral(" The entry with the score %1 was not saved.").arg(entry->score);
    else if (entry)
        lost = QStringLiteral(" The entry of %1 with the score %2 was not saved.")
                   .arg(entry->name, entry->score);
    // All three values go in with one arg call, so a "%3" inside a typed name is left as it is and
    // not taken for a place to fill.
    m_drill.platform().showMessage(
        QStringLiteral("The Hall of Fame could not be saved: %1.%2 The file %3 is left as it was.")
            .arg(why, lost, FameFile::FileName));
}

void HallOfFame::tellUnprotected(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_drill.platform().showMessage(
        QStringLiteral("The Hall of Fame was saved, but in the folder %1 the game can make no "
                       "lock file, and its file system cannot lock %2 for every game that shares "
                       "it: another game saving it at the same moment could undo this save.")
            .arg(folder, FameFile::FileName));
}

DataFile::Waiting HallOfFame::waiting()
{
    // The function returned holds this object's pointer, so it must not be used after the object
    // is gone. The longest wait is looked up when the waiting happens.
    return [this](const std::function<bool()>& attempt) {
        return m_drill.platform().waitFor(attempt, m_longestWait);
    };
}

FameTable* HallOfFame::tableOfLength()
{
    // Goes by the last timed length alone. Practice leaves that length in the state, so a table
    // found here does not mean that the last game was timed.
    const std::optional<GameLength> length = timedLengthOfSeconds(state().timedLength);
    return length ? &state().fame[*length] : nullptr;
}

void HallOfFame::addToFame()
{
    loadFame();

    GameState& gameState = state();
    const Game& game = gameState.game;
    const qint64 rating = game.percentage();
    // The rating is a whole number, so the three cases leave no gap between them: 49 is bad, 50 to
    // 99 is okay, 100 has its own sound.
    if (rating == 100)
        gameState.nextSound = gameState.sounds.sound100;
    if (rating > 49 && rating < 100)
        gameState.nextSound = gameState.sounds.okSound;
    if (rating < 50)
        gameState.nextSound = gameState.sounds.badSound;
    m_drill.playSound();

    const qint64 score = game.score();
    // Checked against the tables just loaded, so that a player whose score earns no place is not
    // asked for a name.
    if (!rankOf(score))
        return;

    const QString name = m_drill.platform().askText(
        QStringLiteral("Congradulations! You made it to the Hall of Fame! Please enter your name!"),
        QStringLiteral("Hall Of Fame"), QStringLiteral("************"));

    // The player may have taken a while over the name, so the file is read afresh under the lock,
    // which is let go before any message, as a message waits for the player.
    const FameEntry entry{name, operationName(game.operation), QString::number(score)};
    QString notSaved;
    QString unprotected;
    bool outranked = false;
    {
        DataFile::Lock lock(FameFile::FileName, waiting());
        unprotected = lock.unprotectedFolder();
        // Without the lock, the tables loaded before the name was asked stay in use: the entry
        // still goes into memory, but the player is told that it was not saved.
        if (lock.held()) {
            m_unreadable.clear();
            m_read.tables = FameFile::tablesOf(lock.read(), &m_unreadable, &m_read.encodings);
            state().fame = m_read.tables;
        }
        // The place is looked up again, as the tables may have changed since the first check. A
        // place found also means that tableOfLength has a table.
        if (FameEntry* rank = rankOf(score)) {
            FameTable& table = *tableOfLength();
            const auto at = table.begin() + (rank - table.data());
            // Moves the entries from the new place on down by one, starting from the last so that
            // none is overwritten before it has moved. For rank 3, indexes 2 to 8 go to 3 to 9 and
            // the old rank 10 drops out; for rank 10 nothing moves.
            std::move_backward(at, table.end() - 1, table.end());
            *at = entry;
            notSaved = lock.held() ? saveTables(lock) : lock.error();
        } else {
            outranked = true;
        }
    }
    if (outranked) {
        tellOutranked(entry);
        return;
    }
    tellNotSaved(notSaved, &entry);
    if (notSaved.isEmpty())
        tellUnprotected(unprotected);
}

// Games sharing the file may fill the table while the name is typed; a score ties with an entry
// only below it.
void HallOfFame::tellOutranked(const FameEntry& entry)
{
    m_drill.platform().showMessage(
        QStringLiteral("While the name was typed, other games sharing the Hall of Fame filled "
                       "all its places with scores of %1 or more, so the score %1 was not "
                       "entered.")
            .arg(entry.score));
}

FameEntry* HallOfFame::rankOf(qint64 score)
{
    FameTable* table = tableOfLength();
    if (!table)
        return nullptr;
    // Takes the first entry that the score beats, which relies on the table standing from high to
    // low. With 2000, 1600 and 1500, a new 1600 passes over its equal and takes the third place. A
    // place marked "None" is taken by any score, even 0.
    const auto rank = std::find_if(table->begin(), table->end(), [&](const FameEntry& entry) {
        // Entries read from the file are taken as they stand, "None" and foreign scores too.
        return double(score) > leadingValue(entry.score) || entry.score == QStringLiteral("None");
    });
    // The pointer leads into the state's own table, so what is written through it changes that
    // table.
    return rank == table->end() ? nullptr : &*rank;
}
