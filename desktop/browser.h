#pragma once

class QUrl;

namespace sorvel {

// Hands an address to the desktop's browser, through the desktop's opener,
// with the environment the program was started with.
void openInBrowser(const QUrl &url);

} // namespace sorvel
