// The editor window under the offscreen platform: its controls where they belong, and the user's
// events through the real handlers, with the message boxes answered by a script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "Edit.h"
#include "EditorTestKit.h"
#include "EditorWidgets.h"
#include "TempFolder.h"
#include "UserLevelFile.h"

namespace {

using namespace editor;
using editor_test::ScriptedPrompts;

// Loads one of the editor's pictures from the source tree. Converting to RGB32 makes its pixel
// values comparable with those of the window's own images.
QImage SourcePicture(const char* name) {
  return QImage(QString(KRAKLIN_SOURCE_DIR) + "/editor/" + name)
      .convertToFormat(QImage::Format_RGB32);
}

class EditorWindow : public ::testing::Test {
 protected:
  // Every test starts with a window that uses the temporary folder, the scripted prompts and a
  // clock returning "d8". Some tests replace it to use the system date or the window's real
  // message boxes.
  EditorWindow() {
    form = std::make_unique<reefedit::TForm1>(folder.Path(), &prompts,
                                              [] { return std::string("d8"); });
  }
  void Show() {
    // processEvents lets the handlers that run on showing finish, opening level 1, before any
    // check.
    form->show();
    QApplication::processEvents();
  }
  template <typename W = QWidget>
  W* Child(const char* name) {
    // Looks the child up by object name at any depth. If it is missing, the test records a failure
    // and a null pointer is returned.
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // The press reports the button as held. The release below reports no buttons held, as a real
    // click would.
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    // sendEvent runs the handler at once, so the effect is visible on the next line.
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  // (5, 5) lies inside every widget clicked this way.
  void Click(const char* name) { Press(Child(name), {5, 5}); }
  QString LabelText(const char* name) { return Child<QLabel>(name)->text(); }

  TempFolder folder;
  ScriptedPrompts prompts;
  std::unique_ptr<reefedit::TForm1> form;
};

TEST_F(EditorWindow, CaptionSizeAndABareTitleBar) {
  EXPECT_EQ(form->windowTitle(), "KRAKLIN Level Editor v1");
  // Equal minimum and maximum sizes keep the window from being resized.
  EXPECT_EQ(form->size(), QSize(625, 420));
  EXPECT_EQ(form->minimumSize(), QSize(625, 420));
  EXPECT_EQ(form->maximumSize(), QSize(625, 420));
  const Qt::WindowFlags flags = form->windowFlags();
  // The title bar keeps its title but shows no close, minimise or maximise button.
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
}

TEST_F(EditorWindow, ControlsAtTheirPlaces) {
  struct Place {
    const char* name;
    const char* parent;
    QRect geometry;
  };
  const Place places[] = {
      {"Panel4", "Form1", {0, 9, 393, 393}},      {"ecran", "Panel4", {8, 10, 378, 372}},
      {"Panel1", "Form1", {400, 10, 225, 127}},   {"GroupBox2", "Panel1", {4, 11, 149, 105}},
      {"Image1", "GroupBox2", {12, 16, 129, 81}}, {"Save", "Panel1", {163, 16, 56, 35}},
      {"Clear", "Panel1", {163, 50, 56, 34}},     {"Button1", "Panel1", {163, 83, 56, 34}},
      {"Panel3", "Form1", {400, 160, 215, 241}},  {"GroupBox1", "Panel3", {8, 2, 94, 118}},
      {"Groscas", "GroupBox1", {10, 13, 29, 30}}, {"Image4", "GroupBox1", {46, 12, 30, 33}},
      {"Image2", "GroupBox1", {10, 47, 30, 33}},  {"Image3", "GroupBox1", {46, 49, 30, 33}},
      {"Shape1", "GroupBox1", {11, 81, 29, 35}},  {"Fill", "GroupBox1", {46, 85, 29, 29}},
      {"Choisi", "Panel3", {107, 3, 100, 117}},   {"UpDown1", "Panel3", {8, 128, 40, 55}},
      {"ImageCase", "Form1", {416, 186, 10, 11}},
  };
  for (const Place& p : places) {
    QWidget* w = Child(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), p.parent) << p.name;
    // geometry() is relative to the parent, so each rectangle is checked together with its
    // parent's name.
    EXPECT_EQ(w->geometry(), p.geometry) << p.name;
  }
  const std::pair<const char*, QPoint> labels[] = {
      {"Label1", {56, 143}}, {"Label2", {10, 190}}, {"Label3", {10, 212}}, {"Label4", {2, 404}}};
  for (const auto& [name, at] : labels) EXPECT_EQ(Child(name)->pos(), at) << name;
  EXPECT_EQ(Child("Label4")->parentWidget(), form.get());
}

TEST_F(EditorWindow, TextsAndFontsBeforeTheFirstLevel) {
  const std::pair<const char*, const char*> buttons[] = {
      {"Save", "Save"}, {"Clear", "Clear"}, {"Button1", "Exit"}};
  for (const auto& [name, text] : buttons) {
    QPushButton* b = Child<QPushButton>(name);
    EXPECT_EQ(b->text(), text);
    EXPECT_EQ(b->font().pixelSize(), 16) << name;
    EXPECT_TRUE(b->font().bold()) << name;
  }
  EXPECT_EQ(Child<QPushButton>("Fill")->text(), "Fill");
  EXPECT_FALSE(Child<QPushButton>("Fill")->font().bold());
  EXPECT_EQ(form->font().pixelSize(), 11);
  EXPECT_EQ(Child<QGroupBox>("GroupBox2")->title(), "Level Preview");
  EXPECT_EQ(Child<QGroupBox>("GroupBox1")->title(), "Object");
  EXPECT_EQ(Child<QGroupBox>("Choisi")->title(), "Selected Object");
  // The radio buttons are named Choisi0 onwards. Only the first, the square, starts checked.
  for (int i = 0; i < ItemCount; ++i) {
    auto* radio = Child<QRadioButton>(QString("Choisi%1").arg(i).toUtf8().constData());
    EXPECT_EQ(radio->text().toStdString(), ItemTexts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(radio->isChecked(), i == 0);
  }
  QLabel* label1 = Child<QLabel>("Label1");
  EXPECT_EQ(label1->text(), "Select level ");
  EXPECT_EQ(label1->font().pixelSize(), 13);
  EXPECT_TRUE(label1->font().bold());
  EXPECT_TRUE(label1->font().underline());
  EXPECT_EQ(label1->palette().color(QPalette::WindowText), QColor(Qt::black));
  for (const char* name : {"Label2", "Label3"}) {
    QLabel* label = Child<QLabel>(name);
    // Before Show opens a level, the date and status labels hold placeholder text.
    EXPECT_EQ(label->text(), "????");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 128, 128)) << name;
  }
  EXPECT_EQ(LabelText("Label4"), "File");
}

