// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "fame/HallOfFame.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <malloc.h>

namespace {

// Message boxes and prompts belong to the window the player is working in.
QWidget* promptParent(QWidget* fallback)
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : fallback;
}

// A modal step of a handler (the message box or the name prompt): the countdown's ticks are held
// until the handler has returned to the event loop, so that the rest of it (new sound settings
// taking effect, say) runs before a game ends on those ticks.
class ModalStep
{
public:
    explicit ModalStep(MainWindow& window) : m_window(window) { m_window.drill().holdTicks(); }
    ~ModalStep()
    {
        QMetaObject::invokeMethod(
            &m_window, [window = &m_window] { window->drill().releaseTicks(); },
            Qt::QueuedConnection);
    }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

private:
    MainWindow& m_window;
};

} // namespace

Application::Application() : m_mainWindow(m_state, *this)
{
    QObject::connect(&m_mainWindow.drill(), &Drill::timedGameEnded, &m_mainWindow,
                     [this] { endTimedGame(); });
}

// The end of a timed game, in the order the player meets it: the rating and the offer of a place
// in the Hall of Fame, then the Hall of Fame window.
void Application::endTimedGame()
{
    HallOfFame(m_mainWindow.drill()).addToFame();
    // The name prompt has gone: the heap it freed goes back to the system before the Hall of
    // Fame window is made, which would otherwise hold its own window beside it at the peak.
    malloc_trim(0);
    m_mainWindow.showHallOfFame();
}

void Application::showMessage(const QString& text, const QString& description)
{
    m_mainWindow.sayJudgementNow();
    const ModalStep step(m_mainWindow);
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(Title), text, QMessageBox::Ok,
                    promptParent(&m_mainWindow));
    box.setAccessibleDescription(description);
    box.exec();
}

QString Application::askText(const QString& prompt, const QString& title,
                             const QString& defaultText)
{
    const ModalStep step(m_mainWindow);
    QInputDialog dialog(promptParent(&m_mainWindow));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The one prompt of the game asks for the player's name, over a row of stars.
    if (auto* box = dialog.findChild<QLineEdit*>())
        box->setAccessibleDescription(NamePromptDescription);
    // Both buttons enter the score; Cancel, as Escape, with no name.
    // The dialog makes its buttons as its texts are first asked for.
    dialog.okButtonText();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setAccessibleDescription(
                QStringLiteral("Enters your score in the Hall of Fame under the name in the box"));
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setAccessibleDescription(QStringLiteral(
                "Enters your score in the Hall of Fame with no name, as Escape does"));
    }
    // The buttons have their icons now. Looking them up in the icon theme read and kept the
    // theme's index, some 0.5 MB of heap, for icons no other window asks for: setting the same
    // search paths again drops what was read, and the heap goes back to the system before the
    // prompt shows, when the game's memory peaks.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
    malloc_trim(0);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

bool Application::playWave(const QString& path)
{
    return m_player.play(path);
}

// Only painting and the like are handled: a key or a click meanwhile cannot start anything in the
// game while it is in the middle of a save, and the countdown's ticks wait as in a modal step.
bool Application::waitFor(const std::function<bool()>& attempt, std::chrono::milliseconds longest)
{
    const ModalStep step(m_mainWindow);
    QDeadlineTimer giveUp(longest);
    while (!attempt()) {
        if (giveUp.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    return true;
}

void Application::seedRandom()
{
    m_random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

double Application::random()
{
    return m_random.generateDouble();
}
