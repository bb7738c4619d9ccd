// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/stat.h>

// A copy of a data file's old bytes, kept outside the file's folder (in the player's state folder)
// while the file is rewritten in place, so that a game killed in the middle of the rewrite leaves
// nothing half-written for long: the next read of the file puts the old bytes back, and while a
// rewrite is under way in another game, a read gets the old bytes from the copy.
//
// The copy is named by the file's device and inode, "<device>-<inode>.journal", so that every path
// to the file finds it; it holds a header (the file's path, the old bytes' size and SHA-256, the
// new bytes' size and SHA-256) and then the old bytes. Its writer holds a lock on it for as long as
// the rewrite lasts, so that a read tells a rewrite under way from one whose game died.
class RewriteJournal
{
public:
    RewriteJournal() = default;
    // Lets go of the copy without removing it: the next read of the file settles it.
    ~RewriteJournal();
    RewriteJournal(const RewriteJournal&) = delete;
    RewriteJournal& operator=(const RewriteJournal&) = delete;

    // Keeps a copy of the old bytes of the open regular file at path (open for reading and
    // writing; status is its fstat, brought up to date here), which is about to be rewritten with
    // newBytes. False when the copy could not be made, with why: the file must then not be
    // rewritten. A copy that a killed game left of the same file is settled first.
    bool keep(const QByteArray& path, int file, struct stat& status, const QByteArray& newBytes,
              QString& why);
    // Ends the rewrite. When it is done (the new bytes are in the file and synced) the copy is
    // removed; otherwise the old bytes are put back into the file first, and the copy stays when
    // that fails too, for the next read to put them back.
    void finish(bool done);

    // The bytes that a read of the open regular file at path (status is its fstat) is to get
    // instead of the file's own: the old bytes while another game rewrites it in place. A copy
    // that a killed game left is settled first: the old bytes are put back when the file holds
    // neither its old nor its new bytes, and the copy is removed; when they cannot be put back,
    // they are what the read gets. Nothing when the file is to be read as it is, which costs one
    // look for a copy that normally is not there.
    static std::optional<QByteArray> bytesBeforeRewrite(const QByteArray& path, int file,
                                                        const struct stat& status);

    // While it lives, no rewrite in place of this user's games changes a file: it holds the copies'
    // folder locked shared, which a rewrite locks whole while it changes a file. Where it cannot
    // be had at once, a file is changing now, and bytesBeforeRewrite gives that file's old bytes.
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

    // The folder where the copies are kept: "zorbel2" in XDG_STATE_HOME when that is an absolute
    // path, else in ~/.local/state; empty when there is no home folder.
    static QByteArray folder();

private:
    QByteArray m_name;
    QByteArray m_old;
    int m_journal = -1;
    int m_file = -1;
    int m_changing = -1; // the copies' folder, locked whole while the file changes
};
