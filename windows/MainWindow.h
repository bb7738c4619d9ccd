// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/Drill.h"
#include "engine/GameDisplay.h"
#include "sound/SoundSetFile.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class Announcer;
#include <optional>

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

    // Shows the Hall of Fame window, modeless, creating it when it is not open.
    void showHallOfFame();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Field = GameDisplay::Field;

    enum class Phase
    {
        NoGame,
        Practice,
        Timed,
        Over,
    };
    Phase gamePhase() const;

    void createMenu();
    void createControls(QWidget* client);
    void showField(Field field);
    void showLayout();
    QLineEdit* answerBoxOnDisplay() const;
    void focusAnswerBoxSoon(bool evenFromMenu);
    void focusAnswerBox(bool evenFromMenu);
    void describe();
    void describeProblem();
    void announceAnswer(const QString& correctBefore, const QString& totalBefore);
    void announceTime();
    QString statusInWords() const;

    void onLoad();
    void onStartTriggered();
    void onHallOfFameTriggered();
    void onSoundSettingsTriggered();
    void onExitTriggered();
    void onAboutTriggered();
    void onAnswerChanged(const QString& text);
    void onDivAnswerChanged(const QString& text);
    void onAnswerReturnPressed();
    void onDivAnswerReturnPressed();
    void onTimer1Timeout();

    Platform& m_platform;
    GameDisplay m_display;
    Drill m_drill;

    QMenu* mnuGame = nullptr;
    QAction* mnuStart = nullptr;
    QAction* mnuHallofFame = nullptr;
    QAction* mnuSoundSet = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuAbout = nullptr;

    Picture* imgZorbel2 = nullptr;
    Line* AddSubMulLine = nullptr;
    Line* DivLine1 = nullptr;
    Line* DivLine2 = nullptr;
    // The right edge of the problem, and the top edge of the banner (object names Line1, Line2).
    Line* problemEdge = nullptr;
    Line* bannerEdge = nullptr;
    QLabel* lblNum1 = nullptr;
    QLabel* lblOper = nullptr;
    QLabel* lblNum2 = nullptr;
    QLabel* lblDivNum2 = nullptr;
    QLabel* lblDivNum1 = nullptr;
    QLabel* lblCorrect = nullptr;
    QLabel* lblCorrectNum = nullptr;
    QLabel* lblWrong = nullptr;
    QLabel* lblWrongNum = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalNum = nullptr;
    QLabel* lblPercent = nullptr;
    QLabel* lblPercentNum = nullptr;
    QLabel* lblScore = nullptr;
    QLabel* lblScoreNum = nullptr;
    QLabel* lblCurSet = nullptr;
    QLabel* lblSetOper = nullptr;
    QLabel* lblSetRange = nullptr;
    QLabel* lblCounter = nullptr;
    QLabel* lblSeconds = nullptr;
    QLineEdit* txtAnswer = nullptr;
    QLineEdit* txtDivAns = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* m_describeProblem = nullptr;
    Announcer* m_announcer = nullptr;

    // The label that shows each text of the game.
    QHash<Field, QLabel*> m_shownIn;

    QPointer<GameSettingsWindow> m_gameSettingsWindow;
    QPointer<AboutWindow> m_aboutWindow;
    // What start-up read from "soundset.dat", until the sound settings window first shows it.
    std::optional<SoundSetFile::Contents> m_soundsReadAtStartUp;
    QPointer<HallOfFameWindow> m_hallOfFameWindow;
    QPointer<SoundSettingsWindow> m_soundSettingsWindow;
};
