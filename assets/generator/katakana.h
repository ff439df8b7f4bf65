#pragma once

#include <QChar>
#include <QString>
#include <array>

namespace artgen {

struct Katakana
{
    const char *reading; // upper-case romaji, also the picture's name
    char16_t character;
};

// Each quiz reading with the katakana its picture shows. The voiced D-row
// characters read DI (ヂ) and DU (ヅ), apart from JI (ジ) and ZU (ズ).
// clang-format off
inline constexpr std::array<Katakana, 66> KatakanaTable = {{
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

} // namespace artgen
