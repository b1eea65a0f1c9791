#include "QtPrompts.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// A message box centred on the screen that shows the editor window, not on the window itself.
class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sets the box's final size
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
  }
};

QString Title() {
  return QString::fromUtf8(editor::PromptTitle.data(),
                           static_cast<qsizetype>(editor::PromptTitle.size()));
}
}  // namespace

void QtPrompts::Inform(const std::string& text) {
  ScreenCentredBox box(QMessageBox::NoIcon, Title(), QString::fromStdString(text), QMessageBox::Ok,
                       parent_);
  // Messages carry paths and file contents: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

editor::UnsavedChoice QtPrompts::AskUnsaved(int level) {
  ScreenCentredBox box(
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
