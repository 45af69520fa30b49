#pragma once

#include <QIcon>

// The window's icons, drawn at start-up so that no image files have to be shipped.
namespace AppIcons {

QIcon application();
QIcon newFile();
QIcon open();
QIcon save(bool modified);  // red while the program has unsaved changes
QIcon saveAs(bool modified);
QIcon assemble();
QIcon assembleAndExit();
QIcon moveLine(bool up);
QIcon letters(const QString& text);  // the case conversions: "AB", "ab", "Aa"
QIcon find(bool next);
QIcon breakpoint();

}  // namespace AppIcons
