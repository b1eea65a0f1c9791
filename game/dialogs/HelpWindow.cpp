/*
 * Builds the fixed-size help dialog. It has a black background and two group boxes with red
 * titles, each holding a read-only memo in bold Arial (the rules above, the tips below). A Back
 * button closes it, and the dialog is re-centred each time it is shown. Every position is
 * absolute: the memos are placed relative to their group boxes, and the boxes and button relative
 * to the dialog.
 */
#include "HelpWindow.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DialogStyle.h"

namespace {

// Line by line as the rules were written, trailing spaces included.
const QStringList RulesText = {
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

const QStringList TipsText = {
    "Press  I to save a captured screen to a BMP file.",
    "Press S to stop starfield.",
    "Press the Right Mouse button to adjust blackboard.",
    "Press F to show framerate.",
};

// The title takes its colour from the WindowText role, so setting that role to red turns the
// heading red without changing anything else.
QGroupBox* Group(QWidget* parent, const QString& title, int x, int y, int w, int h) {
  auto* box = new QGroupBox(title, parent);
  box->setGeometry(x, y, w, h);
  box->setFont(dialogs::BlackHeadingFont(16));
  QPalette palette = box->palette();
  palette.setColor(QPalette::WindowText, dialogs::Red);
  box->setPalette(palette);
  return box;
}

// Base and Text are set explicitly because the memo would otherwise inherit the dialog's black
// window palette. That gives black text on white.
QPlainTextEdit* HelpMemo(QWidget* parent, int x, int y, int w, int h, const QStringList& lines) {
  QPlainTextEdit* memo = dialogs::Memo(parent, x, y, w, h, lines);
  memo->setFont(dialogs::ArialFont(11, true));
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  memo->setPalette(palette);
  return memo;
}

}  // namespace

// CustomizeWindowHint with only the title and close hints leaves the window without minimise or
// maximise buttons.
TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("Form4");
  setWindowTitle("HOW TO PLAY KRAKLIN");
  setFixedSize(441, 476);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  // Without autofill, the black Window colour in the palette would not paint the dialog's
  // background.
  setAutoFillBackground(true);

  GroupBox1 = Group(this, "PLAY THE GAME :", 6, 3, 427, 350);
  // These coordinates are relative to GroupBox1, the memo's parent, not to the dialog.
  Memo1 = HelpMemo(GroupBox1, 10, 21, 402, 319, RulesText);
  GroupBox2 = Group(this, "TIPS", 7, 354, 426, 95);
  Memo2 = HelpMemo(GroupBox2, 7, 21, 406, 68, TipsText);

  Button1 = new QPushButton("< Back", this);
  Button1->setGeometry(358, 452, 73, 23);
  Button1->setFont(dialogs::ArialFont(11, true));
  QPalette navyText = Button1->palette();
  navyText.setColor(QPalette::ButtonText, dialogs::Navy);
  Button1->setPalette(navyText);
  // The value 1 equals QDialog::Accepted, so done also emits accepted(), and exec() returns 1.
  connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
}

void TForm4::showEvent(QShowEvent* event) {
  // The window is centred before the base showEvent runs, on every show, so it reopens centred
  // wherever it was dragged.
  dialogs::CentreOnScreen(this);
  QDialog::showEvent(event);
}
