// reefedit: the level editor of the fifty user levels in the file beside the program, or in the
// user's data folder when the program's folder is not the user's to write.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "Edit.h"
#include "ProgramFolder.h"
#include "UserLevelFolder.h"

int main(int argc, char** argv) {
  try {
    QApplication app(argc, argv);
    // The program's name, as the desktop shows it (window class); the caption stays the window's.
    QApplication::setApplicationName("LEVEL EDITOR");
    TForm1 form(UserLevelFolder(ProgramFolder()));
    form.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reefedit: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "reefedit: unexpected error\n");
  }
  return 1;
}
