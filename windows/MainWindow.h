// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Drill.h"
#include "GameDisplay.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class Announcer;
class Line;
class Picture;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class frmAbout;
class frmGameSettings;
class frmSoundSet;

// The main window: it shows the problem on display, the counters, the settings and the time left,
// carries the menu from which every other window opens, and passes the keys of its answer boxes
// and the ticks of its timer to the rules of the game. It lives for the whole run.
class frmZorbel : public QMainWindow
{
    Q_OBJECT

public:
    frmZorbel(modDeclarations& declarations, Platform& platform, QWidget* parent = nullptr);
    ~frmZorbel() override;

    GameDisplay& display() { return m_display; }
    Drill& drill() { return m_drill; }
    Announcer& announcer() { return *m_announcer; }

    // The key that has the game say the time left, the counters and the score.
    static constexpr Qt::Key SayStatusKey = Qt::Key_F2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Field = GameDisplay::Field;

    enum class Phase
    {
        NoGame,
        Practice,
        Timed,
        Over,
    };
    Phase GamePhase() const;

    void CreateMenu();
    void CreateControls(QWidget* client);
    void ShowField(Field field);
    void ShowLayout();
    void Describe();
    void DescribeProblem();
    void AnnounceAnswer(int keyCode, const QString& correctBefore, const QString& totalBefore);
    void AnnounceTime();
    QString StatusInWords() const;

    void Form_Load();
    void mnuStart_Click();
    void mnuHallofFame_Click();
    void mnuSoundSet_Click();
    void mnuExit_Click();
    void mnuAbout_Click();
    void txtAnswer_Change(const QString& text);
    void txtDivAns_Change(const QString& text);
    void txtAnswer_KeyDown(int KeyCode);
    void txtDivAns_KeyDown(int KeyCode);
    void Timer1_Timer();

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
    Line* Line1 = nullptr;
    Line* Line2 = nullptr;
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

    QPointer<frmGameSettings> m_frmGameSettings;
    QPointer<frmAbout> m_frmAbout;
    QPointer<frmSoundSet> m_frmSoundSet;
};
