#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quiz {

// The 66 katakana the quiz asks, by their upper-case romaji reading.
// Slots run from 1 to 70; 67 to 70 exist but stay empty. Each reading is also
// the name of the character's glyph picture.
class KanaTable
{
public:
    static constexpr int FirstRow = 1;
    static constexpr int LastRow = 66;
    static constexpr int SlotCount = 70;

    KanaTable();

    static bool isRow(int index) { return index >= FirstRow && index <= LastRow; }

    // The text of slot 1 to 70; throws std::out_of_range for any other index.
    const std::string &slot(int index) const;

    // Row 1 to 66 only; throws std::out_of_range for anything else.
    const std::string &reading(int index) const;
    const std::string &glyphName(int index) const { return reading(index); }
    // The character the row's picture shows (UTF-16, all in the Katakana block).
    char16_t katakana(int index) const;

    // An answer is right when it equals the reading or its ASCII lower-case
    // form exactly: whole string, byte for byte, case-sensitive.
    bool matches(int index, std::string_view answer) const;

private:
    std::array<std::string, SlotCount> slots_;
};

// The one table the whole program reads.
const KanaTable &kanaTable();

} // namespace quiz
