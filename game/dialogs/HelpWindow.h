#pragma once
// The help window TForm4, opened by HOW TO PLAY: the rules and the keyboard tips, and "< Back".
#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TForm4 : public QDialog {
 public:
  explicit TForm4(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;   // "PLAY THE GAME :"
  QPlainTextEdit* Memo1;  // the rules
  QGroupBox* GroupBox2;   // "TIPS"
  QPlainTextEdit* Memo2;  // the tips
  QPushButton* Button1;   // "< Back": closes with modal result 1

 protected:
  void showEvent(QShowEvent* event) override;
};
