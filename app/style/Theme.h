#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

// The editor's light and dark looks. The widgets that carry fixed colours (gutter, console,
// status bar) ask isDark() so that their text stays readable on a dark base.
namespace Theme {

enum class Scheme { System = 0, Light = 1, Dark = 2 };

bool isDark(const QPalette& palette);

// Whether the desktop asks for dark windows although the platform gave Qt a light palette
// (a GNOME dark setting is not seen by Qt 5 without a platform theme).
bool desktopPrefersDark();

QPalette darkPalette();

// Puts the scheme's palette on the application. The palette the platform gave at start-up is
// kept on the first call, so that System can return to it.
void apply(QApplication& application, Scheme scheme);

}  // namespace Theme
