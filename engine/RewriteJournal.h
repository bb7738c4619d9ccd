// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/stat.h>

// A copy of a data file's old bytes, kept in the player's state folder while the file is rewritten
// in place, so that a game killed in the middle leaves nothing half-written: the next read puts the
// old bytes back. It is named by the file's device and inode so that every path to the file finds
// it, and locked by its writer so that a read tells a rewrite under way from one whose game died.
class RewriteJournal
{
public:
    RewriteJournal() = default;
    // Lets go of the copy without removing it: the next read of the file settles it.
    ~RewriteJournal();
    RewriteJournal(const RewriteJournal&) = delete;
    RewriteJournal& operator=(const RewriteJournal&) = delete;

    // Keeps a copy of the old bytes of the open file at path (status is its fstat, brought up to
    // date here) before it is rewritten with newBytes; when false, the file must not be rewritten.
    bool keep(const QByteArray& path, int file, struct stat& status, const QByteArray& newBytes,
              QString& why);
    // Removes the copy when the rewrite is done; otherwise puts the old bytes back first, and keeps
    // the copy when that fails too, for the next read to put them back.
    void finish(bool done);

    // The bytes a read of the open file at path is to get instead of the file's own: the old bytes
    // while another game rewrites it, or those a killed game's copy holds when they cannot be put
    // back. Nothing when the file is to be read as it is, at the cost of one look for a copy.
    static std::optional<QByteArray> bytesBeforeRewrite(const QByteArray& path, int file,
                                                        const struct stat& status);

    // While it lives, no rewrite in place by this user's games changes a file: it holds the copies'
    // folder locked shared, which a rewrite locks whole while it changes a file. It does not wait,
    // as bytesBeforeRewrite gives the old bytes of a file that is changing.
    class ReadLock
    {
    public:
        ReadLock();
        ~ReadLock();
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;

    private:
        int m_folder = -1;
    };

    // "zorbel2" in XDG_STATE_HOME when that is an absolute path, else in ~/.local/state; empty when
    // there is no home folder.
    static QByteArray folder();

private:
    QByteArray m_name;
    QByteArray m_old;
    int m_journal = -1;
    int m_file = -1;
    int m_changing = -1; // the copies' folder, locked whole while the file changes
};
