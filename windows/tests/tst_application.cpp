// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/fakes/ScriptedPlayer.h"
#include "fame/FameFile.h"
#include "fame/HallOfFameWindow.h"
#include "sound/SoundSettingsWindow.h"
#include "windows/Application.h"
#include "windows/GameSettingsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// The application object as the rules of the game see it: its message box, its name prompt, its
// random numbers, its wave playback and its Hall of Fame.
class tst_Application : public QObject
{
    Q_OBJECT

private slots:
    void showMessage();
    void rejectedRangeShowsTheMessageOverTheSettings();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added, so the two names must stay in step.
    void askText_data();
    void askText();
    void randomNumbers();
    void playsTheSoundsLoadedAtStartUp();
    void hallOfFameFromTheMenu();
    void endOfATimedGame_data();
    void endOfATimedGame();
    void messageOpenAcrossTheLastTick_data();
    void messageOpenAcrossTheLastTick();
};

namespace {

// Runs an action on the next modal window as soon as it is up; the caller then opens it.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // The poll is set up before the modal window exists because opening one blocks the caller in a
    // nested event loop, and only something driven by that loop, such as this timer, can still
    // act. Each call must be followed by a modal window, since an unused poll would act on
    // whichever one comes up later.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, because the action may process events and a second
            // timeout would run it again. deleteLater is needed because the timer is still
            // emitting the signal that called this lambda.
            poll->deleteLater();
            poll->stop();
            act(modal);
        }
    });
    poll->start(10);
}

// An empty folder of its own as the current folder, for "fame.dat".
struct InEmptyFolder
{
    // Both members are initialised before the constructor's body runs, so the old path is recorded
    // before the current folder changes.
    QTemporaryDir folder;
    QString previous = QDir::currentPath();
    InEmptyFolder() { QDir::setCurrent(folder.path()); }
    // This body runs before the members are destroyed, so the process has left the folder by the
    // time QTemporaryDir removes it.
    ~InEmptyFolder() { QDir::setCurrent(previous); }
};

// Saves a 60-second table whose ranks follow the order of the list: {"Ann"} puts Ann at rank 0
// with the score 10 and leaves the other ranks as a new table has them. It writes to the current
// folder, so an InEmptyFolder should be in place first.
bool writeFame(const QStringList& firstNames)
{
    FameFile::Tables tables;
    for (int rank = 0; rank < firstNames.size(); ++rank)
        tables[GameLength::Seconds60][rank] = {firstNames[rank], QStringLiteral("Addition"),
                                               QStringLiteral("10")};
    QString error;
    return FameFile::save(QStringLiteral("fame.dat"), tables, &error);
}

// The name shown at the top rank; the window must have a label called Name1, as the pointer is
// used unchecked.
QString name1Text(const QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("Name1"))->text();
}

// Watches the modal windows as they come up, one after the other. While the first is open, the
// timer's ticks come; then it is closed. The others are answered at once, the name prompt with a
// name. Each is logged by its text (a message box) or its title (the prompt).
class ModalWatch
{
public:
    // Public because the callback writes its own lines here too, which puts messages, ticks and
    // closing into one sequence that can be compared as a whole.
    QStringList log;

