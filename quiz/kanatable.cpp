#include "kanatable.h"

#include <stdexcept>

namespace quiz {

namespace {

// Alphabetical, except that YA, YO, YU stand between I and JI. Rows are
// addressed by number and row 1 carries double weight in the draw, so this
// order is part of the quiz's behaviour.
constexpr std::array<std::string_view, KanaTable::LastRow> Readings = {
    "A",  "CHI", "DA", "DE", "DI", "DO", "DU", "E",  "FU", "GA", "GE", "GI", "GO", "GU",
    "HA", "HE",  "HI", "HO", "I",  "YA", "YO", "YU", "JI", "KA", "KE", "KI", "KO", "KU",
    "MA", "ME",  "MI", "MO", "MU", "N",  "NA", "NE", "NI", "NO", "NU", "O",  "PA", "PE",
    "PI", "PO",  "PU", "RA", "RE", "RI", "RO", "RU", "SA", "SE", "SHI", "SO", "SU", "TA",
    "TE", "TO",  "TSU", "U", "WA", "WO", "ZA", "ZE", "ZO", "ZU"};

std::string asciiLower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

KanaTable::KanaTable()
{
    for (int row = FirstRow; row <= LastRow; ++row) {
        slots_[static_cast<std::size_t>(row - 1)] = Readings[static_cast<std::size_t>(row - 1)];
    }
}

const std::string &KanaTable::slot(int index) const
{
    if (index < 1 || index > SlotCount) {
        throw std::out_of_range("Kana table slot " + std::to_string(index) + " does not exist");
    }
    return slots_[static_cast<std::size_t>(index - 1)];
}

const std::string &KanaTable::reading(int index) const
{
    if (!isRow(index)) {
        throw std::out_of_range("Kana table row " + std::to_string(index) + " does not exist");
    }
    return slots_[static_cast<std::size_t>(index - 1)];
}

bool KanaTable::matches(int index, std::string_view answer) const
{
    const std::string &upper = reading(index);
    return answer == upper || answer == asciiLower(upper);
}

const KanaTable &kanaTable()
{
    static const KanaTable table;
    return table;
}

} // namespace quiz
