// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zorbel.h"

#include "Controls.h"
#include "HallOfFame.h"
#include "frmHallofFame.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Message boxes and prompts belong to the window the player is working in.
QWidget* PromptParent(QWidget* fallback)
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : fallback;
}

// A modal step of a handler: the message box or the name prompt. The countdown's ticks are held
// while it is up and until the handler that asked for it has returned to the event loop, so that
// the rest of that handler (the new sound settings taking effect, say) runs before a game ends on
// those ticks.
class ModalStep
{
public:
    explicit ModalStep(frmZorbel& window) : m_window(window) { m_window.drill().HoldTicks(); }
    ~ModalStep()
    {
        QMetaObject::invokeMethod(
            &m_window, [window = &m_window] { window->drill().ReleaseTicks(); },
            Qt::QueuedConnection);
    }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

private:
    frmZorbel& m_window;
};

} // namespace

Zorbel::Zorbel() : m_frmZorbel(m_declarations, *this) {}

void Zorbel::MsgBox(const QString& text)
{
    const ModalStep step(m_frmZorbel);
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(Title), text, QMessageBox::Ok,
                    PromptParent(&m_frmZorbel));
    box.exec();
}

QString Zorbel::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const ModalStep step(m_frmZorbel);
    return QInputDialog::getText(PromptParent(&m_frmZorbel), title, prompt, QLineEdit::Normal,
                                 defaultText);
}

bool Zorbel::sndPlaySound(const QString& path)
{
    return m_player.play(path);
}

void Zorbel::Randomize()
{
    m_random.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

double Zorbel::Rnd()
{
    return m_random.generateDouble();
}

void Zorbel::AddtoFame()
{
    HallOfFame(m_frmZorbel.drill()).AddtoFame();
}

void Zorbel::ShowHallofFame()
{
    Controls::ShowWindow(m_frmHallofFame,
                         [this] { return new frmHallofFame(m_frmZorbel.drill(), &m_frmZorbel); });
}
