/*
 * Implements three small controls that hold no editor state and only report through their
 * std::function callbacks, each of which may be left empty and is then skipped. PictureBox draws
 * its image stretched and reports presses and left clicks, RoundSquare draws a black rounded
 * square, and UpDownArrows splits itself into two arrow buttons. BlackTransparent prepares
 * pictures for display on any background.
 */
#include "EditorWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetImage(QImage image) {
  image_ = std::move(image);
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  // An image that was never set draws nothing, leaving the background.
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(rect(), image_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (onPress) onPress(event->button(), event->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a left release still inside the control, so dragging off the picture cancels it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      onClick) {
    onClick();
  }
}

RoundSquare::RoundSquare(QWidget* parent) : QWidget(parent) {}

void RoundSquare::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int side = std::min(width(), height());
  // The square is centred on the longer side: a 29 x 35 control gives side 29 at top 3.
  const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  // Shrinking by one pixel keeps the outline inside the control; the corner radius is a quarter
  // side, 7.25 for side 29.
  painter.drawRoundedRect(square.adjusted(0, 0, -1, -1), side / 4.0, side / 4.0);
}

void RoundSquare::mousePressEvent(QMouseEvent* event) {
  if (onPress) onPress(event->button());
}

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setObjectName("UpDown1Up");
  down_->setObjectName("UpDown1Down");
  QObject::connect(up_, &QToolButton::clicked, this, [this] {
    if (onArrow) onArrow(true);
  });
  QObject::connect(down_, &QToolButton::clicked, this, [this] {
    if (onArrow) onArrow(false);
  });
}

void UpDownArrows::resizeEvent(QResizeEvent*) {
  // The down arrow takes the odd pixel: a height of 55 gives 27 for up and 28 for down.
  const int upHeight = height() / 2;
  up_->setGeometry(0, 0, width(), upHeight);
  down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

QImage BlackTransparent(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Only pure black becomes transparent; the value 0 has alpha 0.
      if (qRed(line[x]) == 0 && qGreen(line[x]) == 0 && qBlue(line[x]) == 0) line[x] = 0;
    }
  }
  return out;
}