TEST_F(EditorWindow, ShowingOpensLevelOne) {
  Show();
  EXPECT_EQ(LabelText("Label1"), "USER LEVEL 1 /50");
  EXPECT_EQ(LabelText("Label2"), "Created on : NOT DEFINED");
  EXPECT_EQ(LabelText("Label3"), "Status: Saved To File");
  EXPECT_EQ(LabelText("Label4"), QString::fromStdString(folder.Path() + " levels.vrl"));
  // The grid widget shows the same image the window reports, so later pixel checks on GridImage
  // hold for the screen too.
  EXPECT_EQ(Child<PictureBox>("ecran")->Image(), form->GridImage());
}

TEST_F(EditorWindow, ObjectChooserPicturesAndSquare) {
  Show();
  const std::pair<const char*, int> pictures[] = {
      {"Image2", ItemRed}, {"Image4", ItemPurple}, {"Image3", ItemBlue}, {"Groscas", ItemSquare}};
  for (const auto& [name, item] : pictures) {
    // Clicking a picture selects its item and checks the matching radio button.
    Click(name);
    EXPECT_EQ(form->Session().SelectedItem(), item) << name;
    EXPECT_TRUE(
        Child<QRadioButton>(QString("Choisi%1").arg(item).toUtf8().constData())->isChecked())
        << name;
  }
  // Shape1 reacts to the right button as well, choosing the blank item.
  Press(Child("Shape1"), {14, 17}, Qt::RightButton);
  EXPECT_EQ(form->Session().SelectedItem(), ItemBlank);
  EXPECT_TRUE(Child<QRadioButton>("Choisi4")->isChecked());
  // Choosing through a radio button sets the cell code the next press will place.
  Child<QRadioButton>("Choisi2")->click();
  EXPECT_EQ(form->Session().SelectedCellCode(), CellPurple);
  EXPECT_FALSE(form->Session().Unsaved()) << "choosing changes nothing else";
}

