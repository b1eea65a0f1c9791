// The start window and the help window on Qt's offscreen platform: layout, texts, focus, and what
// each button does, QUIT's settings write included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "DialogStyle.h"
#include "GameHarness.h"
#include "HelpWindow.h"
#include "OffscreenQtTest.h"
#include "StartWindow.h"

namespace {

// Base for the dialog tests. ExecWith lets a test drive a modal dialog from inside its own event
// loop.
class DialogsTest : public OffscreenQtTest {
 protected:
  // Runs the dialog modally; `during` runs inside its event loop. Dialogs still open after five
  // seconds are all closed with result -1, those it opened in turn too (a help window opened by a
  // key that went to the wrong button), so that a failing test fails instead of hanging.
  template <typename F>
  static int ExecWith(QDialog& dialog, F during) {
    // Queued with a zero delay, `during` runs only after exec below has started the dialog's event
    // loop.
    QTimer::singleShot(0, &dialog, during);
    QTimer guard;  // runs only while this dialog is open
    guard.setSingleShot(true);
    // On timeout the guard records a failure and ends each visible top-level QDialog with -1.
    // Nested exec calls then return one after another, so the outer exec returns too.
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "a dialog was still open after five seconds";
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<QDialog*>(window);
        if (open != nullptr && open->isVisible()) open->done(-1);
      }
    });
    // The guard is a local, so it is destroyed once exec returns, and a test that ends in time
    // never sees it fire.
    guard.start(5000);
    // The result is 1 when the dialog is accepted, QDialog::Rejected (0) when it is rejected, and
    // -1 when the guard closed it.
    return dialog.exec();
  }
};

// The split keeps empty entries, so text ending in a newline gives a last entry of "". This is why
// the expected rules end with "".
QStringList LinesOf(const QPlainTextEdit* memo) {
  return memo->toPlainText().split('\n');
}

