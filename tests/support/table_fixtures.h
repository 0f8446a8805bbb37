#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table.h"
#include "support/decks.h"

namespace tallowick::testing {

// Applies accepted actions; reports the first refusal with its position.
inline void play(Table& table, const std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        ASSERT_EQ(table.act(s.seat, s.action, s.to), "")
            << "step " << i << ": seat " << s.seat << " " << s.action << " " << s.to;
    }
}

} // namespace tallowick::testing
