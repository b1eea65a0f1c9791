#pragma once
// Small controls of the editor window that Qt has no exact twin of: a picture that reports
// presses and clicks, the black rounded square, and the vertical up-down control.
#include <QImage>
#include <QWidget>
#include <functional>

class QToolButton;

// Shows a picture stretched to the control; reports presses of any button and left clicks.
class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent);
  void SetImage(QImage image);
  const QImage& Image() const { return image_; }

  std::function<void(Qt::MouseButton, QPoint)> onPress;
  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

// A black filled rounded square centred in the control; reports presses of any button.
class RoundSquare : public QWidget {
 public:
  explicit RoundSquare(QWidget* parent);
  std::function<void(Qt::MouseButton)> onPress;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// Two stacked arrows; the up arrow is "next", the down arrow "previous".
class UpDownArrows : public QWidget {
 public:
  explicit UpDownArrows(QWidget* parent);
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }
  std::function<void(bool next)> onArrow;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// Picture with black shown as transparent, as the object chooser shows its pictures.
QImage BlackTransparent(const QImage& image);