TEST_F(DialogsTest, StartWindowLayout) {
  TForm2 start(nullptr);
  EXPECT_EQ(start.size(), QSize(414, 399));
  EXPECT_TRUE(start.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(start.palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_EQ(start.Panel1->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(start.Memo1->palette().color(QPalette::Base), QColor(128, 128, 128));
  EXPECT_EQ(start.Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
  EXPECT_EQ(start.Memo1->font().pixelSize(), 12);
  EXPECT_TRUE(start.Memo1->isReadOnly());
  EXPECT_EQ(start.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(start.Memo1->viewport()->cursor().shape(), Qt::ArrowCursor);

  // Pairs a widget with the rectangle it must have; the pair's widget name appears in each failure
  // message.
  struct Place {
    const QWidget* widget;
    QRect rect;  // relative to its parent
  };
  // The buttons stack without gaps: START GAME spans y 288 to 312, where HOW TO PLAY begins. The
  // title picture's y of -3 is relative to Panel2, not to the window.
  const Place places[] = {
      {start.Panel1, {8, 8, 393, 388}},    {start.Panel2, {23, 12, 350, 118}},
      {start.Image2, {16, -3, 317, 138}},  {start.Memo1, {21, 142, 353, 123}},
      {start.Image1, {176, 270, 197, 57}}, {start.BitBtn2, {16, 288, 99, 25}},
      {start.BitBtn4, {16, 312, 115, 25}}, {start.BitBtn3, {281, 333, 93, 25}},
  };
  for (const Place& p : places)
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
  // Image2's rectangle above is measured in Panel2, which is its parent.
  EXPECT_EQ(start.Image2->parentWidget(), start.Panel2);
  EXPECT_FALSE(start.Image2->pixmap().isNull()) << "the title picture is built in";
  EXPECT_EQ(start.Image2->pixmap().size(), QSize(317, 138));
  EXPECT_EQ(start.Image1->pixmap().size(), QSize(197, 57));
  EXPECT_TRUE(start.Image1->pixmap().hasAlphaChannel()) << "the logo is transparent";

  const std::pair<const QPushButton*, const char*> buttons[] = {
      {start.BitBtn2, "START GAME"}, {start.BitBtn4, "HOW TO PLAY"}, {start.BitBtn3, "QUIT"}};
  // Text and bold font are checked for each of the three buttons, and the failure names the
  // button's text.
  for (const auto& [button, text] : buttons) {
    EXPECT_EQ(button->text(), text);
    EXPECT_TRUE(button->font().bold()) << text;
  }
}

// The pictures are built in as raw pixels; shown, they are exactly those of the drawn files.
TEST_F(DialogsTest, StartWindowPicturesAreThoseOfTheirFiles) {
  TForm2 start(nullptr);
  const std::pair<const QLabel*, const char*> pictures[] = {{start.Image2, "StartTitle.png"},
                                                            {start.Image1, "StartLogo.png"}};
  // Both images are converted to the same premultiplied format first, so only pixel values are
  // compared, not the formats the file and the pixmap happen to use.
  for (const auto& [label, file] : pictures) {
    const QImage drawn = QImage(QString(KRAKLIN_SOURCE_DIR "/game/dialogs/") + file)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(drawn.isNull()) << file;
    EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn)
        << file;
  }
  // Asking for a resource that does not exist yields a null picture.
  EXPECT_TRUE(dialogs::RawPicture(":/dialogs/NoSuchPicture.kraw").isNull());
}

// A settings file that could not be used is told once, on a line under the description.
TEST_F(DialogsTest, StartWindowTellsWhereADamagedSettingsFileWent) {
  // Without a notice text, no notice line is created at all.
  TForm2 plain(nullptr);
  EXPECT_EQ(plain.Notice, nullptr);
  const QString notice =
      "Your settings file could not be read. It was moved to "
      "/home/u/.config/DRAVELON/KRAKLIN.ini.damaged, and the game starts "
      "from the default settings.";
  TForm2 start(nullptr, notice);
  ASSERT_NE(start.Notice, nullptr);
  EXPECT_EQ(start.Notice->toolTip(), notice);
  QString shown = start.Notice->text();
  // The shown text carries zero-width spaces as break chances. Once they are removed it must equal
  // the notice word for word, while the tooltip keeps the plain text.
  shown.remove(QChar(0x200B));  // the break chances after each "/"
  EXPECT_EQ(shown, notice);
  const QRect memo = start.Memo1->geometry();
  const QRect line = start.Notice->geometry();
  EXPECT_EQ(line.top(), memo.bottom() + 1) << "right under the description";
  // 142 + 123 - 1 = 264 is the last row the description used before. The description now ends one
  // row earlier and the notice fills the gap.
  EXPECT_EQ(line.bottom(), 142 + 123 - 1) << "where the description ended before";
  EXPECT_EQ(line.width(), memo.width());
  // heightForWidth gives the height the wrapped text needs at this width, so a result no taller
  // than the line means nothing is cut off.
  EXPECT_LE(start.Notice->heightForWidth(line.width()), line.height()) << "the whole text fits";
}

TEST_F(DialogsTest, DescriptionKeepsEveryLineButThePlatformFacts) {
  TForm2 start(nullptr);
  const QStringList expected = {
      "KRAKLIN V1 for Linux",
      "",
      "Description:",
      "------------",
      "KRAKLIN is a strategy/arcade game.",
      "Up to 3 players on the same machine",
      "50 build in levels",
      "User level mode",
      "Level Editor",
      "",
      "System Requirements:",
      "--------------------",
      "PC or compatible computer running Linux.",
      "256MB of memory.",
      "An X11 or Wayland desktop",
      "SDL 2, SDL_mixer, SDL_ttf and Qt 6 installed",
      "",
      "Information :",
      "-------------",
      "The program keeps its settings in one file, ~/.config/DRAVELON/KRAKLIN.ini,",
      "and its user levels in the file Levels.vrl beside the programs,",
      "or in ~/.local/share/DRAVELON when their folder is not yours to write.",
      "",
      "Uninstallation:",
      "-------------",
      "Remove the kraklin package (apt remove kraklin), or, after",
      "cmake --install, delete the files listed in install_manifest.txt",
      "in the build folder (see the README).",
      "Neither touches your settings and user levels: delete",
      "~/.config/DRAVELON and ~/.local/share/DRAVELON too,",
      "and a Levels.vrl left beside the programs.",
  };
  // The description is compared line by line, empty lines included.
  EXPECT_EQ(LinesOf(start.Memo1), expected);
}

// Enter is sent to whichever widget has the focus, or to the window if none does, so a wrong focus
// shows up as a failed check rather than as a key that was never sent.
TEST_F(DialogsTest, EnterStartsAtOnceBecauseStartGameHasTheFocus) {
  int closes = 0;
  TForm2 start([&] { ++closes; });
  QWidget* focused = nullptr;
  const int result = ExecWith(start, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&start));
    focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : &start, Qt::Key_Return);
  });
  EXPECT_EQ(focused, start.BitBtn2);
  // A result of 1 means the dialog was accepted. QuitChosen stays false, and the close callback is
  // never run.
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(start.QuitChosen());
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(start.isVisible());
}

