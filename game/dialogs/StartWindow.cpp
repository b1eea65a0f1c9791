/*
 * Builds the frameless start window and turns its buttons into a choice that callers read after
 * exec: start, continue, replay, online or quit. The constructor lays out the fixed pictures, the
 * description and an optional notice. It also creates the strip of extras, which stays hidden
 * until the caller's Offer methods show parts of it and attach what they do. Each way out sets its
 * own flag just before done, so the flags can be read once the window has closed.
 */
#include "StartWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DialogStyle.h"
#include "HelpWindow.h"
#include "StartExtras.h"

// Shown read-only in Memo1, one entry per line; empty entries give the blank lines between
// sections.
const QStringList DescriptionText = {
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

namespace {

// Fixed geometry in the parent's coordinates; the window never resizes.
QPushButton* BoldButton(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(x, y, w, h);
  button->setFont(dialogs::ArialFont(11, true));
  return button;
}

// The picture is stretched to the label's rectangle; the translucent background keeps the panel
// colour showing through transparent pixels.
QLabel* Picture(QWidget* parent, const QString& resource, int x, int y, int w, int h) {
  auto* label = new QLabel(parent);
  label->setGeometry(x, y, w, h);
  label->setPixmap(dialogs::RawPicture(resource));
  label->setScaledContents(true);
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

}  // namespace

TForm2::TForm2(std::function<void()> closeGameWindow, const QString& notice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      closeGameWindow_(std::move(closeGameWindow)) {
  setObjectName("Form2");
  setWindowTitle("KRAKLIN");
  // All geometry below is absolute and relies on this size.
  setFixedSize(414, 399);
  QPalette navy = palette();
  navy.setColor(QPalette::Window, dialogs::Navy);
  setPalette(navy);
  setAutoFillBackground(true);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(8, 8, 393, 388);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  QPalette silver = Panel1->palette();
  silver.setColor(QPalette::Window, dialogs::Silver);
  silver.setColor(QPalette::Button, dialogs::Silver);
  Panel1->setPalette(silver);
  Panel1->setAutoFillBackground(true);

  Panel2 = new QFrame(Panel1);
  Panel2->setGeometry(23, 12, 350, 118);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The picture is 138 high inside a panel 118 high and starts at -3, so the panel clips its
  // edges.
  Image2 = Picture(Panel2, ":/dialogs/StartTitle.kraw", 16, -3, 317, 138);

  Memo1 = dialogs::Memo(Panel1, 21, 142, 353, 123, DescriptionText);
  Memo1->setFont(dialogs::SerifFont(12));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette memoColours = Memo1->palette();
  memoColours.setColor(QPalette::Base, dialogs::Grey);
  memoColours.setColor(QPalette::Text, dialogs::Navy);
  Memo1->setPalette(memoColours);

  // Stays null when the notice text is empty; the Notice field relies on this.
  Notice = nullptr;
  if (!notice.isEmpty()) {
    // The description gives up its last lines of room; the notice wraps anywhere, as a long path
    // has no blanks to wrap at.
    constexpr int NoticeHeight = 42;
    // With the height of 42, the memo shrinks from 123 to 81, and the notice fills 223 to 265, the
    // memo's old bottom edge.
    Memo1->setGeometry(21, 142, 353, 123 - NoticeHeight);
    Notice = new QLabel(Panel1);
    Notice->setObjectName("Notice");
    Notice->setGeometry(21, 142 + 123 - NoticeHeight, 353, NoticeHeight);
    Notice->setFont(dialogs::ArialFont(11, false));
    Notice->setWordWrap(true);
    QString wrappable = notice;
    // A zero-width space after each slash gives word wrap a break point; the tooltip keeps the
    // text unchanged.
    wrappable.replace('/', QStringLiteral("/\u200B"));
    Notice->setText(wrappable);
    Notice->setToolTip(notice);
    QPalette red = Notice->palette();
    red.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Notice->setPalette(red);
  }

  Image1 = Picture(Panel1, ":/dialogs/StartLogo.kraw", 176, 270, 197, 57);

  BitBtn2 = BoldButton(Panel1, "START GAME", 16, 288, 99, 25);
  BitBtn4 = BoldButton(Panel1, "HOW TO PLAY", 16, 312, 115, 25);
  BitBtn3 = BoldButton(Panel1, "QUIT", 281, 333, 93, 25);
  BitBtn2->setDefault(true);
  // Modal result 1 with no flag set is what callers read as a plain start.
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(1); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  const StartExtras extras = MakeStartExtras(Panel1);
  MarksBox = extras.marks;
  ContinueButton = extras.continueButton;
  ReplayButton = extras.replayButton;
  OnlineButton = extras.onlineButton;
  // The flag is set before done, so ContinueChosen is already true when exec returns.
  connect(ContinueButton, &QPushButton::clicked, this, [this] {
    continueChosen_ = true;
    done(1);
  });
  // The memo would otherwise come first in the focus chain; the extras follow the buttons.
  setTabOrder(BitBtn2, BitBtn4);
  setTabOrder(BitBtn4, BitBtn3);
  setTabOrder(BitBtn3, ContinueButton);
  setTabOrder(ContinueButton, ReplayButton);
  setTabOrder(ReplayButton, OnlineButton);
  setTabOrder(OnlineButton, MarksBox);
  setTabOrder(MarksBox, Memo1);
  // showEvent sets this focus again each time the window opens.
  BitBtn2->setFocus();

  Form4 = nullptr;  // made when it is first asked for: the start window shows sooner
}

// The help window is a child of this window and is reused on later presses.
void TForm2::BitBtn4Click() {
  if (!Form4) Form4 = new TForm4(this);
  Form4->exec();
}

void TForm2::OfferMarks(bool on, std::function<void(bool)> changed) {
  // The state is set before connecting, so setting the starting value does not call `changed`.
  MarksBox->setChecked(on);
  connect(MarksBox, &QCheckBox::toggled, this, [changed = std::move(changed)](bool state) {
    if (changed) changed(state);
  });
}

void TForm2::OfferContinue(const QString& description) {
  ContinueButton->setToolTip(description);
  ContinueButton->show();
  // The braces build a StartExtras from the four members for the layout to read.
  PlaceStartExtras({ContinueButton, ReplayButton, OnlineButton, MarksBox});
}

void TForm2::OfferReplay(const QString& folder,
                         std::function<QString(const QString& file)> accept) {
  ReplayButton->show();
  PlaceStartExtras({ContinueButton, ReplayButton, OnlineButton, MarksBox});
  connect(ReplayButton, &QPushButton::clicked, this, [this, folder, accept = std::move(accept)] {
    // If the file dialog is cancelled, the name comes back empty and the start window stays open.
    const QString file = QFileDialog::getOpenFileName(this, "Replay a game", folder,
                                                      "Game records (*.krec);;All files (*)");
    if (file.isEmpty()) return;
    // A non-empty refusal shows a warning and the window stays open, so another file can be
    // picked.
    const QString refusal = accept(file);
    if (!refusal.isEmpty()) {
      QMessageBox::warning(this, "Replay a game", refusal);
      return;
    }
    replayChosen_ = true;
    done(1);
  });
}

void TForm2::OfferOnline(std::function<bool(QWidget* parent)> join) {
  OnlineButton->show();
  PlaceStartExtras({ContinueButton, ReplayButton, OnlineButton, MarksBox});
  connect(OnlineButton, &QPushButton::clicked, this, [this, join = std::move(join)] {
    // A false result from `join`, such as a refused or cancelled join, leaves the start window
    // open.
    if (!join(this)) return;
    onlineChosen_ = true;
    done(1);
  });
}

void TForm2::BitBtn3Click() {
  // The flag tells QUIT apart from the other ways out, which all start the game; it is set before
  // the game window is closed.
  quitChosen_ = true;
  if (closeGameWindow_) closeGameWindow_();
  done(QDialog::Rejected);
}

void TForm2::showEvent(QShowEvent* event) {
  // Centring and refocusing happen on every show, not only the first.
  dialogs::CentreOnScreen(this);
  BitBtn2->setFocus();
  QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // Escape does not close the window: only its buttons decide.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // Other keys reach QDialog, where Enter presses the default button, START GAME.
  QDialog::keyPressEvent(event);
}
