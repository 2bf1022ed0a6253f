#pragma once
// The preview window on a touch screen.
class QPrintPreviewDialog;

namespace reportengine {

// The smallest target a finger hits without aiming on the production computers' screens.
constexpr int kPreviewTarget = 45;
// The smallest letters (pixels) that read at arm's length on those screens.
constexpr int kPreviewLetters = 14;

// Lays the preview out for a finger: the window over the screen's free area, the page
// at the window's width, every toolbar control at least kPreviewTarget in both
// directions with its text at least kPreviewLetters, scroll bars a finger wide and a
// "Zatvori" button that closes it. Called once its toolbar is complete.
void fit_preview(QPrintPreviewDialog& dialog);

} // namespace reportengine