    // Polling begins at once, so the watch has to be built before the click that opens the first
    // window.
    explicit ModalWatch(std::function<void()> whileFirstOpen)
        : m_whileFirstOpen(std::move(whileFirstOpen))
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { look(); });
        m_poll.start(10);
    }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The same window is found again on every poll while it is open, so those already handled
        // are skipped. A QPointer turns null when its window is destroyed, so a new window at a
        // reused address is not taken for an old one.
        if (!modal || std::any_of(m_seen.cbegin(), m_seen.cend(),
                                  [modal](const QPointer<QWidget>& seen) { return seen == modal; }))
            return;
        m_seen << modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const QString text = box->text();
            // What follows this phrase is cut off to keep the expected logs short: "The sound
            // settings could not be saved..." is logged as "The sound settings". Without the
            // phrase, indexOf gives -1 and the whole text is kept.
            const qsizetype failed = text.indexOf(QStringLiteral(" could not be saved"));
            log << (failed < 0 ? text : text.left(failed));
        } else {
            log << modal->windowTitle();
        }
        // The current window is already in the list, so a size above 1 means it is not the first.
        if (m_seen.size() > 1) {
            answer(modal);
            return;
        }
        // Run apart from the watch, which goes on answering what the ticks may bring up.
        QMetaObject::invokeMethod(
            &m_poll,
            [this, first = QPointer<QWidget>(modal)] {
                m_whileFirstOpen();
                // Logged before the window is answered, so whatever the closing sets off is listed
                // after it.
                log << QStringLiteral("closed");
                // The ticks may have destroyed the window, in which case the pointer is null and
                // nothing is left to answer.
                if (first)
                    answer(first);
            },
            Qt::QueuedConnection);
    }

    // The prompt is accepted through its own methods so that the name is certain; any other window
    // gets the Return key, which presses a message box's default button.
    static void answer(QWidget* modal)
    {
        if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
            prompt->setTextValue(QStringLiteral("Tester"));
            prompt->accept();
        } else {
            QTest::keyClick(modal, Qt::Key_Return);
        }
    }

    std::function<void()> m_whileFirstOpen;
    QList<QPointer<QWidget>> m_seen;
    // Declared last and so destroyed first: no timeout can reach the other members once they are
    // gone. It is also the context of the queued call, which is dropped along with it.
    QTimer m_poll;
};

} // namespace

void tst_Application::showMessage()
{
    Application application;
    QString title;
    QString text;
    QList<QAbstractButton*> buttons;
    bool modal = false;
    // The lambda only records into the locals; the comparisons come after showMessage has
    // returned, and fail on empty values if no box came up.
    whenModal([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons();
        modal = box->isModal();
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QTest::keyClick(box, Qt::Key_Return);
    });
    application.showMessage(QStringLiteral("Incorrect Range Usage"), {});
    QCOMPARE(title, QStringLiteral("Zorbel 2"));
    QCOMPARE(text, QStringLiteral("Incorrect Range Usage"));
    QCOMPARE(buttons.size(), 1);
    QVERIFY(modal);
}

