#pragma once
// Work that would hold up a window's event loop for a moment, done while the person reads the
// window instead of before it appears or after they have answered it.
#include <QWidget>
#include <functional>

namespace startup {

// Runs `work` once, from the event loop, after `window` has first painted itself (so the window is
// on screen while `work` runs). Never runs when the window is destroyed unpainted.
void AfterFirstPaint(QWidget& window, std::function<void()> work);

}  // namespace startup
