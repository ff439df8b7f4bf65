/*
 * Keeps one window's list of needs and serves it two ways: steps() turns it into work to run
 * ahead, while font() and checkPicture() hold the window to it by throwing on whatever is not
 * listed.
 */
#include "needs.h"

#include "fonts.h"

#include <algorithm>
#include <stdexcept>

namespace sorvel {

WindowNeeds::WindowNeeds(std::initializer_list<assets::WindowPicture> pictures,
                         std::initializer_list<NeededFont> fonts,
                         std::initializer_list<ReadyStep> more)
    : pictures_(pictures), fonts_(fonts), more_(more)
{
}

std::vector<ReadyStep> WindowNeeds::steps() const
{
    std::vector<ReadyStep> steps;
    for (const NeededFont &font : fonts_) {
        // The step copies the function pointer alone, so it stays valid after this list is gone.
        // The font is made when the step runs, not here.
        steps.push_back({font.step, [make = font.make] { readyFont(make()); }});
    }
    steps.insert(steps.end(), more_.begin(), more_.end());
    return steps;
}

QFont WindowNeeds::font(NeededFont::Make make) const
{
    // Entries match by the function's address, not by the font it yields.
    if (std::none_of(fonts_.begin(), fonts_.end(),
                     [make](const NeededFont &font) { return font.make == make; })) {
        throw std::logic_error("a window asks for a font its list of needs does not name");
    }
    return make();
}

void WindowNeeds::checkPicture(assets::WindowPicture picture) const
{
    if (std::find(pictures_.begin(), pictures_.end(), picture) == pictures_.end()) {
        throw std::logic_error("a window asks for a picture its list of needs does not name");
    }
}

} // namespace sorvel
