// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindow.h"

#include "AboutWindow.h"
#include "Assets.h"
#include "GameSettingsWindow.h"
#include "Picture.h"
#include "engine/ProblemInWords.h"
#include "fame/HallOfFameWindow.h"
#include "forms/Announcer.h"
#include "forms/Controls.h"
#include "forms/Line.h"
#include "forms/ReadingLines.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <utility>

using namespace Controls;

namespace {

constexpr int TimerInterval = 100;

// The moments of a timed game, in tenths of a second left, at which the time left is said.
constexpr int TimeMilestones[] = {600, 300, 100};

} // namespace

MainWindow::MainWindow(GameState& state, Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_platform(platform), m_drill(state, m_display, platform)
{
    setObjectName(QStringLiteral("frmZorbel"));
    setWindowIcon(Assets::programIcon());
    createMenu();

    // The client area lies under the menu bar; the window takes the size that gives it.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(toPixels(QSize(6390, 4740)));
    client->setAutoFillBackground(true);
    QPalette red = client->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    client->setPalette(red);
    client->setFont(defaultFont());
    ReadingLines::reviewLabelsOf(client);
    setCentralWidget(client);
    createControls(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    makeFixedWindow(this, QStringLiteral("Zorbel 2"), {2895, 2145});

    countdownTimer = new QTimer(this);
    countdownTimer->setObjectName(QStringLiteral("Timer1"));
    countdownTimer->setInterval(TimerInterval);
    countdownTimer->setTimerType(Qt::PreciseTimer);
    connect(countdownTimer, &QTimer::timeout, this, &MainWindow::onCountdownTimeout);

    // The answer box describes a new problem once the whole of it is on display, so that a
    // screen reader is told of it once, and not of each number as it changes.
    m_describeProblem = new QTimer(this);
    m_describeProblem->setSingleShot(true);
    m_describeProblem->setInterval(0);
    connect(m_describeProblem, &QTimer::timeout, this, &MainWindow::describeProblem);

    connect(&m_display, &GameDisplay::changed, this, &MainWindow::showField);
    for (const Field field : m_shownIn.keys())
        showField(field);
    showLayout();
    describeProblem();

    onLoad();
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenu()
{
    auto item = [this](QWidget* menu, const char* name, const QString& caption,
                       void (MainWindow::*handler)()) {
        auto* action = new QAction(caption, menu);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        menu->addAction(action);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    gameMenu = menuBar()->addMenu(QStringLiteral("&Game"));
    gameMenu->setObjectName(QStringLiteral("mnuGame"));
    startAction =
        item(gameMenu, "mnuStart", QStringLiteral("&Start"), &MainWindow::onStartTriggered);
    separator(gameMenu, "mnuNUM1");
    hallOfFameAction = item(gameMenu, "mnuHallofFame", QStringLiteral("&Hall of Fame"),
                            &MainWindow::onHallOfFameTriggered);
    soundSettingsAction = item(gameMenu, "mnuSoundSet", QStringLiteral("&Sound Settings"),
                               &MainWindow::onSoundSettingsTriggered);
    separator(gameMenu, "mnuNUM2");
    exitAction = item(gameMenu, "mnuExit", QStringLiteral("E&xit"), &MainWindow::onExitTriggered);
    aboutAction =
        item(menuBar(), "mnuAbout", QStringLiteral("&About"), &MainWindow::onAboutTriggered);
    // The menu bar holds the focus while it is used from the keyboard (see focusAnswerBox).
    menuBar()->installEventFilter(this);
}

void MainWindow::createControls(QWidget* client)
{
    const QFont problem = makeFont(QStringLiteral("Arial"), 48, Bold);
    const QFont answer = makeFont(QStringLiteral("Arial"), 36, Bold);
    const QFont count = makeFont(QStringLiteral("Arial"), 15, Bold);

    // Created from the bottom of the stack up: the banner, the lines over it, then the labels and
    // the answer boxes, the only controls that take the focus, standard box first.
    banner = new Picture(client, "imgZorbel2", Twips{0, 3240, 3750, 1500}.pixels(),
                         Assets::banner(), Picture::Fit::OwnSize);

    problemLine = new Line(client, "AddSubMulLine", {3480, 2160}, {1200, 2160}, 4);
    divisionBar = new Line(client, "DivLine2", {3240, 1320}, {1440, 1320}, 3);
    divisionSide = new Line(client, "DivLine1", {1440, 1320}, {1440, 2280}, 3);
    problemEdge = new Line(client, "Line1", {3720, 0}, {3720, 4800}, 3);
    bannerEdge = new Line(client, "Line2", {6360, 3240}, {0, 3240}, 3);

    // The labels that show the texts of a game show each whole, however wide.
    auto label = [client](const char* name, Twips place, const QFont& font, Qt::Alignment align) {
        QLabel* control = makeGameTextLabel(client, name, place, align);
        control->setFont(font);
        return control;
    };
    firstNumberLabel = label("lblNum1", {2280, 120, 1095, 975}, problem, Qt::AlignRight);
    operationLabel = label("lblOper", {1440, 1080, 975, 855}, problem, Qt::AlignLeft);
    secondNumberLabel = label("lblNum2", {2280, 1080, 1095, 975}, problem, Qt::AlignRight);
    divisorLabel = label("lblDivNum2", {360, 1320, 975, 975}, problem, Qt::AlignRight);
    dividendLabel = label("lblDivNum1", {1920, 1320, 1335, 975}, problem, Qt::AlignRight);

    correctHeading =
        makeLabel(client, "lblCorrect", {3840, 240, 975, 255}, QStringLiteral("CORRECT:"));
    correctCount = label("lblCorrectNum", {4800, 120, 1335, 375}, count, Qt::AlignHCenter);
    wrongHeading = makeLabel(client, "lblWrong", {3840, 720, 975, 255}, QStringLiteral("WRONG:"));
    wrongCount = label("lblWrongNum", {4800, 600, 1335, 375}, count, Qt::AlignHCenter);
    totalHeading = makeLabel(client, "lblTotal", {3840, 1200, 975, 255}, QStringLiteral("TOTAL:"));
    totalCount = label("lblTotalNum", {4800, 1080, 1335, 375}, count, Qt::AlignHCenter);
    percentHeading =
        makeLabel(client, "lblPercent", {3840, 1680, 975, 255}, QStringLiteral("PERCENT:"));
    percentCount = label("lblPercentNum", {4800, 1560, 1335, 375}, count, Qt::AlignHCenter);
    scoreHeading = makeLabel(client, "lblScore", {3840, 2160, 975, 255}, QStringLiteral("SCORE:"));
    scoreCount = label("lblScoreNum", {4800, 2040, 1335, 375}, count, Qt::AlignHCenter);

    settingsHeading =
        makeLabel(client, "lblCurSet", {3840, 2520, 2055, 255}, QStringLiteral("CURRENT SETTINGS"));
    settingsHeading->setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25, Bold | Underlined));
    settingsOperation = makeGameTextLabel(client, "lblSetOper", {3840, 2760, 2175, 255});
    settingsRange = makeGameTextLabel(client, "lblSetRange", {3840, 3000, 1935, 255});
    timeLeftLabel = label("lblCounter", {4200, 3360, 1815, 735}, answer, Qt::AlignHCenter);
    lengthLabel = label("lblSeconds", {4200, 4080, 1815, 375},
                        makeFont(QStringLiteral("Arial"), 18, Bold), Qt::AlignHCenter);

    auto makeAnswerBox = [&](const char* name, Twips place) {
        QLineEdit* box = makeTextBox(client, name, place);
        box->setFont(answer);
        box->setAlignment(Qt::AlignRight);
        // For the key that says the time and the counters.
        box->installEventFilter(this);
        return box;
    };
    answerBox = makeAnswerBox("txtAnswer", {1920, 2280, 1575, 855});
    divisionAnswerBox = makeAnswerBox("txtDivAns", {1680, 360, 1575, 855});
    for (auto [box, field] :
         {std::pair{answerBox, Field::Answer}, std::pair{divisionAnswerBox, Field::DivAnswer}}) {
        connect(box, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { m_display.setAnswerText(field, text); });
        // Enter or keypad Enter, with any modifier held.
        connect(box, &QLineEdit::returnPressed, this, &MainWindow::onAnswerEntered);
    }

    m_announcer = new Announcer(client);

    readAsTheEyeDoes();
    describe();

    m_shownIn = {
        {Field::Counter, timeLeftLabel},
        {Field::LengthLabel, lengthLabel},
        {Field::OperationSymbol, operationLabel},
        {Field::Num1, firstNumberLabel},
        {Field::Num2, secondNumberLabel},
        {Field::DivNum1, dividendLabel},
        {Field::DivNum2, divisorLabel},
        {Field::Correct, correctCount},
        {Field::Wrong, wrongCount},
        {Field::Total, totalCount},
        {Field::Percent, percentCount},
        {Field::Score, scoreCount},
        {Field::SettingsOperation, settingsOperation},
        {Field::SettingsRange, settingsRange},
    };
}

void MainWindow::showField(Field field)
{
    auto showAnswer = [this](QLineEdit* box, Field shown) {
        if (box->text() != m_display.text(shown))
            box->setText(m_display.text(shown));
    };
    switch (field) {
    case Field::DivisionLayout:
        showLayout();
        break;
    case Field::CountdownRunning:
        if (m_display.countdownRunning()) {
            countdownTimer->start();
        } else {
            countdownTimer->stop();
            // The end of a timed game, said before the name prompt comes up, with the counters
            // in the order the window shows them.
            const Game& game = m_drill.game();
            if (game.phase == GamePhase::Over)
                m_announcer->announce(
                    QStringLiteral("Time is up. %1 right, %2 wrong, %3 percent, score %4.")
                        .arg(QString::number(game.correct), QString::number(game.wrong),
                             percentInWords(game), QString::number(game.score())));
        }
        break;
    case Field::Answer:
        showAnswer(answerBox, field);
        break;
    case Field::DivAnswer:
        showAnswer(divisionAnswerBox, field);
        break;
    default:
        m_shownIn.value(field)->setText(m_display.text(field));
        if (field == Field::Counter)
            announceTime();
        break;
    }
    m_describeProblem->start();
}

// A screen reader's review of the window line by line (Orca's flat review) reads it top to bottom
// as the eye does: each count on the line of its heading, which it stands a little above; the
// settings with their title; the time with what it counts; and the division's problem, whose
// rows stand level with the counters' (the answer box with WRONG, the bracket's bar with TOTAL,
// the divisor and the dividend with PERCENT), just above them, with the bracket's side between
// the divisor and the dividend. The problems of the other operations stand between the
// counters' rows, and the lines that divide the window clear their neighbours as they stand.
void MainWindow::readAsTheEyeDoes()
{
    for (const auto& [heading, count] :
         {std::pair{correctHeading, correctCount}, std::pair{wrongHeading, wrongCount},
          std::pair{totalHeading, totalCount}, std::pair{percentHeading, percentCount},
          std::pair{scoreHeading, scoreCount}})
        ReadingLines::readOnLineOf(count, heading);
    ReadingLines::readOnOneLine({settingsHeading, settingsOperation, settingsRange});
    ReadingLines::readOnOneLine({timeLeftLabel, lengthLabel});
    ReadingLines::readAboveLevel({divisionAnswerBox, divisionBar, divisorLabel, dividendLabel});
    ReadingLines::readOnLineOf(divisionSide, divisorLabel);
}

// What a screen reader says besides the texts on display, which are the labels' names.
void MainWindow::describe()
{
    banner->setAccessibleName(QStringLiteral("Zorbel 2"));
    banner->setAccessibleDescription(QStringLiteral("The game's banner"));
    const std::pair<QWidget*, const char*> descriptions[] = {
        {firstNumberLabel, "First number"},
        {operationLabel, "Operation"},
        {secondNumberLabel, "Second number"},
        {dividendLabel, "Dividend"},
        {divisorLabel, "Divisor"},
        {correctHeading, "Answers judged correct"},
        {correctCount, "Correct"},
        {wrongHeading, "Answers judged wrong"},
        {wrongCount, "Wrong"},
        {totalHeading, "Answers given"},
        {totalCount, "Total"},
        {percentHeading, "Whole percentage of correct answers"},
        {percentCount, "Percent"},
        {scoreHeading, "Percentage times correct answers"},
        {scoreCount, "Score"},
        {settingsHeading, "The operation and the range of the game"},
        {settingsOperation, "Current operation"},
        {settingsRange, "Current range"},
        {timeLeftLabel, "Seconds left"},
        {lengthLabel, "Timed game or practice"},
    };
    for (const auto& [control, description] : descriptions)
        control->setAccessibleDescription(QString::fromLatin1(description));
    for (QLineEdit* box : {answerBox, divisionAnswerBox})
        box->setAccessibleName(QStringLiteral("Answer"));
}

// The answer box on display describes the problem it answers, in words, after the game's settings
// until the first answer; before the first game it tells how to start one, and after a timed game
// that the time is up.
void MainWindow::describeProblem()
{
    // Not while an answer is judged: its message, if one comes, waits on the player meanwhile.
    if (m_answerBefore)
        return;
    const Game& game = m_drill.game();
    QString words;
    switch (game.phase) {
    case GamePhase::NoGame:
        words = QStringLiteral("No game yet. To start one, choose Game, Start. In a game, F2 says "
                               "the time and the score.");
        break;
    case GamePhase::Over:
        words = QStringLiteral("Time is up. For a new game, choose Game, Start.");
        break;
    case GamePhase::Practice:
    case GamePhase::Timed:
        words = problemInWords(game);
        if (game.total() == 0)
            words = settingsInWords(game) + u' ' + words;
        break;
    }
    QLineEdit* box = answerBoxOnDisplay();
    if (box->accessibleDescription() != words)
        box->setAccessibleDescription(words);
}

// The judgement of the answer being entered, once it is judged; nothing before.
QString MainWindow::judgementInWords() const
{
    const Game& game = m_drill.game();
    if (!m_answerBefore || game.total() == m_answerBefore->total())
        return {};
    return game.correct != m_answerBefore->correct ? QStringLiteral("Right.")
                                                   : QStringLiteral("Wrong.");
}

// A message that an answer brings (a wave that cannot be played) comes after its judgement, and
// the answer box, which the player returns to from the message, reads no problem that is gone.
void MainWindow::sayJudgementNow()
{
    const QString judgement = judgementInWords();
    if (judgement.isEmpty() || m_judgementSaid)
        return;
    m_announcer->announce(judgement);
    m_judgementSaid = true;
    answerBoxOnDisplay()->setAccessibleDescription(QString());
}

// After an Enter that was taken: the judgement, and the problem drawn next while the game goes
// on. Said even when the same problem comes again, which no text on display tells; not said in
// the last tenth of a timed game, when no answer to it can count. After a message, which said
// the judgement before it came, the answer box says the problem as the focus comes back to it.
void MainWindow::announceAnswer()
{
    const QString judgement = judgementInWords();
    if (judgement.isEmpty() || m_judgementSaid)
        return;
    const Game& game = m_drill.game();
    const bool goesOn = game.phase == GamePhase::Practice ||
                        (game.phase == GamePhase::Timed && game.tenthsLeft > 1);
    m_announcer->announce(goesOn ? judgement + u' ' + problemInWords(game) + u'.' : judgement);
}

// The time left at a few moments of a timed game; never each tenth of a second.
void MainWindow::announceTime()
{
    const Game& game = m_drill.game();
    // A game that starts at a milestone's length does not say it at its start.
    if (game.phase != GamePhase::Timed || game.atFullLength())
        return;
    for (const int milestone : TimeMilestones) {
        if (game.tenthsLeft == milestone)
            m_announcer->announce(QStringLiteral("%1 seconds left.").arg(secondsInWords(game)));
    }
}

// The time left, the counters with their headings in order and the score, then the settings.
QString MainWindow::statusInWords() const
{
    const Game& game = m_drill.game();
    const QString counters = countersInWords(game);
    switch (game.phase) {
    case GamePhase::NoGame:
        return QStringLiteral("No game yet. To start one, choose Game, Start.");
    case GamePhase::Practice:
        return QStringLiteral("Practice: ") + counters + u' ' + settingsInWords(game);
    case GamePhase::Timed:
        return QStringLiteral("%1 seconds left: ").arg(secondsInWords(game)) + counters + u' ' +
               settingsInWords(game);
    case GamePhase::Over:
        break;
    }
    return QStringLiteral("Time is up: ") + counters + u' ' + settingsInWords(game);
}

void MainWindow::showLayout()
{
    const QList<QWidget*> standard = {answerBox, firstNumberLabel, secondNumberLabel, problemLine,
                                      operationLabel};
    const QList<QWidget*> division = {divisionAnswerBox, dividendLabel, divisorLabel, divisionSide,
                                      divisionBar};
    const bool divisionLayout = m_display.divisionLayout();
    // The new layout's answer box appears before the other one hides, so that the keyboard
    // focus passes from the hidden box to the shown one.
    for (QWidget* control : divisionLayout ? division : standard) {
        if (!control->isHidden())
            continue;
        control->show();
        ReadingLines::renewForScreenReaders(control);
    }
    for (QWidget* control : divisionLayout ? standard : division)
        control->hide();
}

QLineEdit* MainWindow::answerBoxOnDisplay() const
{
    return m_display.divisionLayout() ? divisionAnswerBox : answerBox;
}

// Once the event at hand is handled, and the menu bar has settled what it does with it.
void MainWindow::focusAnswerBoxSoon(bool evenFromMenu)
{
    QMetaObject::invokeMethod(
        this, [this, evenFromMenu] { focusAnswerBox(evenFromMenu); }, Qt::QueuedConnection);
}

// The answer box on display is the one control here that keeps the focus. Qt gives it back from
// the menu bar only to the control the menu bar took it from, and forgets that control when a
// window opens from the menu (Alt+A after Alt+G, Escape), which would leave the menu bar holding
// the focus; so the box takes it whenever the menu bar holds it with no item chosen, and as the
// window becomes active.
void MainWindow::focusAnswerBox(bool evenFromMenu)
{
    QWidget* focus = focusWidget();
    if (focus && focus != menuBar() && focus->isVisible())
        return;
    if (!evenFromMenu && isActiveWindow() && menuBar()->activeAction())
        return;
    answerBoxOnDisplay()->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        focusAnswerBoxSoon(true);
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            focusAnswerBoxSoon(false);
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == answerBox || watched == divisionAnswerBox)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == SayStatusKey && !key->isAutoRepeat())
            m_announcer->announce(statusInWords());
    }
    return QMainWindow::eventFilter(watched, event);
}

