/*
 * Builds a fixed-size window that edits the sound switch and five wave file paths, and moves those
 * settings between soundset.dat, the controls and the shared declarations. The constructor lays
 * out the controls, connects the two buttons and ends by filling the controls from the file. From
 * then on the edits live only in the controls, and Shown gathers them into one SoundSettings
 * value. Done saves that value, copies it into the declarations and closes; Cancel just closes.
 */
#include "frmSoundSet.h"

#include "GameSounds.h"
#include "SoundSetFile.h"

#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {

// A twip is 1/1440 inch, so at 96 pixels to the inch a pixel is 1440 / 96 = 15 twips.
constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips)
{
    // Integer division drops any remainder, so positions stay exact only for multiples of 15: 285
    // twips give 19 pixels, and 290 would too.
    return twips / TwipsPerPixel;
}

QRect Twips(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

// Makes a control as a child of the window, which therefore owns and deletes it. The object name
// matters beyond layout, as the constructor finds the labels again by it.
template <typename Control> Control* Place(QWidget* window, const char* name, const QRect& geometry)
{
    auto* control = new Control(window);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

void AddLabel(QWidget* window, const char* name, const QRect& geometry, const QString& caption)
{
    auto* label = Place<QLabel>(window, name, geometry);
    label->setText(caption);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
}

QPushButton* AddButton(QWidget* window, const char* name, const QRect& geometry,
                       const QString& caption)
{
    auto* button = Place<QPushButton>(window, name, geometry);
    button->setText(caption);
    // Only a click, Space or the access key presses it; Enter and Escape do nothing.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmSoundSet::frmSoundSet(modDeclarations& declarations, Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_declarations(declarations), m_platform(platform)
{
    // Closing deletes the window, so it has to be created with new, and a pointer kept to it
    // dangles after Done or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sound Settings"));
    // An icon of its own, and an empty one, so that it does not show the main window's.
    setWindowIcon(QIcon());
    // The face the game's windows were laid out with, or a face of Arial's widths in its place.
    QFont face;
    face.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
    // 8.25 points are 11 pixels at 96 pixels to the inch, the same scale that the twips are
    // converted at.
    face.setPointSizeF(8.25);
    setFont(face);
    setFixedSize(Px(5940), Px(4095));
    move(Px(2715), Px(2055));

    AddLabel(this, "lblDirections", Twips(120, 120, 5775, 255),
             QStringLiteral("Type in the complete path of the wave file you would like to play "
                            "at each event."));
    // Each path row is 600 twips (40 pixels) below the one before, with its box 240 twips (16
    // pixels) under its label.
    AddLabel(this, "lblCorrect", Twips(120, 480, 1335, 255), QStringLiteral("Correct Problems:"));
    txtCorrect = Place<QLineEdit>(this, "txtCorrect", Twips(120, 720, 5655, 285));
    AddLabel(this, "lblIncorrect", Twips(120, 1080, 1455, 255),
             QStringLiteral("Incorrect Problems:"));
    txtIncorrect = Place<QLineEdit>(this, "txtIncorrect", Twips(120, 1320, 5655, 285));
    AddLabel(this, "lblBad", Twips(120, 1680, 1575, 255), QStringLiteral("Bad Score:"));
    txtBad = Place<QLineEdit>(this, "txtBad", Twips(120, 1920, 5655, 285));
    AddLabel(this, "lblOK", Twips(120, 2280, 1695, 255), QStringLiteral("O.K. Score:"));
    txtOK = Place<QLineEdit>(this, "txtOK", Twips(120, 2520, 5655, 285));
    AddLabel(this, "lbl100", Twips(120, 2880, 1695, 255), QStringLiteral("100 Precent:"));
    txt100 = Place<QLineEdit>(this, "txt100", Twips(120, 3120, 5655, 285));
    chkSoundOnOff = Place<QCheckBox>(this, "chkSoundOnOff", Twips(120, 3720, 1815, 255));
    chkSoundOnOff->setText(QStringLiteral("Sound On/Off"));
    cmdCancel =
        AddButton(this, "cmdCancel", Twips(3000, 3600, 1335, 375), QStringLiteral("&Cancel"));
    cmdDone = AddButton(this, "cmdDone", Twips(4440, 3600, 1335, 375), QStringLiteral("&Done"));

    // For screen readers: each path box is labelled and named by the label above it.
    const std::pair<QLineEdit*, const char*> paths[] = {
        {txtCorrect, "lblCorrect"}, {txtIncorrect, "lblIncorrect"},
        {txtBad, "lblBad"},         {txtOK, "lblOK"},
        {txt100, "lbl100"},
    };
    // The names must match those given to AddLabel above, since findChild returns null for an
    // unknown one and the next line uses the result unchecked.
    for (const auto& [box, name] : paths) {
        auto* label = findChild<QLabel*>(QLatin1String(name));
        label->setBuddy(box);
        // Drops the colon that ends each caption: "Bad Score:" is read out as "Bad Score".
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

    // Has to come after the controls are made, as it writes into them.
    Form_Load();
}

void frmSoundSet::UpdateSound()
{
    // Assigns only the SoundSettings part of the declarations; everything else in them keeps its
    // value.
    static_cast<SoundSettings&>(m_declarations) = Shown();
}

void frmSoundSet::Form_Load()
{
    const SoundSettings file =
        SoundSetFile::Load(SoundSetFile::FileName, GameSounds::Defaults(GameSounds::Folder()));
    // The comparison is exact and case-sensitive. Any other text, such as "on", leaves the box
    // unchecked as it was created, and Done would then save "Off".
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
    // A failed save only brings up the message: the settings still take effect below and the
    // window still closes.
    if (!SoundSetFile::Save(SoundSetFile::FileName, Shown(), &error))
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
    // The values are matched to the fields of SoundSettings by position. The fields are all
    // strings, so a swapped pair would still compile but put one event's path in another's place.
    return {chkSoundOnOff->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"),
            txtCorrect->text(),
            txtIncorrect->text(),
            txtBad->text(),
            txtOK->text(),
            txt100->text()};
}
