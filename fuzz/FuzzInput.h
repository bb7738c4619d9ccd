// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The bytes of one fuzz input, read as commands from the front and as random numbers from the
// back, so that a mutation of one kind of data shifts the other as little as possible. Both
// sides stop where they meet.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_end(size) {}

    bool empty() const { return m_front == m_end; }

    // The next command byte; 0 once the input is used up.
    std::uint8_t byte() { return empty() ? 0 : m_data[m_front++]; }

    // A text of up to maxLength characters: a length byte, then one character per byte.
    QString text(int maxLength)
    {
        const int length = byte() % (maxLength + 1);
        QString result;
        for (int i = 0; i < length && !empty(); ++i)
            result += QChar(m_data[m_front++]);
        return result;
    }

    // A number in [0, 1) from the last two unread bytes; false once the input is used up.
    bool random(double& value)
    {
        if (m_end - m_front < 2)
            return false;
        m_end -= 2;
        value = (m_data[m_end] | m_data[m_end + 1] << 8) / 65536.0;
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_front = 0;
    std::size_t m_end;
};

// Stops the run, so that the fuzzer keeps the input, when a property of the program fails.
inline void require(bool holds, const char* property, const QString& detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "Property failed: %s %s\n", property, qUtf8Printable(detail));
    std::abort();
}
