#include "QtStartup.h"

#include <unistd.h>

#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "StartupText.h"

namespace startup {
namespace {

// Qt reports a display it cannot open with warnings and then a fatal message, after which it
// aborts. While the application is being made, a handler of ours holds the warnings and turns the
// fatal message into our own line and a plain exit.
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

struct Opening {
  QtMessageHandler previous = nullptr;
  std::string line;  // what to print when the display fails; empty: say nothing
  std::vector<HeldMessage> held;
};
Opening* opening = nullptr;

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    if (!opening->line.empty()) std::fprintf(stderr, "%s\n", opening->line.c_str());
    std::fflush(stderr);
    ::_exit(1);  // nothing of the program has started yet; Qt is half made and cannot be undone
  }
  opening->held.push_back({type, context.category ? context.category : "", text});
}

std::unique_ptr<QApplication> Open(int& argc, char** argv, std::string line) {
  Opening state;
  state.line = std::move(line);
  opening = &state;
  state.previous = qInstallMessageHandler(HoldOrFail);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(state.previous);
  opening = nullptr;
  for (const HeldMessage& m : state.held) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
    if (state.previous != nullptr) state.previous(m.type, context, m.text);
  }
  return application;
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const std::string& programName,
                                              const std::string& forPerson) {
  const std::string why = DisplayFailureText(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                             std::getenv("WAYLAND_DISPLAY"), forPerson);
  return Open(argc, argv, programName + ": " + why);
}

void LinkToDesktopEntry(const std::string& app) {
  NameDesktopEntry(app);
  SetDesktopIcons(app);
}

void NameDesktopEntry(const std::string& app) {
  QGuiApplication::setDesktopFileName(QString::fromStdString(app));
}

void SetDesktopIcons(const std::string& app) {
  const QString name = QString::fromStdString(app);
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    icon.addFile(QString(":/icons/%1x%1/apps/%2.png").arg(size).arg(name), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}

void ShowFailureBox(char* argv0, const std::string& title, const std::string& text) {
  if (!DisplayNamed(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                    std::getenv("WAYLAND_DISPLAY"))) {
    return;
  }
  int argc = 1;
  char* argv[] = {argv0, nullptr};
  const std::unique_ptr<QApplication> application = Open(argc, argv, "");
  // Nobody would see a box on these platforms, and nothing could close it.
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return;
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);  // paths are shown as they are, never as markup
  box.exec();
}

}  // namespace startup