// The close box ends the program as Exit does; otherwise the other windows would keep it running.
void MainWindow::closeEvent(QCloseEvent*)
{
    onExitTriggered();
}

void MainWindow::onLoad()
{
    m_platform.seedRandom();
    // "soundset.dat" is read once here: its settings become the sounds the game plays, and the
    // sound settings window, when it first opens, shows what was read now.
    SoundSetFile::Contents read;
    read.settings = SoundSetFile::load(
        SoundSetFile::FileName, GameSounds::defaults(GameSounds::folder()), &read.unreadable,
        &read.lines, [this](const std::function<bool()>& attempt) {
            return m_platform.waitFor(attempt, DataFile::LongestWait);
        });
    m_drill.state().sounds = SoundSetFile::toPlay(read.settings);
    m_soundsReadAtStartUp = std::move(read);
}

void MainWindow::onStartTriggered()
{
    showWindow(m_gameSettingsWindow, [this] { return new GameSettingsWindow(m_drill, this); });
}

void MainWindow::onHallOfFameTriggered()
{
    showHallOfFame();
}

void MainWindow::showHallOfFame()
{
    showWindow(m_hallOfFameWindow, [this] { return new HallOfFameWindow(m_drill, this); });
}

void MainWindow::onSoundSettingsTriggered()
{
    showWindow(m_soundSettingsWindow, [this] {
        return new SoundSettingsWindow(m_drill.state(), m_platform, this,
                                       std::exchange(m_soundsReadAtStartUp, std::nullopt));
    });
}

void MainWindow::onExitTriggered()
{
    QCoreApplication::exit(0);
}

void MainWindow::onAboutTriggered()
{
    showWindow(m_aboutWindow, [this] { return new AboutWindow(this); });
}

void MainWindow::onAnswerEntered()
{
    m_answerBefore = m_drill.game();
    m_judgementSaid = false;
    m_drill.enterAnswer();
    announceAnswer();
    m_answerBefore.reset();
    m_judgementSaid = false;
}

void MainWindow::onCountdownTimeout()
{
    m_drill.countdownTick();
}
