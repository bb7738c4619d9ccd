// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// The operations a game can drill.
enum class Operation
{
    Addition,
    Subtraction,
    Multiplication,
    Division,
};

// What an operation's drawing adds its problems to.
class ProblemSink
{
public:
    virtual void add(int first, int second) = 0;

protected:
    ~ProblemSink() = default;
};

// Everything the game knows of one operation. The symbol is what the main window shows; the name is
// what the settings line and the Hall of Fame show; the words are how a screen reader says a
// problem, %1 standing for the first number and %2 for the second.
struct OperationRules
{
    Operation operation;
    const char* symbol;
    const char* name;
    const char* words;
    // Shown with the dividend over the divisor, in the division answer box.
    bool divisionLayout;
    // Adds the problems of the range start to end to the table, in the table's order.
    void (*draw)(int start, int end, ProblemSink& table);
    // The right answer to first and second.
    double (*judge)(double first, double second);
};

namespace OperationDrawing {
inline void eachPair(int start, int end, ProblemSink& table)
{
    for (int a = start; a <= end; ++a)
        for (int b = start; b <= end; ++b)
            table.add(a, b);
}
// Largest first, and no second number larger than the first, so that no answer is negative.
inline void noNegativeDifference(int start, int end, ProblemSink& table)
{
    for (int a = end; a >= start; --a)
        for (int b = end; b >= start; --b)
            if (b <= a)
                table.add(a, b);
}
// Every product with its second factor, so that every quotient is whole.
inline void wholeQuotient(int start, int end, ProblemSink& table)
{
    for (int a = start; a <= end; ++a)
        for (int b = start; b <= end; ++b)
            table.add(b * a, b);
}
} // namespace OperationDrawing

// Every operation the game drills, each described once.
inline constexpr OperationRules Operations[] = {
    {Operation::Addition, "+", "Addition", "%1 plus %2", false, OperationDrawing::eachPair,
     [](double a, double b) { return a + b; }},
    {Operation::Subtraction, "-", "Subtraction", "%1 minus %2", false,
     OperationDrawing::noNegativeDifference, [](double a, double b) { return a - b; }},
    {Operation::Multiplication, "X", "Multiplication", "%1 times %2", false,
     OperationDrawing::eachPair, [](double a, double b) { return a * b; }},
    {Operation::Division, "/", "Division", "%1 divided by %2", true,
     OperationDrawing::wholeQuotient, [](double a, double b) { return a / b; }},
};

inline constexpr std::size_t OperationCount = std::size(Operations);

inline constexpr std::array<Operation, OperationCount> AllOperations = [] {
    std::array<Operation, OperationCount> all{};
    for (std::size_t i = 0; i < OperationCount; ++i)
        all[i] = Operations[i].operation;
    return all;
}();

inline const OperationRules& rulesOf(Operation operation)
{
    for (const OperationRules& rules : Operations) {
        if (rules.operation == operation)
            return rules;
    }
    return Operations[0];
}

inline QString operationSymbol(Operation operation)
{
    return QString::fromLatin1(rulesOf(operation).symbol);
}

inline QString operationName(Operation operation)
{
    return QString::fromLatin1(rulesOf(operation).name);
}

// The length of a game: a countdown of so many seconds, or untimed practice.
enum class GameLength
{
    Seconds60 = 60,
    Seconds120 = 120,
    Seconds300 = 300,
    Practice = 0,
};

// Everything the game knows of one length: the caption its options show, its seconds (0 for
// practice), and the block of fame.dat that holds its Hall of Fame table (none for practice).
struct LengthRules
{
    GameLength length;
    const char* caption;
    int seconds;
    int fameBlock;
};

inline constexpr LengthRules Lengths[] = {
    {GameLength::Seconds60, "60 seconds", 60, 0},
    {GameLength::Seconds120, "120 seconds", 120, 1},
    {GameLength::Seconds300, "300 seconds", 300, 2},
    {GameLength::Practice, "Practice", 0, -1},
};

inline constexpr std::size_t LengthCount = std::size(Lengths);

inline constexpr std::array<GameLength, LengthCount> AllGameLengths = [] {
    std::array<GameLength, LengthCount> all{};
    for (std::size_t i = 0; i < LengthCount; ++i)
        all[i] = Lengths[i].length;
    return all;
}();

// How many lengths have a Hall of Fame table, and so a block in fame.dat.
inline constexpr std::size_t TimedLengthCount = [] {
    std::size_t count = 0;
    for (const LengthRules& rules : Lengths)
        count += rules.fameBlock >= 0 ? 1 : 0;
    return count;
}();

// The timed lengths in the order of their blocks in fame.dat.
inline constexpr std::array<GameLength, TimedLengthCount> TimedLengths = [] {
    std::array<GameLength, TimedLengthCount> timed{};
    for (const LengthRules& rules : Lengths) {
        if (rules.fameBlock >= 0)
            timed.at(static_cast<std::size_t>(rules.fameBlock)) = rules.length;
    }
    return timed;
}();

inline constexpr const LengthRules& rulesOf(GameLength length)
{
    for (const LengthRules& rules : Lengths) {
        if (rules.length == length)
            return rules;
    }
    return Lengths[0];
}

// The timed length of so many seconds; nothing when no timed length lasts that long.
inline constexpr std::optional<GameLength> timedLengthOfSeconds(int seconds)
{
    for (const LengthRules& rules : Lengths) {
        if (rules.fameBlock >= 0 && rules.seconds == seconds)
            return rules.length;
    }
    return std::nullopt;
}
