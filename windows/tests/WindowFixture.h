// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/ScriptedPlayer.h"
#include "windows/AboutWindow.h"
#include "windows/GameSettingsWindow.h"
#include "windows/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>

// A main window on a scripted platform, with helpers that find controls by name, open the other
// windows from the menu and start games the way a player does.
struct WindowFixture
{
    GameState state;
    FakePlatform platform;
    MainWindow window{state, platform};

    WindowFixture() { platform.listenTo(window.drill()); }

    template <typename Control = QWidget>
    Control* control(const char* name, QObject* in = nullptr) const
    {
        QObject* parent = in ? in : const_cast<MainWindow*>(&window);
        return parent->findChild<Control*>(QString::fromLatin1(name));
    }

    QString text(const char* label) const { return control<QLabel>(label)->text(); }

    void choose(const char* menuItem) const { control<QAction>(menuItem)->trigger(); }

    GameSettingsWindow* settings() const { return window.findChild<GameSettingsWindow*>(); }
    AboutWindow* about() const { return window.findChild<AboutWindow*>(); }

    GameSettingsWindow* openSettings() const
    {
        choose("mnuStart");
        return settings();
    }

    // Opens the settings window, picks a length and an operation by their option names, and
    // clicks OK.
    void startGame(const char* length = "opt60sec", const char* operation = "optAdd") const
    {
        GameSettingsWindow* window = openSettings();
        control<QRadioButton>(length, window)->click();
        control<QRadioButton>(operation, window)->click();
        control<QPushButton>("cmdOK", window)->click();
    }

    // The box on display and the right answer to the problem that it asks.
    QLineEdit* answerBox() const
    {
        auto* box = control<QLineEdit>("txtAnswer");
        return box->isHidden() ? control<QLineEdit>("txtDivAns") : box;
    }

    QString rightAnswer() const
    {
        const bool division = control<QLineEdit>("txtAnswer")->isHidden();
        const std::optional<Operation> operation =
            division ? Operation::Division : operationShownAs(text("lblOper"));
        if (!operation)
            return {};
        return rightAnswerTo(*operation, text(division ? "lblDivNum1" : "lblNum1").toInt(),
                             text(division ? "lblDivNum2" : "lblNum2").toInt());
    }
};
