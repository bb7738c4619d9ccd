// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSettingsWindow.h"

#include "GameSounds.h"
#include "SoundSetFile.h"

#include "forms/Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using namespace Controls;

SoundSettingsWindow::SoundSettingsWindow(GameState& state, Platform& platform, QWidget* parent,
                                         const std::optional<SoundSetFile::Contents>& read)
    : QWidget(parent), m_state(state), m_platform(platform)
{
    setObjectName(QStringLiteral("frmSoundSet"));
    setFixedSize(toPixels(QSize(5940, 4095)));
    makeFixedSecondaryWindow(this, QStringLiteral("Sound Settings"), {2715, 2055});
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(defaultFont());

    makeLabel(this, "lblDirections", {120, 120, 5775, 255},
              QStringLiteral("Type in the complete path of the wave file you would like to play at "
                             "each event."));
    makeLabel(this, "lblCorrect", {120, 480, 1335, 255}, QStringLiteral("Correct Problems:"));
    txtCorrect = makeTextBox(this, "txtCorrect", {120, 720, 5655, 285});
    makeLabel(this, "lblIncorrect", {120, 1080, 1455, 255}, QStringLiteral("Incorrect Problems:"));
    txtIncorrect = makeTextBox(this, "txtIncorrect", {120, 1320, 5655, 285});
    makeLabel(this, "lblBad", {120, 1680, 1575, 255}, QStringLiteral("Bad Score:"));
    txtBad = makeTextBox(this, "txtBad", {120, 1920, 5655, 285});
    makeLabel(this, "lblOK", {120, 2280, 1695, 255}, QStringLiteral("O.K. Score:"));
    txtOK = makeTextBox(this, "txtOK", {120, 2520, 5655, 285});
    makeLabel(this, "lbl100", {120, 2880, 1695, 255}, QStringLiteral("100 Precent:"));
    txt100 = makeTextBox(this, "txt100", {120, 3120, 5655, 285});
    chkSoundOnOff =
        makeCheckBox(this, "chkSoundOnOff", {120, 3720, 1815, 255}, QStringLiteral("Sound On/Off"));
    cmdCancel = makeButton(this, "cmdCancel", {3000, 3600, 1335, 375}, QStringLiteral("&Cancel"));
    cmdDone = makeButton(this, "cmdDone", {4440, 3600, 1335, 375}, QStringLiteral("&Done"));

    // For screen readers: each path box is labelled and named by the label above it.
    const std::pair<QLineEdit*, const char*> paths[] = {
        {txtCorrect, "lblCorrect"}, {txtIncorrect, "lblIncorrect"},
        {txtBad, "lblBad"},         {txtOK, "lblOK"},
        {txt100, "lbl100"},
    };
    for (const auto& [box, name] : paths) {
        auto* label = findChild<QLabel*>(QLatin1String(name));
        label->setBuddy(box);
        box->setAccessibleName(label->text().chopped(1));
    }
    txtCorrect->setAccessibleDescription(QStringLiteral("Wave file played after a correct answer"));
    txtIncorrect->setAccessibleDescription(QStringLiteral("Wave file played after a wrong answer"));
    txtBad->setAccessibleDescription(
        QStringLiteral("Wave file played at the end of a game below 50 percent"));
    txtOK->setAccessibleDescription(
        QStringLiteral("Wave file played at the end of a game from 50 to 99 percent"));
    txt100->setAccessibleDescription(
        QStringLiteral("Wave file played at the end of a game at 100 percent"));
    chkSoundOnOff->setAccessibleDescription(QStringLiteral("Plays the sounds when checked"));
    cmdCancel->setAccessibleDescription(QStringLiteral("Closes this window without saving"));
    cmdDone->setAccessibleDescription(QStringLiteral("Saves the settings and closes this window"));

    const QList<QWidget*> tabOrder{txtCorrect, txtIncorrect,  txtBad,    txtOK,
                                   txt100,     chkSoundOnOff, cmdCancel, cmdDone};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(cmdDone, &QPushButton::clicked, this, &SoundSettingsWindow::onDoneClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &SoundSettingsWindow::onCancelClicked);

    for (QLineEdit* path : {txtCorrect, txtIncorrect, txtBad, txtOK, txt100})
        path->setMaxLength(SoundSetFile::PathLength);

    if (read) {
        m_read = *read;
    } else {
        m_read.settings =
            SoundSetFile::load(SoundSetFile::FileName, GameSounds::defaults(GameSounds::folder()),
                               &m_read.unreadable, &m_read.encodings);
    }
    onLoad(m_read.settings);
}

void SoundSettingsWindow::updateSound()
{
    static_cast<SoundSettings&>(m_state) = shownSettings();
}

void SoundSettingsWindow::onLoad(const SoundSettings& file)
{
    if (file.soundOnOff == QStringLiteral("On"))
        chkSoundOnOff->setChecked(true);
    else if (file.soundOnOff == QStringLiteral("Off"))
        chkSoundOnOff->setChecked(false);
    txtCorrect->setText(file.correctSound);
    txtIncorrect->setText(file.wrongSound);
    txtBad->setText(file.badSound);
    txtOK->setText(file.okSound);
    txt100->setText(file.sound100);
}

void SoundSettingsWindow::onDoneClicked()
{
    QString error;
    bool unprotected = false;
    const SoundSetFile::SaveWaiting waiting{[this] { m_platform.keepPainting(); }, m_longestWait};
    if (!SoundSetFile::save(SoundSetFile::FileName, shownSettings(), &error, m_read, waiting,
                            &unprotected))
        m_platform.showMessage(
            QStringLiteral("The sound settings could not be saved: %1. They apply until the game "
                           "is closed, and the file %2 is left as it was.")
                .arg(error, SoundSetFile::FileName));
    else if (unprotected)
        m_platform.showMessage(
            QStringLiteral("The sound settings were saved, but the file system of %1 cannot lock "
                           "it: another game saving it at the same moment could undo this save.")
                .arg(SoundSetFile::FileName));
    updateSound();
    close();
}

void SoundSettingsWindow::onCancelClicked()
{
    close();
}

SoundSettings SoundSettingsWindow::shownSettings() const
{
    return {.soundOnOff = chkSoundOnOff->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"),
            .correctSound = txtCorrect->text(),
            .wrongSound = txtIncorrect->text(),
            .badSound = txtBad->text(),
            .okSound = txtOK->text(),
            .sound100 = txt100->text()};
}
