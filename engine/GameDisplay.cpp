// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameDisplay.h"

#include <QtGlobal>

// The starting texts go straight into m_texts, so no changed signal is sent for them. Answer and
// DivAnswer are left out and start empty.
GameDisplay::GameDisplay(QObject* parent) : QObject(parent)
{
    auto set = [this](Field field, const char* text) {
        m_texts[static_cast<int>(field)] = QString::fromLatin1(text);
    };
    set(Field::Counter, "00.0");
    set(Field::LengthLabel, "SECONDS");
    set(Field::OperationSymbol, "+");
    set(Field::Num1, "0");
    set(Field::Num2, "0");
    set(Field::DivNum1, "0");
    set(Field::DivNum2, "0");
    set(Field::Correct, "0");
    set(Field::Wrong, "0");
    set(Field::Total, "0");
    set(Field::Percent, "0");
    set(Field::Score, "0");
    set(Field::SettingsOperation, "Thanks for downloading");
    set(Field::SettingsRange, "Zorbel 2");
}

// Only the fields up to SettingsRange have a text; the two flags after it lie past the end of
// m_texts. The reference shows later changes to the field, so copy it to keep the old text.
const QString& GameDisplay::text(Field field) const
{
    Q_ASSERT(static_cast<int>(field) < TextFields);
    return m_texts[static_cast<int>(field)];
}

// The new text is stored before the signal, so a directly connected slot that calls text() already
// sees it. Setting an equal text sends nothing.
void GameDisplay::setText(Field field, const QString& text)
{
    Q_ASSERT(static_cast<int>(field) < TextFields);
    QString& held = m_texts[static_cast<int>(field)];
    if (held == text)
        return;
    held = text;
    emit changed(field);
}

void GameDisplay::setDivisionLayout(bool on)
{
    if (m_divisionLayout == on)
        return;
    m_divisionLayout = on;
    emit changed(Field::DivisionLayout);
}

void GameDisplay::setCountdownRunning(bool on)
{
    if (m_countdownRunning == on)
        return;
    m_countdownRunning = on;
    emit changed(Field::CountdownRunning);
}
