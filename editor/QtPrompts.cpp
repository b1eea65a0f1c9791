#include "QtPrompts.h"

#include <QMessageBox>

namespace {
QString Title() {
  return QString::fromUtf8(editor::PromptTitle.data(),
                           static_cast<qsizetype>(editor::PromptTitle.size()));
}
}  // namespace

void QtPrompts::Inform(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Title(), QString::fromStdString(text), QMessageBox::Ok,
                  parent_);
  // Messages carry paths and file contents: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

editor::UnsavedChoice QtPrompts::AskUnsaved(int level) {
  QMessageBox box(
      QMessageBox::Question, Title(),
      QString("User level %1 has changes that are not saved.\nSave them first?").arg(level),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return editor::UnsavedChoice::Save;
    case QMessageBox::Discard:
      return editor::UnsavedChoice::Discard;
    default:
      return editor::UnsavedChoice::Cancel;
  }
}