TEST_F(EditorWindow, AnyButtonOnTheGridPlacesTheObject) {
  Show();
  Click("Image2");
  // (38, 37) is the first pixel of the second column and row: 38 / 38 = 1 and 37 / 37 = 1, so cell
  // [2][2].
  Press(Child("ecran"), {38, 37}, Qt::RightButton);
  EXPECT_EQ(form->Session().EditorBoard()[2][2], CellRed);
  // The middle button places too, and (0, 0) is in [1][1].
  Press(Child("ecran"), {0, 0}, Qt::MiddleButton);
  EXPECT_EQ(form->Session().EditorBoard()[1][1], CellRed);
  EXPECT_EQ(LabelText("Label3"), "Status: Not Saved");
  // 371 / 37 = 10 gives row 11, which is off the grid. Cell [3][10] above it stays blank.
  Press(Child("ecran"), {100, 371});
  EXPECT_EQ(form->Session().EditorBoard()[3][10], CellNone);
  EXPECT_EQ(Child<PictureBox>("ecran")->Image(), form->GridImage());
  EXPECT_EQ(Child<PictureBox>("Image1")->Image(), form->PreviewImage());
}

TEST_F(EditorWindow, GridAndPreviewPixelsFromTheEditorsPictures) {
  Show();
  Click("Image2");
  Press(Child("ecran"), {10, 10});
  const QImage grid = form->GridImage();
  const QImage slot = SourcePicture("case.bmp");
  const QImage red = SourcePicture("blob_red.bmp");
  // Cell [1][1]'s pixel (20, 20): slot pixel (1 + 20 * 36 / 38, 1 + 20 * 35 / 37) = (19, 19);
  // creature pixel 17, 17 of its 35 x 34 rectangle: (1 + 17 * 29 / 35, 1 + 17 * 32 / 34) = (15,
  // 17).
  EXPECT_EQ(grid.pixel(20, 20), slot.pixel(19, 19) | red.pixel(15, 17));
  // The red outline runs along the top and left edges of the grid.
  EXPECT_EQ(grid.pixel(100, 0), qRgb(255, 0, 0));
  EXPECT_EQ(grid.pixel(0, 100), qRgb(255, 0, 0));
  EXPECT_EQ(grid.pixel(100, 369), qRgb(255, 0, 0)) << "outline from the second drawing on";
  const QImage preview = form->PreviewImage();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The preview's 4 x 4 block at (5, 9) is copied pixel for pixel from the red picture's block
      // at (15, 15).
      EXPECT_EQ(preview.pixel(5 + x, 9 + y), red.pixel(15 + x, 15 + y)) << x << "," << y;
    }
  }
  // Away from the one filled cell, the preview stays black.
  EXPECT_EQ(preview.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(preview.pixel(20, 40), qRgb(0, 0, 0));
}

TEST_F(EditorWindow, FillAndClearButtons) {
  Show();
  Click("Image3");
  // The blue item was chosen by clicking Image3, so Fill covers corners [1][1] and [10][10] with
  // CellBlue.
  Child<QPushButton>("Fill")->click();
  EXPECT_EQ(form->Session().EditorBoard()[10][10], CellBlue);
  EXPECT_EQ(form->Session().EditorBoard()[1][1], CellBlue);
  EXPECT_EQ(LabelText("Label3"), "Status: Not Saved");
  // Clear empties the board and redraws the preview, which the widget still mirrors.
  Child<QPushButton>("Clear")->click();
  EXPECT_EQ(form->Session().EditorBoard()[10][10], CellNone);
  EXPECT_EQ(Child<PictureBox>("Image1")->Image(), form->PreviewImage());
}

