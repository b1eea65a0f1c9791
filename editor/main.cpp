// reefedit: the level editor of the fifty user levels in the file beside the program, or in the
// user's data folder when the program's folder is not the user's to write.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "Edit.h"
#include "ProgramFolder.h"
#include "QtStartup.h"
#include "UserLevelFolder.h"

int main(int argc, char** argv) {
  try {
    // Without a display this prints one line and ends with exit code 1, rather than abort.
    const auto app = startup::OpenApplication(argc, argv, "reefedit", "the editor");
    // The program's name, as the desktop shows it (window class); the caption stays the window's.
    QApplication::setApplicationName("LEVEL EDITOR");
    startup::LinkToDesktopEntry("com.dravelon.Kraklin.Editor");
    // The creatures carry their marks when the game's MARKS setting is on.
    reefedit::TForm1 form(UserLevelFolder(ProgramFolder()), nullptr, TodayShortDate, GameMarksOn());
    form.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reefedit: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "reefedit: unexpected error\n");
  }
  return 1;
}
