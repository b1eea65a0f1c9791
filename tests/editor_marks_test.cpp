// The editor with the game's MARKS setting on: the purple and blue creatures of the object buttons
// and of the editing grid carry their marks; the setting is read from the game's settings file and
// never written.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Edit.h"
#include "EditorTestKit.h"
#include "EditorWidgets.h"
#include "OffscreenQtTest.h"
#include "TempFolder.h"

namespace {

using namespace editor;

QImage SourcePicture(const char* name) {
  return QImage(QString(KRAKLIN_SOURCE_DIR) + "/editor/" + name)
      .convertToFormat(QImage::Format_RGB32);
}

class EditorMarks : public OffscreenQtTest {
 protected:
  std::unique_ptr<reefedit::TForm1> Window(bool marks) {
    return std::make_unique<reefedit::TForm1>(
        folder.Path(), &prompts, [] { return std::string("d8"); }, marks);
  }

  TempFolder folder;
  editor_test::ScriptedPrompts prompts;
};

// Every pixel of the picture that is not black (the editor shows black as see-through).
::testing::AssertionResult ShowsPicture(const QImage& shown, const QImage& source) {
  const QImage rgb = shown.convertToFormat(QImage::Format_ARGB32);
  if (rgb.size() != source.size()) return ::testing::AssertionFailure() << "size";
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (qRgb(0, 0, 0) == (source.pixel(x, y) | 0xff000000u)) continue;
      if ((rgb.pixel(x, y) & 0xffffffu) != (source.pixel(x, y) & 0xffffffu)) {
        return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(EditorMarks, ObjectButtonsShowTheMarkedCreatures) {
  struct Case {
    const char* button;
    const char* plain;
    const char* marked;
  };
  const Case cases[] = {{"Image2", "blob_red.bmp", "blob_red.bmp"},
                        {"Image4", "blob_purple.bmp", "blob_purple_marked.bmp"},
                        {"Image3", "blob_blue.bmp", "blob_blue_marked.bmp"}};
  for (const bool marks : {false, true}) {
    const auto form = Window(marks);
    for (const Case& c : cases) {
      const auto* box = form->findChild<PictureBox*>(c.button);
      ASSERT_NE(box, nullptr) << c.button;
      EXPECT_TRUE(ShowsPicture(box->Image(), SourcePicture(marks ? c.marked : c.plain)))
          << c.button << (marks ? " marked" : " plain");
    }
  }
  // The marked pictures really differ from the plain ones.
  EXPECT_NE(SourcePicture("blob_purple.bmp"), SourcePicture("blob_purple_marked.bmp"));
  EXPECT_NE(SourcePicture("blob_blue.bmp"), SourcePicture("blob_blue_marked.bmp"));
}

TEST_F(EditorMarks, TheGridDrawsTheMarkedCreatures) {
  // Grid pixel (20, 10) of cell [1][1]: slot pixel (1 + 20 * 36 / 38, 1 + 10 * 35 / 37) = (19, 10);
  // creature pixel (17, 7) of its 35 x 34 rectangle from (3, 3): (1 + 17 * 29 / 35,
  // 1 + 7 * 32 / 34) = (15, 7), on purple's band and among blue's dots.
  const QImage slot = SourcePicture("case.bmp");
  struct Case {
    std::uint8_t code;
    const char* plain;
    const char* marked;
    int x, y;  // a pixel of the creature picture on the mark
  };
  const Case cases[] = {{CellPurple, "blob_purple.bmp", "blob_purple_marked.bmp", 15, 7},
                        {CellBlue, "blob_blue.bmp", "blob_blue_marked.bmp", 15, 7}};
  for (const Case& c : cases) {
    const QImage plain = SourcePicture(c.plain), marked = SourcePicture(c.marked);
    ASSERT_NE(plain.pixel(c.x, c.y), marked.pixel(c.x, c.y)) << c.marked << ": not on the mark";
    for (const bool marks : {false, true}) {
      const auto form = Window(marks);
      form->Session().Choose(c.code == CellPurple ? ItemPurple : ItemBlue);
      form->ecranMouseDown(Qt::LeftButton, 10, 10);
      const QImage grid = form->GridImage();
      EXPECT_EQ(grid.pixel(20, 10), slot.pixel(19, 10) | (marks ? marked : plain).pixel(15, 7))
          << c.marked << (marks ? " marked" : " plain");
    }
  }
}

TEST_F(EditorMarks, TheSettingComesFromTheGamesFileWhichStaysUntouched) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
  EXPECT_FALSE(GameMarksOn()) << "no settings file";
  std::filesystem::create_directories(folder / "DRAVELON");
  const std::string file = folder / "DRAVELON/KRAKLIN.ini";
  const std::string text = "[KRAKLIN]\r\nSIZEX=7\r\nMARKS=1\r\n";
  WriteFileText(file, text);
  EXPECT_TRUE(GameMarksOn());
  {
    const auto form = Window(GameMarksOn());
    form->show();
    QApplication::processEvents();
    form->Session().Choose(ItemBlue);
    form->ecranMouseDown(Qt::LeftButton, 10, 10);
  }
  EXPECT_EQ(ReadFileText(file), text);
  WriteFileText(file, "[KRAKLIN]\nMARKS=0\n");
  EXPECT_FALSE(GameMarksOn());
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
