// Work put off until a window has first painted itself (the game's display, prepared while the
// start window is read): it runs once, after the paint, and not at all for a window never shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AfterFirstPaint.h"

namespace {

std::vector<std::string> journal;

class LoggingWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { journal.push_back("paint"); }
};

// One application object per test, made and destroyed inside it (a static one would outlive
// Qt's own statics at exit).
struct App {
  bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");  // before the application
  int argc = 1;
  char name[24] = "startup_firstpaint_test";
  char* argv[2] = {name, nullptr};
  QApplication app{argc, argv};
};

// Runs the event loop for `ms` milliseconds.
void Spin(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(AfterFirstPaint, RunsOnceAfterTheFirstPaint) {
  App app;
  journal.clear();
  LoggingWidget window;
  window.resize(200, 100);
  startup::AfterFirstPaint(window, [] { journal.push_back("work"); });
  Spin(100);
  EXPECT_TRUE(journal.empty()) << "ran before the window was shown";
  window.show();
  Spin(300);
  window.update();  // painted again: the work does not run again
  Spin(300);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[0], "paint");
  EXPECT_EQ(journal[1], "work");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "work"), 1);
  EXPECT_EQ(journal.back(), "paint");
}

TEST(AfterFirstPaint, NeverRunsForAWindowDestroyedUnpainted) {
  App app;
  journal.clear();
  auto window = std::make_unique<LoggingWidget>();
  startup::AfterFirstPaint(*window, [] { journal.push_back("work"); });
  window.reset();
  Spin(100);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
