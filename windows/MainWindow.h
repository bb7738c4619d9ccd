// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/Drill.h"
#include "engine/GameDisplay.h"
#include "sound/SoundSetFile.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <optional>

class Announcer;
class Line;
class Picture;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class AboutWindow;
class GameSettingsWindow;
class HallOfFameWindow;
class SoundSettingsWindow;

// The main window: the problem, the counters, the settings and the time left, with the menu from
// which every other window opens. It passes its answer boxes' keys and its timer's ticks to the
// rules of the game.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(GameState& state, Platform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    GameDisplay& display() { return m_display; }
    Drill& drill() { return m_drill; }
    Announcer& announcer() { return *m_announcer; }

    // The key that has the game say the time left, the counters and the score.
    static constexpr Qt::Key SayStatusKey = Qt::Key_F2;

    // Has a screen reader say the judgement of the answer being entered now, before a message
    // that the answer brings; nothing outside an answer.
    void sayJudgementNow();

    // Shows the Hall of Fame window, modeless, creating it when it is not open.
    void showHallOfFame();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Field = GameDisplay::Field;

    void createMenu();
    void createControls(QWidget* client);
    void showField(Field field);
    void showLayout();
    QLineEdit* answerBoxOnDisplay() const;
    void focusAnswerBoxSoon(bool evenFromMenu);
    void focusAnswerBox(bool evenFromMenu);
    void readAsTheEyeDoes();
    void describe();
    void describeProblem();
    QString judgementInWords() const;
    void announceAnswer();
    void announceTime();
    QString statusInWords() const;

    void onLoad();
    void onStartTriggered();
    void onHallOfFameTriggered();
    void onSoundSettingsTriggered();
    void onExitTriggered();
    void onAboutTriggered();
    void onAnswerEntered();
    void onCountdownTimeout();

    Platform& m_platform;
    GameDisplay m_display;
    Drill m_drill;

    QMenu* gameMenu = nullptr;
    QAction* startAction = nullptr;
    QAction* hallOfFameAction = nullptr;
    QAction* soundSettingsAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* aboutAction = nullptr;

    Picture* banner = nullptr;
    Line* problemLine = nullptr;
    Line* divisionSide = nullptr;
    Line* divisionBar = nullptr;
    // The right edge of the problem, and the top edge of the banner (object names Line1, Line2).
    Line* problemEdge = nullptr;
    Line* bannerEdge = nullptr;
    QLabel* firstNumberLabel = nullptr;
    QLabel* operationLabel = nullptr;
    QLabel* secondNumberLabel = nullptr;
    QLabel* divisorLabel = nullptr;
    QLabel* dividendLabel = nullptr;
    QLabel* correctHeading = nullptr;
    QLabel* correctCount = nullptr;
    QLabel* wrongHeading = nullptr;
    QLabel* wrongCount = nullptr;
    QLabel* totalHeading = nullptr;
    QLabel* totalCount = nullptr;
    QLabel* percentHeading = nullptr;
    QLabel* percentCount = nullptr;
    QLabel* scoreHeading = nullptr;
    QLabel* scoreCount = nullptr;
    QLabel* settingsHeading = nullptr;
    QLabel* settingsOperation = nullptr;
    QLabel* settingsRange = nullptr;
    QLabel* timeLeftLabel = nullptr;
    QLabel* lengthLabel = nullptr;
    QLineEdit* answerBox = nullptr;
    QLineEdit* divisionAnswerBox = nullptr;
    QTimer* countdownTimer = nullptr;
    QTimer* m_describeProblem = nullptr;
    Announcer* m_announcer = nullptr;

    // The game as it stood when the answer being entered was typed, and whether its judgement
    // has been said already.
    std::optional<Game> m_answerBefore;
    bool m_judgementSaid = false;

    // The label that shows each text of the game.
    QHash<Field, QLabel*> m_shownIn;

    QPointer<GameSettingsWindow> m_gameSettingsWindow;
    QPointer<AboutWindow> m_aboutWindow;
    // What start-up read from "soundset.dat", until the sound settings window first shows it.
    std::optional<SoundSetFile::Contents> m_soundsReadAtStartUp;
    QPointer<HallOfFameWindow> m_hallOfFameWindow;
    QPointer<SoundSettingsWindow> m_soundSettingsWindow;
};