void tst_Application::rejectedRangeShowsTheMessageOverTheSettings()
{
    Application application;
    application.window().show();
    application.window().findChild<QAction*>(QStringLiteral("mnuStart"))->trigger();
    // Held in a QPointer so that the checks at the end can tell a deleted window from one that is
    // still there.
    QPointer<GameSettingsWindow> settings = application.window().findChild<GameSettingsWindow*>();
    QVERIFY(settings);
    auto* end = settings->findChild<QLineEdit*>(QStringLiteral("txtRange2"));
    // With the old text selected, the typed 16 replaces it instead of being added to it.
    end->selectAll();
    QTest::keyClicks(end, "16");

    QString text;
    whenModal([&](QWidget* shown) {
        text = qobject_cast<QMessageBox*>(shown)->text();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    settings->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(text, QStringLiteral("Incorrect Range Usage"));
    // Gives pending events, deferred deletion among them, a chance to run; a window that had been
    // closed and marked for deletion would otherwise still pass the next check.
    QTest::qWait(0);
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
}

void tst_Application::askText_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // A null typed text means the default is left alone, so OK has to return "Player".
    QTest::newRow("OK with the default") << true << QString() << "Player";
    QTest::newRow("OK with a name") << true << "Ann"
                                    << "Ann";
    // A name is typed here as well, to show that Cancel discards it and gives an empty result.
    QTest::newRow("Cancel") << false << "Ann" << QString();
}

void tst_Application::askText()
{
    QFETCH(bool, confirm);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    Application application;
    QString title;
    QString prompt;
    QString shownDefault;
    whenModal([&](QWidget* shown) {
        auto* dialog = qobject_cast<QInputDialog*>(shown);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        prompt = dialog->labelText();
        shownDefault = dialog->textValue();
        if (!typed.isNull())
            dialog->setTextValue(typed);
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
    const QString answer = application.askText(
        QStringLiteral("Your name?"), QStringLiteral("Hall of Fame"), QStringLiteral("Player"));
    QCOMPARE(title, QStringLiteral("Hall of Fame"));
    QCOMPARE(prompt, QStringLiteral("Your name?"));
    QCOMPARE(shownDefault, QStringLiteral("Player"));
    QCOMPARE(answer, result);
}

// Checks the range and spread of the numbers, not their exact values, as the seed differs between
// runs.
void tst_Application::randomNumbers()
{
    Application application;
    application.seedRandom();
    QSet<double> seen;
    for (int draw = 0; draw < 1000; ++draw) {
        const double r = application.random();
        QVERIFY2(r >= 0 && r < 1, qPrintable(QString::number(r)));
        seen << r;
    }
    // Up to nine repeats are tolerated. A generator with only 32768 distinct values would repeat
    // about 15 times in 1000 draws (499500 pairs / 32768) and would usually fail.
    QVERIFY2(seen.size() > 990,
             qPrintable(QStringLiteral("only %1 different numbers of 1000").arg(seen.size())));
}

void tst_Application::playsTheSoundsLoadedAtStartUp()
{
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    // The settings file is looked for in the current folder, so the change comes before the file
    // is written and before the application is built.
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString chime = QStringLiteral(GAME_SOUNDS "/correct.wav");
    QFile file(QStringLiteral("soundset.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One entry per line: sound on, the right answer's wave, the wrong answer's wave, which does
    // not exist, and three blank entries.
    file.write("On\r\n" + QFile::encodeName(chime) + "\r\nmissing.wav\r\n\r\n\r\n\r\n");
    file.close();
    // SDL's disk driver writes what the device plays to a file.
    const QString device = folder.filePath(QStringLiteral("device.raw"));
    // These have to be set before the application is built, since SDL reads them when it starts
    // its audio.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(device));
    qputenv("SDL_DISKAUDIODELAY", "5");
    QFile wave(chime);
    QVERIFY(wave.open(QIODevice::ReadOnly));
    // The samples, after the wave's header.
    const QByteArray samples = wave.readAll().sliced(44);

    Application application;
    Drill& drill = application.window().drill();
    drill.state().nextSound = drill.state().sounds.correctSound;
    drill.playSound();
    // Reopens the file on each call because it grows while the sound plays; until it exists the
    // result is empty, which contains no samples.
    const auto played = [&device] {
        QFile output(device);
        return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
    };
    // A search rather than a comparison, as the device may write silence before and after the
    // wave. Playback runs on while the test waits, hence the retries.
    QTRY_VERIFY_WITH_TIMEOUT(played().contains(samples), 10000);

    QString message;
    // Set up before playSound, which does not return until the message about the missing wave is
    // dismissed.
    whenModal([&](QWidget* shown) {
        message = qobject_cast<QMessageBox*>(shown)->text();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    drill.state().nextSound = drill.state().sounds.wrongSound;
    drill.playSound();
    QCOMPARE(message, QStringLiteral("Error!"));
    QVERIFY(QDir::setCurrent(before));
}

void tst_Application::hallOfFameFromTheMenu()
{
    // Declared before the application so that it is destroyed after it, keeping the current folder
    // in place for the application's whole life.
    InEmptyFolder here;
    QVERIFY(writeFame({"Ann"}));
    Application application;
    application.window().show();
    QAction* menu = application.window().findChild<QAction*>(QStringLiteral("mnuHallofFame"));

    menu->trigger();
    QPointer<HallOfFameWindow> shown = application.window().findChild<HallOfFameWindow*>();
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QCOMPARE(name1Text(shown), QStringLiteral("Ann"));

    // Shown again while open: the same window, still showing what it held.
    QVERIFY(writeFame({"Bob"}));
    menu->trigger();
    QCOMPARE(application.window().findChildren<HallOfFameWindow*>().size(), 1);
    QCOMPARE(application.window().findChild<HallOfFameWindow*>(), shown.data());
    QCOMPARE(name1Text(shown), QStringLiteral("Ann"));

    shown->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
    // The window is deleted only once the event loop runs, so this waits for the pointer to turn
    // null; the next trigger then has to build a new window, which reads Bob from the file.
    QTRY_VERIFY(shown.isNull());
    menu->trigger();
    shown = application.window().findChild<HallOfFameWindow*>();
    QVERIFY(shown);
    QCOMPARE(name1Text(shown), QStringLiteral("Bob"));
}

void tst_Application::endOfATimedGame_data()
{
    QTest::addColumn<bool>("openBefore");
    QTest::newRow("window closed") << false;
    QTest::newRow("window open") << true;
}

// One right answer in a 60-second game, then the last tenths tick away on the real timer: the
// name prompt comes, the entry is saved, and the Hall of Fame window is shown.
void tst_Application::endOfATimedGame()
{
    QFETCH(bool, openBefore);
    InEmptyFolder here;
    Application application;
    MainWindow& main = application.window();
    main.show();
    if (openBefore)
        main.findChild<QAction*>(QStringLiteral("mnuHallofFame"))->trigger();
    // Null in the "window closed" row, which the later comparisons rely on.
    QPointer<HallOfFameWindow> before = main.findChild<HallOfFameWindow*>();

    // The settings are accepted unchanged; the entry expected below shows that they stand for a
    // 60-second game of addition.
    main.findChild<QAction*>(QStringLiteral("mnuStart"))->trigger();
    main.findChild<GameSettingsWindow*>()
        ->findChild<QPushButton*>(QStringLiteral("cmdOK"))
        ->click();
    GameDisplay& display = main.display();
    using Field = GameDisplay::Field;
    // The numbers are random, so the right answer is worked out from what is displayed.
    const int sum = display.text(Field::Num1).toInt() + display.text(Field::Num2).toInt();
    auto* answer = main.findChild<QLineEdit*>(QStringLiteral("txtAnswer"));
    QTest::keyClicks(answer, QString::number(sum));
    QTest::keyClick(answer, Qt::Key_Return);
    QCOMPARE(display.text(Field::Score), QStringLiteral("100"));

    QString prompt;
    bool windowBeforeName = false;
    whenModal([&](QWidget* shown) {
        auto* dialog = qobject_cast<QInputDialog*>(shown);
        QVERIFY(dialog);
        prompt = dialog->windowTitle() + u'|' + dialog->textValue();
        // True if a window has appeared that was not there before the game ended: any window in
        // the "window closed" row, a different one in the other. It has to be looked up while the
        // prompt is still open.
        windowBeforeName = main.findChild<HallOfFameWindow*>() != before.data();
        dialog->setTextValue(QStringLiteral("Tester"));
        dialog->accept();
    });
    // Leaves three tenths on the clock; the waiting on the next line runs the event loop, in which
    // the real timer uses them up.
    countDownTo(main.drill(), 3);
    QTRY_VERIFY(!prompt.isEmpty());

    QCOMPARE(prompt, QStringLiteral("Hall Of Fame|************"));
    QVERIFY(!windowBeforeName);
    QCOMPARE(display.text(Field::Counter), QStringLiteral("0.0"));
    FameFile::Tables expected;
    expected[GameLength::Seconds60][0] = {"Tester", "Addition", "100"};
    QCOMPARE(FameFile::load(QStringLiteral("fame.dat")), expected);

    auto* shown = main.findChild<HallOfFameWindow*>();
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    // Either the window opened earlier is reused, or, with before null, the one found is new.
    QCOMPARE(shown == before.data(), openBefore);
    // A window that was open comes to the front unchanged; its option shows the new entry.
    QCOMPARE(name1Text(shown), openBefore ? QStringLiteral("None") : QStringLiteral("Tester"));
    QTest::mouseClick(shown->findChild<QRadioButton*>(QStringLiteral("opt60")), Qt::LeftButton);
    QCOMPARE(name1Text(shown), QStringLiteral("Tester"));
}

void tst_Application::messageOpenAcrossTheLastTick_data()
{
    QTest::addColumn<QString>("step");
    // The log expected from ModalWatch, in order. "counter 0.3" shows that the ticks sent during
    // the message took nothing off the clock.
    QTest::addColumn<QStringList>("modals");
    const QString fameFailed = QStringLiteral("The Hall of Fame");
    QTest::newRow("Incorrect Range Usage")
        << "range" << QStringList{"Incorrect Range Usage", "counter 0.3", "closed", "Hall Of Fame"};
    // The end of the game plays the bad score's new path, which does not exist: the new settings
    // were in force when the game ended.
    QTest::newRow("sound settings not saved")
        << "sound"
        << QStringList{"The sound settings", "counter 0.3", "closed", "Error!", "Hall Of Fame"};
    // The failure appears twice: first when clearing the table cannot be saved, then when the new
    // entry meets the same obstacle after the prompt.
    QTest::newRow("Hall of Fame not cleared")
        << "fame" << QStringList{fameFailed, "counter 0.3", "closed", "Hall Of Fame", fameFailed};
}

// A timed game at its last tenths while a handler shows a message: the timer's ticks that come
// while it is open wait until the handler is through, then end the game, once.
void tst_Application::messageOpenAcrossTheLastTick()
{
    QFETCH(QString, step);
    QFETCH(QStringList, modals);
    InEmptyFolder here;
    // A folder in the file's place: it cannot be saved.
    if (step == QStringLiteral("sound"))
        QVERIFY(QDir().mkdir(QStringLiteral("soundset.dat")));
    if (step == QStringLiteral("fame"))
        QVERIFY(QDir().mkdir(QStringLiteral("fame.dat")));
    Application application;
    MainWindow& main = application.window();
    main.show();
    auto menu = [&main](const char* item) {
        main.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    };
    menu("mnuStart");
    main.findChild<GameSettingsWindow*>()
        ->findChild<QPushButton*>(QStringLiteral("cmdOK"))
        ->click();
    GameDisplay& display = main.display();
    using Field = GameDisplay::Field;
    // Without a running countdown the ticks below would prove nothing.
    QVERIFY(display.countdownRunning());

    // Each branch opens its window and prepares it up to the button that will bring up the
    // message; the click itself waits until the watch is in place and the clock is nearly out.
    QPushButton* button = nullptr;
    if (step == QStringLiteral("range")) {
        menu("mnuStart");
        auto* settings = main.findChild<GameSettingsWindow*>();
        auto* end = settings->findChild<QLineEdit*>(QStringLiteral("txtRange2"));
        end->selectAll();
        QTest::keyClicks(end, "16");
        button = settings->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    } else if (step == QStringLiteral("sound")) {
        menu("mnuSoundSet");
        auto* sounds = main.findChild<SoundSettingsWindow*>();
        // Sound has to be on, or the bad score's path would not be played and "Error!" would not
        // appear.
        sounds->findChild<QCheckBox*>(QStringLiteral("chkSoundOnOff"))->setChecked(true);
        sounds->findChild<QLineEdit*>(QStringLiteral("txtBad"))->setText("no-such.wav");
        button = sounds->findChild<QPushButton*>(QStringLiteral("cmdDone"));
    } else {
        menu("mnuHallofFame");
        button = main.findChild<HallOfFameWindow*>()->findChild<QPushButton*>(
            QStringLiteral("cmdClear"));
    }

    ModalWatch watch([&] {
        // Five ticks against three remaining tenths: if they were counted at once, the clock would
        // pass zero and the game would end under the open message.
        for (int tick = 0; tick < 5; ++tick)
            main.drill().countdownTick();
        watch.log << QStringLiteral("counter ") + display.text(Field::Counter);
    });
    countDownTo(main.drill(), 3);
    // Does not return while the message is open; the watch answers it from the nested event loop.
    button->click();
    // Waits for at least the expected number of entries; the comparison that follows also catches
    // any extra ones logged by then, such as a second end of the game.
    QTRY_VERIFY(watch.log.size() >= modals.size());
    QCOMPARE(watch.log.join(u'|'), modals.join(u'|'));
    QCOMPARE(display.text(Field::Counter), QStringLiteral("0.0"));
    QVERIFY(!display.countdownRunning());
    // The window is shown in all three rows, even where saving the entry failed.
    QTRY_VERIFY(main.findChild<HallOfFameWindow*>() &&
                main.findChild<HallOfFameWindow*>()->isVisible());
}

// Supplies a main that creates the QApplication and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_Application)
#include "tst_application.moc"
