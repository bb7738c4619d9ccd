// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the game's start-up and memory are measured against: the least a Qt Widgets program
// of its kind does, one empty fixed-size window with the main window's client size and red
// background, so that the same paint detection applies to both.
//
//   bench_floor [--text]
//
// With --text the window also shows one digit in the main window's problem font, to tell what
// showing any text at all costs, the toolkit's fonts included.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(426, 316);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* digit = new QLabel(QStringLiteral("0"), &window);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(48);
        font.setBold(true);
        digit->setFont(font);
        digit->setGeometry(152, 8, 73, 65);
    }
    window.show();
    return app.exec();
}
