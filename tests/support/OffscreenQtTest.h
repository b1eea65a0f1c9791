#pragma once
// A test fixture whose suite runs with one QApplication, on Qt's offscreen platform unless the
// environment names another (CTest sets it; this covers a test run by hand).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

class OffscreenQtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  static void TearDownTestSuite() { app_.reset(); }

 private:
  static inline int argc_ = 1;
  static inline char name_[] = "kraklin_test";
  static inline char* argv_[] = {name_, nullptr};
  static inline std::unique_ptr<QApplication> app_;
};
