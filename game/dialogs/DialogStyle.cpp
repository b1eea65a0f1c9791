#include "DialogStyle.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

namespace dialogs {

QFont ArialFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(false);  // set, so that it never takes the italic of a heading around it
  return font;
}

QFont SerifFont(int pixelSize) {
  QFont font;
  font.setFamilies({"DejaVu Serif", "Liberation Serif"});
  font.setPixelSize(pixelSize);
  return font;
}

QFont BlackHeadingFont(int pixelSize) {
  QFont font;
  font.setFamilies({"Arial Black", "DejaVu Sans"});
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Black);
  font.setItalic(true);
  return font;
}

QPlainTextEdit* Memo(QWidget* parent, int x, int y, int w, int h, const QStringList& lines) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setGeometry(x, y, w, h);
  memo->setReadOnly(true);
  memo->setPlainText(lines.join('\n'));
  memo->viewport()->setCursor(Qt::ArrowCursor);
  return memo;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  window->move(area.x() + (area.width() - window->width()) / 2,
               area.y() + (area.height() - window->height()) / 2);
}

}  // namespace dialogs
