#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <utility>

namespace startup {

namespace {

// Watches the window's paint events; belongs to the window, so it goes with it.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget& window, std::function<void()> work)
      : QObject(&window), window_(window), work_(std::move(work)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !queued_) {
      queued_ = true;
      // Queued: the paint goes to the display before the work starts.
      QTimer::singleShot(0, this, [this] {
        window_.removeEventFilter(this);
        const std::function<void()> work = std::move(work_);
        deleteLater();
        work();
      });
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<void()> work_;
  bool queued_ = false;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work) {
  window.installEventFilter(new FirstPaintWatch(window, std::move(work)));
}

}  // namespace startup
