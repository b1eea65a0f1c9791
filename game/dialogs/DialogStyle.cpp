/*
 * Supplies the shared dialog look: fonts at fixed pixel sizes with lists of fallback families, a
 * read-only memo, pictures decoded from raw built-in resources, and centring a window on its
 * screen. The functions keep no state; each call builds a new object.
 */
#include "DialogStyle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QResource>
#include <QScreen>
#include <QWidget>
#include <QtEndian>
#include <cstring>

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

// The file has a 12-byte header of three little-endian words (magic, width, height), followed by
// pixels. The total size must match exactly. For example, a 2x3 picture must be 12 + 2*3*4 = 36
// bytes.
QPixmap RawPicture(const QString& resource) {
  const QByteArray bytes = QResource(resource).uncompressedData();
  constexpr qsizetype HeaderBytes = 12;
  constexpr quint32 Magic = 0x5741524bu;  // "KRAW"
  // With sides capped at 4096, width*height*4 stays within 64 MiB, and int(width) and int(height)
  // cannot overflow.
  constexpr quint32 SideMax = 4096;
  if (bytes.size() < HeaderBytes) return {};
  quint32 header[3];
  // The header is copied out rather than read in place, so the resource's byte alignment does not
  // matter.
  std::memcpy(header, bytes.constData(), sizeof header);
  const quint32 width = qFromLittleEndian(header[1]);
  const quint32 height = qFromLittleEndian(header[2]);
  if (qFromLittleEndian(header[0]) != Magic || width == 0 || height == 0 || width > SideMax ||
      height > SideMax || bytes.size() != HeaderBytes + qsizetype(width) * height * 4) {
    return {};
  }
  QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
  const qsizetype rowBytes = qsizetype(width) * 4;
  // Each row is copied to its own scanLine rather than as one block, so the rows land correctly
  // whatever the image's bytesPerLine.
  for (int y = 0; y < int(height); ++y) {
    std::memcpy(image.scanLine(y), bytes.constData() + HeaderBytes + y * rowBytes,
                std::size_t(rowBytes));
  }
  return QPixmap::fromImage(std::move(image));
}

void CentreOnScreen(QWidget* window) {
  // Before the window is placed on a screen, the primary screen is used; with no screen at all,
  // the window is left where it is.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // For example, a 441-px-wide window on an area 1920 px wide starting at x 0 goes to x 739. A
  // window larger than the area gets an offset before the area's origin.
  window->move(area.x() + (area.width() - window->width()) / 2,
               area.y() + (area.height() - window->height()) / 2);
}

}  // namespace dialogs