TEST_F(EditorWindow, ArrowsBrowseAndSaveStoresTheLevelWithTodaysDate) {
  // The window's own date: the system locale's short date.
  form = std::make_unique<reefedit::TForm1>(folder.Path(), &prompts);
  Show();
  auto* arrows = Child<UpDownArrows>("UpDown1");
  // At level 1 the down arrow has nowhere to go, and the label stays at level 1.
  arrows->Down()->click();
  EXPECT_EQ(LabelText("Label1"), "USER LEVEL 1 /50");
  arrows->Up()->click();
  arrows->Up()->click();
  EXPECT_EQ(LabelText("Label1"), "USER LEVEL 3 /50");
  Click("Image4");
  // 50 / 38 = 1 and 50 / 37 = 1, so the purple creature goes to [2][2].
  Press(Child("ecran"), {50, 50});
  Child<QPushButton>("Save")->click();
  // With only purple placed, the messages are the red and blue start-position warnings, the
  // too-little warning and the empty-slot warning, in that order.
  EXPECT_EQ(prompts.informed,
            (std::vector<std::string>{
                "You need a Red player Start Position", "You need a Blue player Start Position",
                "WARNING your level seems too little !",
                "User level 3 has fewer than 4 empty slots: the game will not start it."}));
  const UserLevel stored = ReadUserLevel(folder / "levels.vrl", 3);
  // The stored date must match the system locale's short form of today.
  EXPECT_EQ(stored.date,
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
  EXPECT_EQ(stored.cells[2][2], CellPurple);
  EXPECT_EQ(LabelText("Label3"), "Status: Saved To File");
  arrows->Down()->click();
  EXPECT_EQ(LabelText("Label1"), "USER LEVEL 2 /50");
  // Level 2 was never stored, so stepping down shows its date as NOT DEFINED.
  EXPECT_EQ(LabelText("Label2"), "Created on : NOT DEFINED");
}

TEST_F(EditorWindow, ExitAndWindowCloseAskAboutUnsavedEdits) {
  Show();
  // With no edits, Exit closes the window without asking.
  Child<QPushButton>("Button1")->click();
  EXPECT_FALSE(form->isVisible()) << "nothing to ask: Exit closes";
  Show();
  Press(Child("ecran"), {10, 10});
  // Three answers for three questions: Exit cancelled, the close event cancelled, then Exit with
  // Discard.
  prompts.answers = {UnsavedChoice::Cancel, UnsavedChoice::Cancel, UnsavedChoice::Discard};
  Child<QPushButton>("Button1")->click();
  EXPECT_TRUE(form->isVisible());
  form->close();  // as the window manager's close does
  // close() goes through the same question, and a Cancel keeps the window shown.
  EXPECT_TRUE(form->isVisible());
  Child<QPushButton>("Button1")->click();
  EXPECT_FALSE(form->isVisible());
  // Each question names level 1. Discard wrote nothing, so no file exists.
  EXPECT_EQ(prompts.asked, (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(FileExists(folder / "levels.vrl"));
}

// Answers the window's own modal boxes with `answer` as they come up, noting title and text.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton answer) : answer_(answer) {
    // A modal box runs its own event loop, and this timer fires inside it. That is how a box
    // already waiting for an answer gets clicked.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Between boxes, no modal box is up or it is hidden, so nothing is recorded.
      if (box == nullptr || !box->isVisible()) return;
      seen.push_back({box->windowTitle(), box->text()});
      formats.push_back(box->textFormat());
      centres.push_back(box->geometry().center());
      QAbstractButton* button = box->button(answer_);
      // A box without the wanted button, such as a plain warning, is answered with Ok instead.
      if (button == nullptr) button = box->button(QMessageBox::Ok);
      button->click();
    });
    // Every 5 ms; the timer stops when the answerer is destroyed at the end of its scope.
    timer_.start(5);
  }
  std::vector<std::pair<QString, QString>> seen;
  std::vector<Qt::TextFormat> formats;
  std::vector<QPoint> centres;

 private:
  QMessageBox::StandardButton answer_;
  QTimer timer_;
};

TEST_F(EditorWindow, OwnMessageBoxesAreTitledLevelEditor) {
  // Built without scripted prompts, so the window shows its own message boxes, which the answerer
  // below clicks.
  form = std::make_unique<reefedit::TForm1>(folder.Path());
  Show();
  {
    BoxAnswerer ok(QMessageBox::Ok);
    // Saving the empty level 1 raises five boxes in a row, each titled LEVEL EDITOR.
    Child<QPushButton>("Save")->click();
    const std::vector<std::pair<QString, QString>> expected = {
        {"LEVEL EDITOR", "You need a Red player Start Position"},
        {"LEVEL EDITOR", "You need a Purple player Start Position"},
        {"LEVEL EDITOR", "You need a Blue player Start Position"},
        {"LEVEL EDITOR", "WARNING your level seems too little !"},
        {"LEVEL EDITOR", "User level 1 has fewer than 4 empty slots: the game will not start it."}};
    EXPECT_EQ(ok.seen, expected);
  }
  Press(Child("ecran"), {10, 10});
  {
    BoxAnswerer cancel(QMessageBox::Cancel);
    // The one question about unsaved edits is answered Cancel, so the window stays open.
    Child<QPushButton>("Button1")->click();
    ASSERT_EQ(cancel.seen.size(), 1u);
    EXPECT_EQ(cancel.seen[0].first, "LEVEL EDITOR");
    EXPECT_TRUE(form->isVisible());
  }
  {
    BoxAnswerer discard(QMessageBox::Discard);
    // Discard lets Exit close the window.
    Child<QPushButton>("Button1")->click();
    EXPECT_EQ(discard.seen.size(), 1u);
    EXPECT_FALSE(form->isVisible());
  }
}

