#pragma once

#include "services.h"

namespace sorvel {

// The real boxes, browser and end of the program.
class DesktopServices final : public Services
{
public:
    bool confirm(const QString &question) override;
    void message(const QString &text) override;
    void error(const QString &text) override;
    void openUrl(const QUrl &url) override;
    void terminate() override;
    // Names the launch that started the program on the start window.
    void firstShowing() override;
    // Ends the launch feedback, and asks the window manager which frame the
    // boxes will get.
    void firstFrameShown() override;
};

} // namespace sorvel
