#include "StartExtras.h"

#include <QCheckBox>

#include "DialogStyle.h"
#include "ExtrasStrip.h"

QCheckBox* MakeStartExtras(QWidget* panel) {
  auto* marks = new QCheckBox(MarksBoxText, panel);
  marks->setObjectName("MarksBox");
  marks->setFont(dialogs::ArialFont(11, true));
  marks->setToolTip("Each player's creatures carry a mark of their own shape (M during play)");
  const std::vector<extras::StripRect> places =
      extras::LayOut(extras::Area, {marks->sizeHint().width()});
  const extras::StripRect& r = places.front();
  marks->setGeometry(r.x, r.y, r.w, r.h);
  return marks;
}
