#pragma once
// Qt's application object made so that a display that cannot be opened ends the program with one
// clear line and exit code 1, instead of Qt's abort and its advice to reinstall.
#include <QApplication>
#include <memory>
#include <string>

namespace startup {

// Makes the application; when Qt cannot open the display, prints "<programName>: <why>. Start
// <forPerson> from a desktop session." on standard error and ends the process with exit code 1.
// Qt's own messages while opening are held back, then passed on once the display is open.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const std::string& programName,
                                              const std::string& forPerson);

// Makes the program's windows show as its desktop entry `app` (com.dravelon.Kraklin...): the
// entry's name for the desktop, and its icons (built in by kraklin_add_window_icons) on every
// window.
void LinkToDesktopEntry(const std::string& app);
// The two halves: the name before the first window shows; the icons (six pictures read and sent
// to the display, milliseconds) may follow once it is up, and reach the windows already shown.
void NameDesktopEntry(const std::string& app);
void SetDesktopIcons(const std::string& app);

// Tells the person why the program cannot start in a message box titled `title`, when a display
// can be opened and is a real one; does nothing otherwise (the caller has printed the line).
void ShowFailureBox(char* argv0, const std::string& title, const std::string& text);

}  // namespace startup
