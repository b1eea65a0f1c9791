/*
 * Builds the start window's strip of optional controls and lays out whichever of them are showing.
 * MakeStartExtras creates CONTINUE, REPLAY A GAME and PLAY ONLINE hidden, and the marks box
 * visible, then places them. Whenever a button is shown later, PlaceStartExtras must run again so
 * the strip closes up around the visible controls.
 */
#include "StartExtras.h"

#include <QCheckBox>
#include <QPushButton>

#include "DialogStyle.h"
#include "ExtrasStrip.h"

StartExtras MakeStartExtras(QWidget* panel) {
  StartExtras extras;
  extras.continueButton = new QPushButton(ContinueText, panel);
  extras.continueButton->setObjectName("ContinueButton");
  extras.continueButton->setFont(dialogs::ArialFont(11, true));
  // Each button stays hidden until the start window offers it, so the first placement holds only
  // the marks box.
  extras.continueButton->hide();
  extras.replayButton = new QPushButton(ReplayText, panel);
  extras.replayButton->setObjectName("ReplayButton");
  extras.replayButton->setFont(dialogs::ArialFont(11, true));
  extras.replayButton->setToolTip("Watch a game played before, move by move");
  extras.replayButton->hide();
  extras.onlineButton = new QPushButton(OnlineText, panel);
  extras.onlineButton->setObjectName("OnlineButton");
  extras.onlineButton->setFont(dialogs::ArialFont(11, true));
  extras.onlineButton->setToolTip("Join a table hosted on another machine");
  extras.onlineButton->hide();
  extras.marks = new QCheckBox(MarksBoxText, panel);
  extras.marks->setObjectName("MarksBox");
  extras.marks->setFont(dialogs::ArialFont(11, true));
  extras.marks->setToolTip(
      "Each player's creatures carry a mark of their own shape (M during play)");
  PlaceStartExtras(extras);
  return extras;
}

void PlaceStartExtras(const StartExtras& extras) {
  // isHidden rather than isVisible: before the window is first shown isVisible is false for every
  // control, which would drop all the buttons from the strip.
  std::vector<QWidget*> shown;
  if (!extras.continueButton->isHidden()) shown.push_back(extras.continueButton);
  if (!extras.replayButton->isHidden()) shown.push_back(extras.replayButton);
  if (!extras.onlineButton->isHidden()) shown.push_back(extras.onlineButton);
  // The marks box always takes part and always comes last.
  shown.push_back(extras.marks);
  std::vector<int> widths;
  for (QWidget* w : shown) widths.push_back(w->sizeHint().width());
  // This relies on LayOut returning one rectangle per width, in the same order.
  const std::vector<extras::StripRect> places = extras::LayOut(extras::Area, widths);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const extras::StripRect& r = places[i];
    shown[i]->setGeometry(r.x, r.y, r.w, r.h);
  }
}
