#pragma once
// The start window TForm2, shown modally before the full screen takes over: the title picture, a
// short description, START GAME (focused, so Enter starts), HOW TO PLAY (the help window, modal)
// and QUIT.
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TForm4;

// The description shown in the start window, one line per item.
extern const QStringList DescriptionText;

class TForm2 : public QDialog {
 public:
  // closeGameWindow runs when QUIT is pressed: it is the game window's close, which writes the
  // settings as a Quit from the menu does.
  // A non-empty notice (a settings file that could not be used, say) is shown in dark red on a
  // line under the description.
  explicit TForm2(std::function<void()> closeGameWindow, const QString& notice = {},
                  QWidget* parent = nullptr);

  // Whether the window ended through QUIT; any other way of closing it starts the game.
  bool QuitChosen() const { return quitChosen_; }
  // Whether the window ended through CONTINUE: the kept game opens instead of the title.
  bool ContinueChosen() const { return continueChosen_; }

  void BitBtn4Click();  // HOW TO PLAY
  void BitBtn3Click();  // QUIT

  // The MARKS check box of the strip of extras shows `on`; `changed` runs with each new state.
  void OfferMarks(bool on, std::function<void(bool)> changed);
  // Shows CONTINUE in the strip of extras, `description` saying what the kept game is.
  void OfferContinue(const QString& description);
  // Shows REPLAY A GAME: it asks for a record file in `folder` and hands it to `accept`, which
  // returns an empty text when the record can be replayed (the window then closes) or why not.
  void OfferReplay(const QString& folder, std::function<QString(const QString& file)> accept);
  bool ReplayChosen() const { return replayChosen_; }
  // Shows PLAY ONLINE: `join` asks where to join (a dialog of its own over this window) and returns
  // true once a table has answered; the window then closes.
  void OfferOnline(std::function<bool(QWidget* parent)> join);
  bool OnlineChosen() const { return onlineChosen_; }

  QFrame* Panel1;               // the silver panel holding everything
  QFrame* Panel2;               // the lowered panel of the title picture
  QLabel* Image2;               // the title picture
  QPlainTextEdit* Memo1;        // the description
  QLabel* Notice;               // under the description; null when there is nothing to tell
  QLabel* Image1;               // the logo
  QPushButton* BitBtn2;         // START GAME: closes with modal result 1
  QPushButton* BitBtn4;         // HOW TO PLAY
  QPushButton* BitBtn3;         // QUIT
  TForm4* Form4;                // the help window; null until HOW TO PLAY is first pressed
  QCheckBox* MarksBox;          // in the strip of extras (StartExtras.h): MARKS
  QPushButton* ContinueButton;  // in the strip of extras: CONTINUE, when a game was left
  QPushButton* ReplayButton;    // in the strip of extras: REPLAY A GAME
  QPushButton* OnlineButton;    // in the strip of extras: PLAY ONLINE

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> closeGameWindow_;
  bool quitChosen_ = false;
  bool continueChosen_ = false;
  bool replayChosen_ = false;
  bool onlineChosen_ = false;
};