TEST_F(DialogsTest, ButtonResults) {
  struct Case {
    const char* name;
    // This is a pointer to a member, so each case names the button it clicks; `start.*c.button`
    // resolves it on the new window.
    QPushButton* TForm2::*button;
    int result;
    bool quit;
  };
  const Case cases[] = {
      {"START GAME", &TForm2::BitBtn2, 1, false},
      {"QUIT", &TForm2::BitBtn3, QDialog::Rejected, true},
  };
  for (const Case& c : cases) {
    int closes = 0;
    // Each case builds a new window with its own close counter, so the cases do not affect each
    // other.
    TForm2 start([&] { ++closes; });
    const int result = ExecWith(start, [&] { (start.*c.button)->click(); });
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(start.QuitChosen(), c.quit) << c.name;
    EXPECT_EQ(closes, c.quit ? 1 : 0) << c.name << ": the game window's close runs for QUIT only";
  }
}

// Escape must leave the window open. Closing it through close(), as the window system would, must
// not count as QUIT.
TEST_F(DialogsTest, ClosingTheStartWindowOtherwiseStartsTheGameAndEscapeDoesNothing) {
  int closes = 0;
  TForm2 start([&] { ++closes; });
  bool openAfterEscape = false;
  ExecWith(start, [&] {
    QTest::keyClick(&start, Qt::Key_Escape);
    openAfterEscape = start.isVisible();
    start.close();  // as the window system would
  });
  EXPECT_TRUE(openAfterEscape);
  EXPECT_FALSE(start.QuitChosen());
  EXPECT_EQ(closes, 0);
}

TEST_F(DialogsTest, HowToPlayOpensTheHelpWindowModallyAndBackReturns) {
  TForm2 start(nullptr);
  QWidget* modalInHelp = nullptr;
  bool helpVisible = false;
  bool startOpenAfterBack = false;
  int helpResult = -2;
  const int result = ExecWith(start, [&] {
    // Queued before BitBtn4's click blocks in the help window's exec, this lambda runs inside that
    // nested loop. There the help window is the active modal widget, and its Back button is
    // pressed.
    QTimer::singleShot(0, &start, [&] {
      modalInHelp = QApplication::activeModalWidget();
      helpVisible = start.Form4->isVisible();
      start.Form4->Button1->click();
    });
    // The click returns only after Back has closed the help window. Clicking START GAME afterwards
    // ends the start window with result 1.
    start.BitBtn4->click();  // returns when the help window closes
    helpResult = start.Form4->result();
    startOpenAfterBack = start.isVisible();
    start.BitBtn2->click();
  });
  EXPECT_EQ(modalInHelp, start.Form4);
  EXPECT_TRUE(helpVisible);
  // Back accepts the help window, so its result is 1.
  EXPECT_EQ(helpResult, 1);
  EXPECT_FALSE(start.Form4->isVisible());
  EXPECT_TRUE(startOpenAfterBack) << "the start window still waits for START GAME or QUIT";
  EXPECT_EQ(result, 1);
}

TEST_F(DialogsTest, HelpWindowTexts) {
  TForm4 help;
  EXPECT_EQ(help.windowTitle(), "HOW TO PLAY KRAKLIN");
  EXPECT_EQ(help.size(), QSize(441, 476));
  EXPECT_EQ(help.palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(help.GroupBox1->title(), "PLAY THE GAME :");
  EXPECT_EQ(help.GroupBox2->title(), "TIPS");
  EXPECT_EQ(help.Button1->text(), "< Back");
  EXPECT_EQ(help.GroupBox1->geometry(), QRect(6, 3, 427, 350));
  EXPECT_EQ(help.GroupBox2->geometry(), QRect(7, 354, 426, 95));
  EXPECT_EQ(help.Memo1->geometry(), QRect(10, 21, 402, 319));
  EXPECT_EQ(help.Memo2->geometry(), QRect(7, 21, 406, 68));
  EXPECT_EQ(help.Button1->geometry(), QRect(358, 452, 73, 23));
  for (const QGroupBox* box : {help.GroupBox1, help.GroupBox2}) {
    EXPECT_EQ(box->font().pixelSize(), 16);
    EXPECT_TRUE(box->font().italic());
    EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  }
  for (const QPlainTextEdit* memo : {help.Memo1, help.Memo2}) {
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->font().pixelSize(), 11);
    EXPECT_TRUE(memo->font().bold());
    EXPECT_FALSE(memo->font().italic()) << "the headings' italic stays in the headings";
    EXPECT_EQ(memo->viewport()->cursor().shape(), Qt::ArrowCursor);
  }
  EXPECT_EQ(help.Button1->palette().color(QPalette::ButtonText), QColor(0, 0, 128));

  // Trailing spaces and the doubled spaces are part of the expected lines, so any change to the
  // text shows up here.
  const QStringList rules = {
      "The goal of this game is of helping your creatures to multiply and to be ",
      "more numerous than the others.",
      "At the end of the level when all the slots of blackboard are occupied, ",
      "you win if you have at last the same amount of kraklin than the others ",
      "players. For it you dispose of two means: Teleport and copy. ",
      "",
      "When your creature is selected : ",
      "",
      "-Click on the destination slot (Yellow border) then it will be teleported ",
      "to the destination place.",
      "-Click on the destination square (Yellow) then it will be cloned to the ",
      "destination place.",
      " ",
      "When your creature land next to enemies, then they  will be captured ",
      "and become your.",
      " ",
      "Challenge mode  :",
      "1 to 50th level, Red Kraklin, 1 player, high score entry.",
      "Free mode :",
      "Level of your choice, 1 to 3 players humans or computers.",
      "User Level Mode :",
      "Levels created by users up to 50, 1 to 3 players humans or computers.",
      "",
  };
  const QStringList tips = {
      "Press  I to save a captured screen to a BMP file.",
      "Press S to stop starfield.",
      "Press the Right Mouse button to adjust blackboard.",
      "Press F to show framerate.",
  };
  EXPECT_EQ(LinesOf(help.Memo1), rules);
  EXPECT_EQ(LinesOf(help.Memo2), tips);
}