// The message boxes stand in the middle of the screen wherever the editor window is (within a few
// pixels: the frame and the rounding of odd sizes).
TEST_F(EditorWindow, MessageBoxesAreCentredOnTheScreen) {
  form = std::make_unique<reefedit::TForm1>(folder.Path());
  Show();
  // The window is moved to the screen's corner, so a box centred on the window would be far from
  // the screen's centre.
  form->move(0, 0);
  QApplication::processEvents();
  const QPoint screenCentre = form->screen()->availableGeometry().center();
  // The window stands over 50 pixels from the screen's centre, so a box centred on it would fail
  // the 6-pixel check below.
  ASSERT_GT((form->frameGeometry().center() - screenCentre).manhattanLength(), 50)
      << "the window must stand away from the middle of the screen";
  Press(Child("ecran"), {10, 10});
  {
    BoxAnswerer ok(QMessageBox::Ok);
    Child<QPushButton>("Save")->click();
    ASSERT_FALSE(ok.centres.empty());
    for (const QPoint& centre : ok.centres) {
      // Allows 6 pixels for the window frame and the rounding of odd sizes.
      EXPECT_LE((centre - screenCentre).manhattanLength(), 6)
          << centre.x() << "," << centre.y() << " against " << screenCentre.x() << ","
          << screenCentre.y();
    }
  }
  Press(Child("ecran"), {10, 10});
  // The box asking about unsaved edits is also centred on the screen.
  BoxAnswerer discard(QMessageBox::Discard);
  Child<QPushButton>("Button1")->click();
  ASSERT_EQ(discard.centres.size(), 1u);
  EXPECT_LE((discard.centres[0] - screenCentre).manhattanLength(), 6);
}

// Dates, paths and file contents are shown as they stand: markup in them is text, not a picture
// drawn over the window or bold letters with the tags gone.
TEST_F(EditorWindow, TextFromFilesIsShownAsPlainText) {
  // A folder whose name looks like markup. Because it goes into the path, it ends up in the file
  // label and in messages.
  const std::string markupFolder = folder / "<u>levels<b>x/";
  ASSERT_EQ(::mkdir(markupFolder.c_str(), 0755), 0);
  const std::string date = "<img src=\"/no/such/picture.png\"><b>B</b>";
  ASSERT_TRUE(WriteUserLevel(markupFolder + "levels.vrl", 1, Board{}, date).ok());
  form = std::make_unique<reefedit::TForm1>(markupFolder, &prompts);
  Show();
  QLabel* label2 = Child<QLabel>("Label2");
  const QString dateShown = QString::fromStdString("Created on : " + date);
  ASSERT_EQ(label2->text(), dateShown);
  // As text the label is as wide as all its characters; as markup the tags would take no room.
  EXPECT_GE(label2->width(), QFontMetrics(label2->font()).horizontalAdvance(dateShown) - 2);
  QLabel* label4 = Child<QLabel>("Label4");
  const QString pathShown = QString::fromStdString(markupFolder + " levels.vrl");
  ASSERT_EQ(label4->text(), pathShown);
  EXPECT_GE(label4->width(), QFontMetrics(label4->font()).horizontalAdvance(pathShown) - 2);
  // Every label in the window, not only the two checked above, must use plain text.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }

  // The window's own message boxes: a file it cannot read, named by its path.
  ASSERT_EQ(::truncate((markupFolder + "levels.vrl").c_str(), 2 << 20), 0);
  form = std::make_unique<reefedit::TForm1>(markupFolder);
  // Created before Show, so the answerer is already running when the box appears during opening.
  BoxAnswerer ok(QMessageBox::Ok);
  Show();
  ASSERT_EQ(ok.seen.size(), 1u);
  EXPECT_NE(ok.seen[0].second.indexOf(QString::fromStdString(markupFolder)), -1)
      << ok.seen[0].second.toStdString();
  // Exactly one box was seen, and its text was shown as plain text.
  EXPECT_EQ(ok.formats, std::vector<Qt::TextFormat>{Qt::PlainText});
  form->close();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The tests need no display; listing them at build time has none either.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The environment must be set before QApplication is built. InitGoogleTest runs first and strips
  // its own flags from argc and argv.
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
