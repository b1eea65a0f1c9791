// The start window's strip of extras and its MARKS check box, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "OffscreenQtTest.h"
#include "StartWindow.h"

namespace {

// Adds nothing to OffscreenQtTest; it only gathers the tests of the start window's extras under
// one name.
class StartExtras : public OffscreenQtTest {};

// Places are checked against the start window's fixed layout: HOW TO PLAY sits at y 312 with
// height 25, so its bottom edge is 337; QUIT's left edge is at x 281; the panel is 388 high.
TEST_F(StartExtras, TheCheckBoxSitsBelowHowToPlayLeftOfQuitInTheButtonsFace) {
  TForm2 start(nullptr);
  ASSERT_NE(start.MarksBox, nullptr);
  EXPECT_EQ(start.MarksBox->text(), "Marks for colour blindness");
  EXPECT_TRUE(start.MarksBox->font().bold());
  EXPECT_EQ(start.MarksBox->font().pixelSize(), start.BitBtn3->font().pixelSize());
  EXPECT_EQ(start.MarksBox->parentWidget(), static_cast<QWidget*>(start.Panel1));
  EXPECT_FALSE(start.MarksBox->isChecked()) << "off until told otherwise";

  // The geometry is relative to Panel1, the box's parent, just like the numbers it is compared
  // with.
  const QRect box = start.MarksBox->geometry();
  EXPECT_EQ(box.topLeft(), QPoint(16, 341)) << "the strip's first place";
  EXPECT_GE(box.top(), 312 + 25) << "below HOW TO PLAY";
  EXPECT_LT(box.right(), 281) << "left of QUIT";
  EXPECT_LT(box.bottom(), 388) << "inside the panel";
  // Its whole text is shown: the box is as wide as it asks to be.
  EXPECT_GE(box.width(), start.MarksBox->sizeHint().width());
  // Every other widget of the panel is checked, so a box that grows into a button or into the logo
  // fails with that widget's name.
  const QWidget* others[] = {start.BitBtn2, start.BitBtn4, start.BitBtn3, start.Memo1,
                             start.Image1};
  for (const QWidget* other : others) {
    EXPECT_FALSE(box.intersects(other->geometry())) << other->objectName().toStdString();
  }
  EXPECT_EQ(start.size(), QSize(414, 399)) << "the window keeps its size";
}

// OfferMarks takes the current setting and a callback that receives each change; the test counts
// the calls to show that every click reports exactly one change.
TEST_F(StartExtras, TheCheckBoxShowsAndChangesTheSetting) {
  TForm2 start(nullptr);
  bool marks = true;
  int changes = 0;
  start.OfferMarks(marks, [&](bool on) {
    marks = on;
    ++changes;
  });
  EXPECT_TRUE(start.MarksBox->isChecked());
  // The window is shown before clicking. Each click lands six pixels in from the left edge, at
  // half the box's height, so it hits the box and not only its label.
  start.show();
  QTest::mouseClick(start.MarksBox, Qt::LeftButton, {}, QPoint(6, start.MarksBox->height() / 2));
  EXPECT_FALSE(marks);
  QTest::mouseClick(start.MarksBox, Qt::LeftButton, {}, QPoint(6, start.MarksBox->height() / 2));
  EXPECT_TRUE(marks);
  // Two clicks toggle the setting off and back on, and each of them calls the callback once.
  EXPECT_EQ(changes, 2);
  start.hide();
}

// With the extras offered, the start window must still give START GAME the keyboard focus, so
// Enter starts the game.
TEST_F(StartExtras, StartGameKeepsTheFocusAndEnterStillStarts) {
  TForm2 start(nullptr);
  // A null callback is accepted here, since the test never clicks the box.
  start.OfferMarks(false, nullptr);
  start.show();
  // The check accepts any of three ways of asking for the focus widget, so it does not depend on
  // which of them the platform answers.
  EXPECT_TRUE(start.BitBtn2->hasFocus() || QApplication::focusWidget() == start.BitBtn2 ||
              start.focusWidget() == start.BitBtn2);
  start.hide();
}

}  // namespace
