#pragma once
// The start window's strip of extras (ExtrasStrip.h): the controls beyond START GAME, HOW TO PLAY
// and QUIT, in the buttons' bold face: CONTINUE when there is a game to continue, and the MARKS
// check box.
#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

inline const QString MarksBoxText = "Marks for colour blindness";
inline const QString ContinueText = "CONTINUE";
inline const QString ReplayText = "REPLAY A GAME";
inline const QString OnlineText = "PLAY ONLINE";

struct StartExtras {
  QPushButton* continueButton = nullptr;  // hidden until a kept game is offered
  QPushButton* replayButton = nullptr;    // hidden until a records folder is offered
  QPushButton* onlineButton = nullptr;    // hidden until joining a table is offered
  QCheckBox* marks = nullptr;
};

// Makes the strip's controls in `panel` (the start window's silver panel) and places them.
StartExtras MakeStartExtras(QWidget* panel);
// Places the controls shown, in the strip's order, after one was shown or hidden.
void PlaceStartExtras(const StartExtras& extras);