// QUIT in the start window and Quit in the menu end in the same close handler: with the same
// settings they leave the same file.
TEST_F(DialogsTest, QuitWritesTheSettingsAsTheMenusQuitDoes) {
  // Both halves start from identical settings, so any difference between the two files comes from
  // the way each path writes them.
  const auto arrange = [](reefwar::TForm1& form) {
    form.settings.playerName[1] = "ZOE";
    form.settings.options.gameType = 1;
    form.settings.highScoreTable[0] = "LEVEL 12         ZOE";
    form.settings.SIZEX = 11;
    form.settings.SIZEY = 3;
  };

  std::string fromStartWindow;
  {
    GameHarness game;
    arrange(game.form);
    // The file must not exist beforehand, so what is read afterwards can only have been written by
    // this QUIT.
    ASSERT_FALSE(FileExists(game.form.settingsPath));
    // The close callback runs the game window's FormClose. ButtonResults shows that QUIT is the
    // only button that calls it.
    TForm2 start([&] { game.form.FormClose(); });
    ExecWith(start, [&] { start.BitBtn3->click(); });
    EXPECT_TRUE(start.QuitChosen());
    fromStartWindow = ReadFileText(game.form.settingsPath);
  }
  std::string fromMenu;
  {
    GameHarness game;
    arrange(game.form);
    game.form.phase.QuitRequested = true;  // what Quit in the menu sets
    game.form.EcranFlip();                 // the next frame starts the exit timer
    // Advancing 100 ms lets the exit timer started by the frame above fire, which asks the engine
    // to close and writes the settings.
    game.engine.Advance(100);
    ASSERT_TRUE(game.engine.CloseRequested());
    fromMenu = ReadFileText(game.form.settingsPath);
  }

  // Lines end in CRLF. NAME1, 1ST, SIZEX and SIZEY carry the values set in arrange; every other
  // line is what a new harness starts with.
  const std::string expected =
      "[KRAKLIN]\r\n"
      "NAME1=ZOE\r\n"
      "NAME2=PLAYER2\r\n"
      "NAME3=PLAYER3\r\n"
      "1ST=LEVEL 12         ZOE\r\n"
      "2ND=LEVEL 05         KRAKLIN\r\n"
      "3RD=LEVEL 04         KRAKLIN\r\n"
      "4TH=LEVEL 03         KRAKLIN\r\n"
      "5TH=LEVEL 02         KRAKLIN\r\n"
      "6TH=LEVEL 01         KRAKLIN\r\n"
      "OPTION1=1\r\n"
      "OPTION2=3\r\n"
      "OPTION3=1\r\n"
      "OPTION4=1\r\n"
      "OPTION5=0\r\n"
      "OPTION6=0\r\n"
      "OPTION7=2\r\n"
      "SIZEX=11\r\n"
      "SIZEY=3\r\n";
  EXPECT_EQ(fromStartWindow, expected);
  // The two files must be identical, so the two ways of quitting cannot drift apart.
  EXPECT_EQ(fromStartWindow, fromMenu);
}

}  // namespace
