// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutWindow.h"

#include "Assets.h"
#include "Picture.h"
#include "forms/Controls.h"
#include "forms/SpokenHints.h"

#include <QLabel>
#include <QPushButton>

using namespace Controls;

// Builds a small fixed-size window once, in its constructor: a banner, centred lines of text and
// one button, placed by coordinates in twips. Each child is made with the window as its parent, so
// Qt deletes them along with it and the member pointers need no cleanup. Control then waits on the
// button, whose click reaches the slot that closes the window.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // At 15 twips to a pixel, 2985 by 3945 comes to 199 by 263 pixels.
    setFixedSize(toPixels(QSize(2985, 3945)));
    makeFixedSecondaryWindow(this, QStringLiteral("About Zorbel 2"), {4425, 2055});
    setFont(defaultFont());

    // The banner's frame is two pixels wider than the window, which cuts off its right edge.
    banner = new Picture(this, "Image1", Twips{0, 0, 3015, 1020}.pixels(), Assets::banner(),
                         Picture::Fit::Stretch);
    versionLabel = makeLabel(this, "lblVersion", {120, 1200, 2655, 255},
                             QStringLiteral("Zorbel Version 2.0"), Qt::AlignHCenter);
    // A font set on the label itself takes precedence over the one it would inherit from the
    // window.
    versionLabel->setFont(makeFont(QStringLiteral("Arial"), 11.25, Bold));
    creditLabel = makeLabel(this, "lblCredit", {120, 1680, 2655, 375},
                            QStringLiteral("Made by the Zorbel 2 team"), Qt::AlignHCenter);
    creditLabel->setFont(makeFont(QStringLiteral("MS Sans Serif"), 8.25, Bold));
    homeLabel = makeLabel(this, "lblEmail", {120, 2160, 2655, 255},
                          QStringLiteral("Project home: see the README"), Qt::AlignHCenter);
    freeSoftwareLabel =
        makeLabel(this, "lblFreeware", {120, 2640, 2655, 615}, {}, Qt::AlignHCenter);
    backToGameButton = makeButton(this, "Command1", {120, 3360, 2775, 495},
                                  QStringLiteral("Ok, Ok, let me play some more!"));

    // For screen readers; the labels are named by their texts.
    banner->setAccessibleName(QStringLiteral("Zorbel 2"));
    banner->setAccessibleDescription(QStringLiteral("The game's banner"));
    versionLabel->setAccessibleDescription(QStringLiteral("The game and its version"));
    creditLabel->setAccessibleDescription(QStringLiteral("Who made the game"));
    homeLabel->setAccessibleDescription(QStringLiteral("Where to find the game"));
    backToGameButton->setAccessibleDescription(QStringLiteral("Closes this window"));

    // The spoken hint quotes the button's caption word for word, so a change to either text has to
    // be made in both.
    SpokenHints::sayOnEscape(
        this, SpokenHints::announcerFor(this),
        QStringLiteral("Escape does nothing here: press Enter on Ok, Ok, let me play some more!"));

    connect(backToGameButton, &QPushButton::clicked, this, &AboutWindow::onBackToGameClicked);
}

void AboutWindow::onBackToGameClicked()
{
    // Closing hides the window; Qt deletes it here only if it carries WA_DeleteOnClose.
    close();
}
