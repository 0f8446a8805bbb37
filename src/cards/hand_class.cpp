#include "cards/hand_class.h"

#include <algorithm>

namespace tallowick::hand_class {

namespace {

struct ComboTables {
    std::array<std::pair<Card, Card>, COMBO_COUNT> combos {};
    std::array<int, COMBO_COUNT> classes {};
    std::array<int, DECK_SIZE * DECK_SIZE> positions {};

    ComboTables()
    {
        int at = 0;
        for (Card a = 0; a < DECK_SIZE; ++a)
            for (Card b = a + 1; b < DECK_SIZE; ++b) {
                combos[static_cast<std::size_t>(at)] = { a, b };
                classes[static_cast<std::size_t>(at)] = index(a, b);
                positions[static_cast<std::size_t>(a * DECK_SIZE + b)] = at;
                positions[static_cast<std::size_t>(b * DECK_SIZE + a)] = at;
                ++at;
            }
    }
};

const ComboTables& combo_tables()
{
    static const ComboTables tables;
    return tables;
}

} // namespace

int index(Card first, Card second)
{
    const int a = 12 - rank_of(first);
    const int b = 12 - rank_of(second);
    if (a == b)
        return 13 * a + a;
    if (suit_of(first) == suit_of(second))
        return 13 * std::min(a, b) + std::max(a, b);
    return 13 * std::max(a, b) + std::min(a, b);
}

int index(std::span<const Card> hole)
{
    if (hole.size() != 2 || hole[0] < 0 || hole[0] >= DECK_SIZE || hole[1] < 0
        || hole[1] >= DECK_SIZE || hole[0] == hole[1])
        return -1;
    return index(hole[0], hole[1]);
}

bool is_pair(int cls)
{
    return cls / 13 == cls % 13;
}
bool is_suited(int cls)
{
    return cls / 13 < cls % 13;
}
int high_rank(int cls)
{
    return 12 - std::min(cls / 13, cls % 13);
}
int low_rank(int cls)
{
    return 12 - std::max(cls / 13, cls % 13);
}
int combo_count(int cls)
{
    return is_pair(cls) ? 6 : (is_suited(cls) ? 4 : 12);
}

std::string label(int cls)
{
    std::string out;
    out += RANK_CHARS[static_cast<std::size_t>(high_rank(cls))];
    out += RANK_CHARS[static_cast<std::size_t>(low_rank(cls))];
    if (!is_pair(cls))
        out += is_suited(cls) ? 's' : 'o';
    return out;
}

std::optional<int> from_label(std::string_view text)
{
    if (text.size() < 2 || text.size() > 3)
        return std::nullopt;
    const auto high = RANK_CHARS.find(text[0]);
    const auto low = RANK_CHARS.find(text[1]);
    if (high == std::string_view::npos || low == std::string_view::npos)
        return std::nullopt;
    const int a = 12 - static_cast<int>(high);
    const int b = 12 - static_cast<int>(low);
    if (text.size() == 2)
        return a == b ? std::optional<int>(13 * a + a) : std::nullopt;
    if (a >= b)
        return std::nullopt;
    const char kind = text[2];
    if (kind == 's' || kind == 'S')
        return 13 * a + b;
    if (kind == 'o' || kind == 'O')
        return 13 * b + a;
    return std::nullopt;
}

const std::array<std::pair<Card, Card>, COMBO_COUNT>& combos()
{
    return combo_tables().combos;
}

int combo_index(Card first, Card second)
{
    return combo_tables().positions[static_cast<std::size_t>(first * DECK_SIZE + second)];
}

const std::array<int, COMBO_COUNT>& combo_classes()
{
    return combo_tables().classes;
}

} // namespace tallowick::hand_class
