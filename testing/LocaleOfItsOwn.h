// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <optional>

// A locale of an 8-bit character set that a test builds for itself, so that it can start a game
// in that locale without root and whatever locales the system has: "en_US.ISO-8859-1", compiled
// by localedef into a folder of the test's own, which LOCPATH names to the processes it starts.
class LocaleOfItsOwn
{
public:
    static inline const QString Name = QStringLiteral("en_US.ISO-8859-1");

    LocaleOfItsOwn()
    {
        if (!m_folder.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("en_US"), QStringLiteral("-f"),
                         QStringLiteral("ISO-8859-1"), m_folder.filePath(Name)});
        if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
            localedef.exitCode() != 0)
            m_error = QStringLiteral("localedef failed: ") + localedef.errorString() + u' ' +
                      QString::fromLocal8Bit(localedef.readAllStandardError());
    }

    bool built() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The folder LOCPATH names.
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_error;
};

// Does to a process what the application object of Qt later than 6.4 does where the locale's
// character set is not UTF-8: it switches LC_CTYPE alone to the UTF-8 variant of the locale, or
// else to C.UTF-8, whatever character set the player's locale has. Called right after the
// application object, on every Qt, so that a test sees the game as the newer Qt leaves it. True
// when LC_CTYPE is UTF-8 then.
inline bool switchCharactersToUtf8()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        QByteArray name = std::setlocale(LC_CTYPE, nullptr);
        for (char end : {'.', '@'}) {
            if (const qsizetype at = name.indexOf(end); at >= 0)
                name.truncate(at);
        }
        if (!std::setlocale(LC_CTYPE, (name + ".UTF-8").constData()) &&
            !std::setlocale(LC_CTYPE, "C.UTF-8"))
            std::setlocale(LC_CTYPE, "C.utf8");
    }
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// What a process run to its end left: whether it ended by itself with exit code 0, and its output.
struct ProcessRun
{
    bool succeeded = false;
    QByteArray output;
    QByteArray errors;
};

// The locale a test runs the game in: the ISO-8859-1 one built for it, or C.UTF-8.
class ChosenLocale
{
public:
    explicit ChosenLocale(bool latin1)
    {
        if (latin1)
            m_built.emplace();
    }

    bool ready() const { return !m_built || m_built->built(); }
    QString error() const { return m_built ? m_built->error() : QString(); }
    QString name() const { return m_built ? LocaleOfItsOwn::Name : QStringLiteral("C.UTF-8"); }
    // The folder LOCPATH names; empty for a locale of the system.
    QString path() const { return m_built ? m_built->path() : QString(); }

private:
    std::optional<LocaleOfItsOwn> m_built;
};

// Runs program in the locale named by locale (LC_ALL), with locales looked up first in
// localePath when it is given, and waits at most two minutes for its end; a process that takes
// longer is killed, also when the test fails meanwhile (QProcess kills it when it goes).
inline ProcessRun runInLocale(const QString& program, const QStringList& arguments,
                              const QString& locale, const QString& localePath = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    if (!localePath.isEmpty())
        environment.insert(QStringLiteral("LOCPATH"), localePath);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun run;
    const bool ended = process.waitForFinished(120000);
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    run.succeeded =
        ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    return run;
}
