#pragma once
// The editor's messages and questions as modal Qt message boxes titled "LEVEL EDITOR".
#include "EditorSession.h"

class QWidget;

class QtPrompts : public editor::EditorPrompts {
 public:
  explicit QtPrompts(QWidget* parent) : parent_(parent) {}
  void Inform(const std::string& text) override;
  editor::UnsavedChoice AskUnsaved(int level) override;

 private:
  QWidget* parent_;
};
