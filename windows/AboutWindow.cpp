// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutWindow.h"

#include "Assets.h"
#include "Picture.h"
#include "forms/Controls.h"

#include <QLabel>
#include <QPushButton>

using namespace Controls;

// Builds a small window of fixed size from top to bottom: a stretched banner, four centred labels
// and a button. The constructor makes the controls as children of the window, so Qt deletes them
// with it, then gives them texts for screen readers and connects the button. From then on, a click
// on the button runs onCommand1Clicked, which closes the window.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Sizes here are in twips, 15 to the pixel, so the window is 199 by 263 pixels.
    setFixedSize(toPixels(QSize(2985, 3945)));
    makeFixedSecondaryWindow(this, QStringLiteral("About Zorbel 2"), {4425, 2055});
    // Child widgets inherit this font unless they set their own: lblVersion and lblCredit do so
    // below, while the button keeps it.
    setFont(defaultFont());

    // The banner's frame is two pixels wider than the window, which cuts off its right edge.
    Image1 = new Picture(this, "Image1", Twips{0, 0, 3015, 1020}.pixels(), Assets::banner(),
                         Picture::Fit::Stretch);
    lblVersion = makeLabel(this, "lblVersion", {120, 1200, 2655, 255},
                           QStringLiteral("Zorbel Version 2.0"), Qt::AlignHCenter);
    lblVersion->setFont(makeFont(QStringLiteral("Arial"), 11.25, Bold));
    lblCredit = makeLabel(this, "lblCredit", {120, 1680, 2655, 375},
                          QStringLiteral("Made by the Zorbel 2 team"), Qt::AlignHCenter);
    lblCredit->setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25, Bold));
    lblEmail = makeLabel(this, "lblEmail", {120, 2160, 2655, 255},
                         QStringLiteral("Project home: see the README"), Qt::AlignHCenter);
    lblFreeware = makeLabel(this, "lblFreeware", {120, 2640, 2655, 615}, {}, Qt::AlignHCenter);
    Command1 = makeButton(this, "Command1", {120, 3360, 2775, 495},
                          QStringLiteral("Ok, Ok, let me play some more!"));

    // For screen readers; the labels are named by their texts.
    Image1->setAccessibleName(QStringLiteral("Zorbel 2"));
    Image1->setAccessibleDescription(QStringLiteral("The game's banner"));
    lblVersion->setAccessibleDescription(QStringLiteral("The game and its version"));
    lblCredit->setAccessibleDescription(QStringLiteral("Who made the game"));
    lblEmail->setAccessibleDescription(QStringLiteral("Where to find the game"));
    Command1->setAccessibleDescription(QStringLiteral("Closes this window"));

    connect(Command1, &QPushButton::clicked, this, &AboutWindow::onCommand1Clicked);
}

void AboutWindow::onCommand1Clicked()
{
    close();
}
