// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"
#include "frmHallofFame.h"
#include "frmSoundSet.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What a screen reader is told about the windows: the role, name and description of each
// control; labels named by the texts they show; buttons, options and menu items named by their
// captions without the access-key ampersand; and the answer box on display describing each new
// problem in words.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void everyControlIsNamedAndDescribed_data();
    void everyControlIsNamedAndDescribed();
    void menu_data();
    void menu();
    void answerBoxDescribesEachProblem_data();
    void answerBoxDescribesEachProblem();

private:
    QWidget* window(const QString& name);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<WindowFixture> m_game;
    std::unique_ptr<frmHallofFame> m_fame;
};

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(accessible);
    return accessible;
}

QString Name(QObject* object)
{
    return Accessible(object)->text(QAccessible::Name);
}

QString Description(QObject* object)
{
    return Accessible(object)->text(QAccessible::Description);
}

} // namespace

void tst_Accessibility::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    m_game = std::make_unique<WindowFixture>();
}

void tst_Accessibility::cleanup()
{
    m_fame.reset();
    m_game.reset();
    m_folder.reset();
}

QWidget* tst_Accessibility::window(const QString& name)
{
    if (name == QStringLiteral("frmZorbel"))
        return &m_game->window;
    if (name == QStringLiteral("frmGameSettings"))
        return m_game->openSettings();
    if (name == QStringLiteral("frmAbout")) {
        m_game->choose("mnuAbout");
        return m_game->about();
    }
    if (name == QStringLiteral("frmSoundSet")) {
        m_game->choose("mnuSoundSet");
        return m_game->window.findChild<frmSoundSet*>();
    }
    m_fame = std::make_unique<frmHallofFame>(m_game->window.drill());
    return m_fame.get();
}

void tst_Accessibility::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    auto row = [](const char* window, const char* control, QAccessible::Role role, const char* name,
                  const char* description) {
        QTest::addRow("%s %s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << int(role)
            << QString::fromLatin1(name) << QString::fromLatin1(description);
    };
    const auto label = QAccessible::StaticText;
    const auto option = QAccessible::RadioButton;
    const auto button = QAccessible::Button;
    const auto box = QAccessible::EditableText;
    const char* range = "Note: Range can be set anywhere from 0 to 15.";

    row("frmZorbel", "imgZorbel2", QAccessible::Graphic, "Zorbel 2", "The game's banner");
    row("frmZorbel", "AddSubMulLine", QAccessible::Separator, "", "");
    row("frmZorbel", "Line1", QAccessible::Separator, "", "");
    row("frmZorbel", "lblNum1", label, "0", "First number");
    row("frmZorbel", "lblOper", label, "+", "Operation");
    row("frmZorbel", "lblNum2", label, "0", "Second number");
    row("frmZorbel", "lblDivNum1", label, "0", "Dividend");
    row("frmZorbel", "lblDivNum2", label, "0", "Divisor");
    row("frmZorbel", "txtAnswer", box, "Answer", "0 plus 0");
    row("frmZorbel", "lblCorrect", label, "CORRECT:", "Answers judged correct");
    row("frmZorbel", "lblCorrectNum", label, "0", "Correct");
    row("frmZorbel", "lblWrong", label, "WRONG:", "Answers judged wrong");
    row("frmZorbel", "lblWrongNum", label, "0", "Wrong");
    row("frmZorbel", "lblTotal", label, "TOTAL:", "Answers given");
    row("frmZorbel", "lblTotalNum", label, "0", "Total");
    row("frmZorbel", "lblPercent", label, "PERCENT:", "Whole percentage of correct answers");
    row("frmZorbel", "lblPercentNum", label, "0", "Percent");
    row("frmZorbel", "lblScore", label, "SCORE:", "Percentage times correct answers");
    row("frmZorbel", "lblScoreNum", label, "0", "Score");
    row("frmZorbel", "lblCurSet", label, "CURRENT SETTINGS",
        "The operation and the range of the game");
    row("frmZorbel", "lblSetOper", label, "Thanks for downloading", "Current operation");
    row("frmZorbel", "lblSetRange", label, "Zorbel 2", "Current range");
    row("frmZorbel", "lblCounter", label, "00.0", "Seconds left");
    row("frmZorbel", "lblSeconds", label, "SECONDS", "Timed game or practice");

    row("frmGameSettings", "Frame1", QAccessible::Grouping, "Length", "How long the game lasts");
    row("frmGameSettings", "opt60sec", option, "60 seconds", "Length");
    row("frmGameSettings", "optPractice", option, "Practice", "Length");
    row("frmGameSettings", "Frame2", QAccessible::Grouping, "Operation",
        "The operation the problems drill");
    row("frmGameSettings", "optAdd", option, "Addition", "Operation");
    row("frmGameSettings", "optDiv", option, "Division", "Operation");
    row("frmGameSettings", "Label1", label, "Range (0-15):", range);
    row("frmGameSettings", "txtRange1", box, "Range start", range);
    row("frmGameSettings", "lblDash", label, "-", range);
    row("frmGameSettings", "txtRange2", box, "Range end", range);
    row("frmGameSettings", "cmdCancel", button, "Cancel", "Closes this window without a new game");
    row("frmGameSettings", "cmdOK", button, "OK", "Starts a game with these settings");

    row("frmAbout", "Image1", QAccessible::Graphic, "Zorbel 2", "The game's banner");
    row("frmAbout", "lblVersion", label, "Zorbel Version 2.0", "The game and its version");
    row("frmAbout", "Command1", button, "Ok, Ok, let me play some more!", "Closes this window");

    row("frmSoundSet", "txtCorrect", box, "Correct Problems",
        "Wave file played after a correct answer");
    row("frmSoundSet", "txtOK", box, "O.K. Score",
        "Wave file played at the end of a game from 50 to 99 percent");
    row("frmSoundSet", "txt100", box, "100 Precent",
        "Wave file played at the end of a game at 100 percent");
    row("frmSoundSet", "chkSoundOnOff", QAccessible::CheckBox, "Sound On/Off",
        "Plays the sounds when checked");
    row("frmSoundSet", "cmdCancel", button, "Cancel", "Closes this window without saving");
    row("frmSoundSet", "cmdDone", button, "Done", "Saves the settings and closes this window");

    row("frmHallofFame", "lblName", label, "Name:", "");
    row("frmHallofFame", "Name1", label, "None", "Name, rank 1");
    row("frmHallofFame", "Oper5", label, "None", "Operation, rank 5");
    row("frmHallofFame", "Score10", label, "None", "Score, rank 10");
    row("frmHallofFame", "opt120", option, "120 seconds", "Table shown");
    row("frmHallofFame", "cmdClear", button, "Clear", "Empties all three tables");
    row("frmHallofFame", "cmdDone", button, "Done", "Closes this window");
}

