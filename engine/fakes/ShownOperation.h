// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/Operation.h"

#include <QString>

#include <optional>

// The operation whose symbol a player sees; nothing for a text that is no operation's symbol.
inline std::optional<Operation> operationShownAs(const QString& symbol)
{
    for (const OperationRules& rules : Operations) {
        if (symbol == QLatin1String(rules.symbol))
            return rules.operation;
    }
    return std::nullopt;
}
