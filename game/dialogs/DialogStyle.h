#pragma once
// Fonts, colours and placement shared by the start and help windows. Sizes are in pixels and never
// follow the desktop's font size: the windows are laid out by absolute positions.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace dialogs {

inline const QColor Navy{0, 0, 128};
inline const QColor Silver{192, 192, 192};
inline const QColor Grey{128, 128, 128};
inline const QColor Red{255, 0, 0};

// The installed faces closest to the classic ones: Liberation Sans has Arial's metrics, so text
// wraps where it was laid out to; DejaVu Serif is as wide as the old bitmap serif; DejaVu Sans Bold
// is the heaviest sans at hand for the black headings.
QFont ArialFont(int pixelSize, bool bold);
QFont SerifFont(int pixelSize);
QFont BlackHeadingFont(int pixelSize);

// A read-only memo: the given lines, an arrow pointer instead of the text cursor.
QPlainTextEdit* Memo(QWidget* parent, int x, int y, int w, int h, const QStringList& lines);

// A picture built into the program as raw pixels (tools/rawpicture.cpp: "KRAW", width, height,
// premultiplied ARGB32 rows); a null pixmap when the resource is missing or not of that form.
QPixmap RawPicture(const QString& resource);

// Places the window's client area in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);

}  // namespace dialogs