void tst_Accessibility::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QWidget* top = this->window(window);
    QVERIFY(top);
    auto* widget = top->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(int(Accessible(widget)->role()), role);
    QCOMPARE(Name(widget), name);
    QCOMPARE(Description(widget), description);
}

void tst_Accessibility::everyControlIsNamedAndDescribed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    QTest::newRow("frmZorbel") << "frmZorbel" << int(QAccessible::Window);
    for (const char* window : {"frmGameSettings", "frmAbout", "frmSoundSet", "frmHallofFame"})
        QTest::newRow(window) << QString::fromLatin1(window) << int(QAccessible::Dialog);
}

// Each window is a window or a dialog named by its caption; every control the keyboard can reach
// has a name and a description, captions are read without their access-key ampersands, and every
// label is named by exactly what it shows.
void tst_Accessibility::everyControlIsNamedAndDescribed()
{
    QFETCH(QString, window);
    QFETCH(int, role);
    QWidget* top = this->window(window);
    QVERIFY(top);
    QCOMPARE(int(Accessible(top)->role()), role);
    QCOMPARE(Name(top), top->windowTitle());
    int reached = 0;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        const QByteArray what = widget->objectName().toLatin1();
        if (auto* label = qobject_cast<QLabel*>(widget))
            QVERIFY2(Name(label) == label->text(), what);
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->isHidden() ||
            widget->window() != top)
            continue;
        ++reached;
        QVERIFY2(!Name(widget).isEmpty(), what);
        QVERIFY2(!Description(widget).isEmpty(), what);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QVERIFY2(Name(button) == button->text().remove(u'&'), what);
    }
    QVERIFY(reached > 0);
}

void tst_Accessibility::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("menu bar") << "menuBar" << QStringList{"Game", "About"}
                              << QStringList{"Alt+G", "Alt+A"};
    QTest::newRow("Game") << "mnuGame"
                          << QStringList{"Start", "", "Hall of Fame", "Sound Settings", "", "Exit"}
                          << QStringList{"Alt+S", "", "Alt+H", "Alt+S", "", "Alt+x"};
}

// The menu items read their captions without the ampersand and announce their access keys.
void tst_Accessibility::menu()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QFETCH(QStringList, keys);
    QObject* shown = menu == QStringLiteral("menuBar")
                         ? static_cast<QObject*>(m_game->window.menuBar())
                         : m_game->control<QMenu>("mnuGame");
    QAccessibleInterface* accessible = Accessible(shown);
    QStringList names;
    QStringList accelerators;
    for (int i = 0; i < accessible->childCount(); ++i) {
        names << accessible->child(i)->text(QAccessible::Name);
        accelerators << accessible->child(i)->text(QAccessible::Accelerator);
    }
    QCOMPARE(names, items);
    QCOMPARE(accelerators, keys);
}

void tst_Accessibility::answerBoxDescribesEachProblem_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("words");
    QTest::newRow("addition") << "optAdd"
                              << "plus";
    QTest::newRow("subtraction") << "optSub"
                                 << "minus";
    QTest::newRow("multiplication") << "optMul"
                                    << "times";
    QTest::newRow("division") << "optDiv"
                              << "divided by";
}

void tst_Accessibility::answerBoxDescribesEachProblem()
{
    QFETCH(QString, operation);
    QFETCH(QString, words);
    m_game->startGame("optPractice", qPrintable(operation));
    const bool division = operation == QStringLiteral("optDiv");
    for (int answer = 0; answer < 20; ++answer) {
        const QString problem =
            division ? m_game->text("lblDivNum1") + u' ' + words + u' ' + m_game->text("lblDivNum2")
                     : m_game->text("lblNum1") + u' ' + words + u' ' + m_game->text("lblNum2");
        QLineEdit* box = m_game->answerBox();
        QCOMPARE(box->objectName(),
                 division ? QStringLiteral("txtDivAns") : QStringLiteral("txtAnswer"));
        QCOMPARE(Name(box), QStringLiteral("Answer"));
        QTRY_COMPARE(Description(box), problem);
        QTest::keyClicks(box, m_game->rightAnswer());
        QTest::keyClick(box, Qt::Key_Return);
    }
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
