#pragma once
// The start window's strip of extras (ExtrasStrip.h): the controls beyond START GAME, HOW TO PLAY
// and QUIT, in the buttons' bold face. Now the MARKS check box alone.
#include <QString>

class QCheckBox;
class QWidget;

inline const QString MarksBoxText = "Marks for colour blindness";

// Makes the strip's controls in `panel` (the start window's silver panel), placed by the strip's
// layout; returns the MARKS check box.
QCheckBox* MakeStartExtras(QWidget* panel);
