#pragma once
// The editor window: draws the editor's state and forwards the user's events to it. The handlers
// keep the names of the window's design.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "EditorSession.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class PictureBox;
class RoundSquare;
class UpDownArrows;

// The editor's pictures, from the program's resources; with `marks`, the purple and blue
// creatures carry their player's mark, as the game draws them while its MARKS setting is on.
editor::EditorPictures LoadEditorPictures(bool marks = false);
// Whether the game's MARKS setting is on, read from the game's settings file (never written).
bool GameMarksOn();
// Today in the system locale's short date format.
std::string TodayShortDate();

namespace reefedit {

class TForm1 : public QWidget {
 public:
  // `folder`: where the user level file lies, with its trailing "/". `prompts`: the message boxes;
  // the window's own modal boxes when null. `marks`: the creatures of the object buttons and the
  // grid carry their marks (the game's MARKS setting).
  explicit TForm1(std::string folder, editor::EditorPrompts* prompts = nullptr,
                  std::function<std::string()> today = TodayShortDate, bool marks = false);
  ~TForm1() override;

  void FormShow();
  void ecranClick();
  void ecranMouseDown(Qt::MouseButton button, int x, int y);
  void GroscasClick();
  void Image2Click();
  void Image4Click();
  void Image3Click();
  void Shape1MouseDown(Qt::MouseButton button);
  void FillClick();
  void ClearClick();
  void Ferme();
  void UpDown1Click(editor::Direction direction);
  void Levelfree();
  void preview();
  void Fuill();

  editor::EditorSession& Session() { return *session_; }
  // What the grid and preview images show now.
  QImage GridImage() const;
  QImage PreviewImage() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void Refresh();

  std::unique_ptr<editor::EditorPrompts> ownPrompts_;
  std::unique_ptr<editor::EditorSession> session_;
  bool shown_ = false;
  bool marks_ = false;  // the game's MARKS setting, read at start

  PictureBox* ecran_ = nullptr;
  PictureBox* image1_ = nullptr;
  QButtonGroup* choisi_ = nullptr;
  std::array<QRadioButton*, editor::ItemCount> items_{};
  UpDownArrows* upDown1_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
};

}  // namespace reefedit
