#pragma once

#include "artwork.h"

#include <QFont>
#include <functional>
#include <initializer_list>
#include <vector>

namespace sorvel {

// A short step of start-up's own that readies something a window's making
// needs: a font loaded, a line fitted, a decoder loaded. The making then
// finds it ready; left out, the making does it itself.
struct ReadyStep
{
    const char *name;
    std::function<void()> run;
};

// A font a window is laid out with: a face at a size, or a line fitted to
// its room; made by a function, so that a step can ready it.
struct NeededFont
{
    using Make = QFont (*)();
    const char *step; // the name of the step that readies it
    Make make;
};

// One list for each window of what its making needs: the pictures it
// stands on, which the second thread decodes while start-up goes on; the
// fonts and fitted lines it is laid out with; and anything else it loads.
// Start-up readies what the list names, a step for each, before it makes
// the window; the window takes its pictures and fonts from the same list,
// and one it does not name is a fault of the program, refused at once.
class WindowNeeds
{
public:
    WindowNeeds(std::initializer_list<assets::WindowPicture> pictures,
                std::initializer_list<NeededFont> fonts = {},
                std::initializer_list<ReadyStep> more = {});

    const std::vector<assets::WindowPicture> &pictures() const { return pictures_; }
    // The steps that ready its fonts and the rest, in order.
    std::vector<ReadyStep> steps() const;

    // The font that make gives, which the list must name.
    QFont font(NeededFont::Make make) const;
    // Throws unless the list names the picture.
    void checkPicture(assets::WindowPicture picture) const;

private:
    std::vector<assets::WindowPicture> pictures_;
    std::vector<NeededFont> fonts_;
    std::vector<ReadyStep> more_;
};

} // namespace sorvel
