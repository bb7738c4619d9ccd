// SPDX-License-Identifier: GPL-3.0-or-later

#include "frmSoundSet.h"

#include "GameSounds.h"
#include "SoundSetFile.h"

#include "Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using namespace Controls;

frmSoundSet::frmSoundSet(modDeclarations& declarations, Platform& platform, QWidget* parent)
    : QWidget(parent), m_declarations(declarations), m_platform(platform)
{
    setObjectName(QStringLiteral("frmSoundSet"));
    setFixedSize(Pixels(QSize(5940, 4095)));
    FixedSecondaryWindow(this, QStringLiteral("Sound Settings"), {2715, 2055});
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DefaultFont());

    Label(this, "lblDirections", {120, 120, 5775, 255},
          QStringLiteral("Type in the complete path of the wave file you would like to play at "
                         "each event."));
    Label(this, "lblCorrect", {120, 480, 1335, 255}, QStringLiteral("Correct Problems:"));
    txtCorrect = TextBox(this, "txtCorrect", {120, 720, 5655, 285});
    Label(this, "lblIncorrect", {120, 1080, 1455, 255}, QStringLiteral("Incorrect Problems:"));
    txtIncorrect = TextBox(this, "txtIncorrect", {120, 1320, 5655, 285});
    Label(this, "lblBad", {120, 1680, 1575, 255}, QStringLiteral("Bad Score:"));
    txtBad = TextBox(this, "txtBad", {120, 1920, 5655, 285});
    Label(this, "lblOK", {120, 2280, 1695, 255}, QStringLiteral("O.K. Score:"));
    txtOK = TextBox(this, "txtOK", {120, 2520, 5655, 285});
    Label(this, "lbl100", {120, 2880, 1695, 255}, QStringLiteral("100 Precent:"));
    txt100 = TextBox(this, "txt100", {120, 3120, 5655, 285});
    chkSoundOnOff =
        CheckBox(this, "chkSoundOnOff", {120, 3720, 1815, 255}, QStringLiteral("Sound On/Off"));
    cmdCancel = Button(this, "cmdCancel", {3000, 3600, 1335, 375}, QStringLiteral("&Cancel"));
    cmdDone = Button(this, "cmdDone", {4440, 3600, 1335, 375}, QStringLiteral("&Done"));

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

    connect(cmdDone, &QPushButton::clicked, this, &frmSoundSet::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSoundSet::cmdCancel_Click);

    Form_Load();
}

void frmSoundSet::UpdateSound()
{
    static_cast<SoundSettings&>(m_declarations) = Shown();
}

void frmSoundSet::Form_Load()
{
    const SoundSettings file = SoundSetFile::Load(
        SoundSetFile::FileName, GameSounds::Defaults(GameSounds::Folder()), &m_encoding);
    if (file.SoundOnOff == QStringLiteral("On"))
        chkSoundOnOff->setChecked(true);
    else if (file.SoundOnOff == QStringLiteral("Off"))
        chkSoundOnOff->setChecked(false);
    txtCorrect->setText(file.CorrectSound);
    txtIncorrect->setText(file.IncorrectSound);
    txtBad->setText(file.BadSound);
    txtOK->setText(file.OKSound);
    txt100->setText(file.Sound100);
}

void frmSoundSet::cmdDone_Click()
{
    QString error;
    if (!SoundSetFile::Save(SoundSetFile::FileName, Shown(), &error, m_encoding))
        m_platform.MsgBox(QStringLiteral("The sound settings could not be saved (%1). They apply "
                                         "until the game is closed.")
                              .arg(error));
    UpdateSound();
    close();
}

void frmSoundSet::cmdCancel_Click()
{
    close();
}

SoundSettings frmSoundSet::Shown() const
{
    return {chkSoundOnOff->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"),
            txtCorrect->text(),
            txtIncorrect->text(),
            txtBad->text(),
            txtOK->text(),
            txt100->text()};
}
