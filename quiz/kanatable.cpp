#include "kanatable.h"

#include <stdexcept>

namespace quiz {

namespace {

struct Row
{
    std::string_view reading;
    char16_t katakana;
};

// Alphabetical, except that YA, YO, YU stand between I and JI. Rows are
// addressed by number and row 1 carries double weight in the draw, so this
// order is part of the quiz's behaviour. The voiced D-row characters read DI
// and DU, apart from JI and ZU.
// clang-format off
constexpr std::array<Row, KanaTable::LastRow> Rows = {{
    {"A", u'ア'},   {"CHI", u'チ'}, {"DA", u'ダ'},  {"DE", u'デ'},  {"DI", u'ヂ'},  {"DO", u'ド'},
    {"DU", u'ヅ'},  {"E", u'エ'},   {"FU", u'フ'},  {"GA", u'ガ'},  {"GE", u'ゲ'},  {"GI", u'ギ'},
    {"GO", u'ゴ'},  {"GU", u'グ'},  {"HA", u'ハ'},  {"HE", u'ヘ'},  {"HI", u'ヒ'},  {"HO", u'ホ'},
    {"I", u'イ'},   {"YA", u'ヤ'},  {"YO", u'ヨ'},  {"YU", u'ユ'},  {"JI", u'ジ'},  {"KA", u'カ'},
    {"KE", u'ケ'},  {"KI", u'キ'},  {"KO", u'コ'},  {"KU", u'ク'},  {"MA", u'マ'},  {"ME", u'メ'},
    {"MI", u'ミ'},  {"MO", u'モ'},  {"MU", u'ム'},  {"N", u'ン'},   {"NA", u'ナ'},  {"NE", u'ネ'},
    {"NI", u'ニ'},  {"NO", u'ノ'},  {"NU", u'ヌ'},  {"O", u'オ'},   {"PA", u'パ'},  {"PE", u'ペ'},
    {"PI", u'ピ'},  {"PO", u'ポ'},  {"PU", u'プ'},  {"RA", u'ラ'},  {"RE", u'レ'},  {"RI", u'リ'},
    {"RO", u'ロ'},  {"RU", u'ル'},  {"SA", u'サ'},  {"SE", u'セ'},  {"SHI", u'シ'}, {"SO", u'ソ'},
    {"SU", u'ス'},  {"TA", u'タ'},  {"TE", u'テ'},  {"TO", u'ト'},  {"TSU", u'ツ'}, {"U", u'ウ'},
    {"WA", u'ワ'},  {"WO", u'ヲ'},  {"ZA", u'ザ'},  {"ZE", u'ゼ'},  {"ZO", u'ゾ'},  {"ZU", u'ズ'},
}};
// clang-format on

// Where row `index` stands in the arrays; throws for anything but a row.
std::size_t rowPlace(int index)
{
    if (!KanaTable::isRow(index)) {
        throw std::out_of_range("Kana table row " + std::to_string(index) + " does not exist");
    }
    return static_cast<std::size_t>(index - 1);
}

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
        slots_[rowPlace(row)] = Rows[rowPlace(row)].reading;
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
    return slots_[rowPlace(index)];
}

char16_t KanaTable::katakana(int index) const
{
    return Rows[rowPlace(index)].katakana;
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
