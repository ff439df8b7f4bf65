#pragma once

// The program's colours, by the names the window designs use, as plain RGB
// triples: the engine (which knows no Qt) and the windows take them from here.

namespace quiz {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr Rgb clYellow{255, 255, 0};
inline constexpr Rgb clCream{255, 251, 240};
inline constexpr Rgb clGray{128, 128, 128};
inline constexpr Rgb clGreen{0, 128, 0};
inline constexpr Rgb clRed{255, 0, 0};
inline constexpr Rgb clWhite{255, 255, 255};
inline constexpr Rgb clBlue{0, 0, 255};
inline constexpr Rgb clNavy{0, 0, 128};
inline constexpr Rgb clMoneyGreen{192, 220, 192};

// The desktop's own colours for window text, the desktop background, the
// active title bar and highlighted menu items. The program paints them with
// the classic desktop's values, the ones its windows were designed in.
inline constexpr Rgb clWindowText{0, 0, 0};
inline constexpr Rgb clBackground{0, 78, 152};
inline constexpr Rgb clActiveCaption{0, 84, 227};
inline constexpr Rgb clMenuHighlight{49, 106, 197};

} // namespace quiz
