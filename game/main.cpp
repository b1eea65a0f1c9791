// reefwar: the start window, then the full-screen game.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Address.h"
#include "AfterFirstPaint.h"
#include "CommandLine.h"
#include "Didada.h"
#include "FontWarmup.h"
#include "GameCatalogue.h"
#include "KeptGame.h"
#include "OnlineDialog.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "QtStartup.h"
#include "RecordNames.h"
#include "SeatTicket.h"
#include "Secrets.h"
#include "SettingsStore.h"
#include "StartWindow.h"
#include "StartupText.h"
#include "UnitNiveaux.h"
#include "UserLevelFolder.h"
#include "engine/SdlEngine.h"

namespace {

// The game record in the file at `path`, or why it cannot be replayed.
std::optional<GameRecord> ReplayableRecord(const std::string& path, std::string& why) {
  std::string text;
  int errorNumber = 0;
  const profile::ReadStatus status =
      profile::ReadWholeFile(path, text, &errorNumber, RecordMaxBytes);
  if (status == profile::ReadStatus::TooLarge) {
    why = path + " is too long for a game record";
    return std::nullopt;
  }
  if (status != profile::ReadStatus::Ok) {
    why = status == profile::ReadStatus::Missing ? path + " does not exist"
                                                 : profile::ReadProblem(path, status, errorNumber);
    return std::nullopt;
  }
  // The reader plays every move by the rules: a record it reads can be replayed.
  std::optional<GameRecord> record = ReadRecord(text, &why);
  if (!record) why = path + " is not a game record that can be replayed: " + why;
  return record;
}

// The seat token kept from an earlier join of the table at `address` (as typed) with `code`; empty
// when there is none.
std::string KeptSeatToken(const std::string& ticketPath, const std::string& address,
                          const std::string& code) {
  if (ticketPath.empty()) return {};
  std::string text;
  constexpr std::size_t TicketMaxBytes = 4096;
  if (profile::ReadWholeFile(ticketPath, text, nullptr, TicketMaxBytes) !=
      profile::ReadStatus::Ok) {
    return {};
  }
  const std::optional<SeatTicket> ticket = ReadSeatTicket(text);
  if (!ticket || ticket->address != address || ticket->code != code) return {};
  return ticket->token;
}

constexpr const char* DesktopEntry = "com.dravelon.Kraklin";

// "2026-12-17" for today and yesterday, as game records write dates.
std::string DayOf(std::time_t when) {
  return LocalDateTime(when).substr(0, 10);
}

// Qt and the start window. The window goes before the game's window shows; Qt is kept until the
// game's first frame is on screen, as closing it would hold up START GAME's first picture.
struct StartWindow {
  int argc = 1;  // the program takes no arguments, and Qt is given none; Qt keeps both
  char* argv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> application;
  std::unique_ptr<TForm2> window;

  // Takes the start window off the display before the game's window shows: the display has it
  // gone when this returns, so it cannot keep or take back the keyboard from the game's window
  // (a bare display without a window manager gives the focus to nobody else). The window itself
  // is destroyed with Qt, later.
  void CloseWindow() {
    if (window) window->hide();
    if (application) QGuiApplication::sync();
  }
  void Close() {
    window.reset();  // before the application
    application.reset();
  }
};

// Shows the start window modally; true when the player chose QUIT there, after the game window's
// close has written the settings. The game's window shows afterwards, prepared (hidden) while the
// player reads the start window, so that START GAME shows the first picture at once. The window
// shows before the catalogue is read: the catalogue is read once it has painted itself, and a
// missing or damaged file closes it and is thrown here, before the game can start. `qt` keeps Qt
// for the caller to close. With a kept game, CONTINUE hands it to the game window to open on;
// REPLAY A GAME hands it a record.
bool StartWindowQuits(char* programName, reefwar::TForm1& form, engine::SdlEngine& display,
                      const std::function<void()>& loadCatalogue, StartWindow& qt,
                      std::optional<KeptGame>& kept, const std::string& keptNotice) {
  // Qt takes the user's locale for the whole process; the game runs in the one it had before.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  startup::FontWarmup fonts;
  qt.argv[0] = programName;
  qt.application = startup::OpenApplication(qt.argc, qt.argv, "reefwar", "the game");
  // The icons once the window is up: reading them would hold up its first appearance.
  startup::NameDesktopEntry(DesktopEntry);
  std::string notice = form.settingsNotice;
  if (!keptNotice.empty()) notice += (notice.empty() ? "" : " ") + keptNotice;
  fonts.Wait();
  qt.window =
      std::make_unique<TForm2>([&form] { form.FormClose(); }, QString::fromStdString(notice));
  TForm2& start = *qt.window;
  start.OfferMarks(form.settings.marks, [&form](bool on) { form.settings.marks = on; });
  if (!form.RecordsFolder().empty()) {
    start.OfferReplay(QString::fromStdString(form.RecordsFolder()), [&form](const QString& file) {
      std::string why;
      std::optional<GameRecord> record = ReplayableRecord(file.toStdString(), why);
      if (!record) return QString::fromStdString(why);
      form.pendingReplay = std::move(record);
      return QString();
    });
  }
  start.OfferOnline([&form](QWidget* parent) {
    OnlineDialog dialog(
        QString::fromStdString(form.settings.playerName[1]),
        [&form](const std::string& address, const std::string& code) {
          return KeptSeatToken(form.SeatTicketPath(), address, code);
        },
        parent);
    dialog.OfferHosting([&form](const std::string& name, std::string& error) {
      return form.ServerTableRequest(name, error);
    });
    if (dialog.exec() != QDialog::Accepted || !dialog.session) return false;
    form.pendingJoin = reefwar::TForm1::PendingJoin{
        dialog.request, dialog.typedAddress.toStdString(), std::move(dialog.session),
        std::move(dialog.early), std::nullopt};
    return true;
  });
  if (kept) {
    const std::time_t now = std::time(nullptr);
    start.OfferContinue(
        QString::fromStdString(DescribeKeptGame(*kept, DayOf(now), DayOf(now - 24 * 60 * 60))));
  }
  std::exception_ptr failure;
  startup::AfterFirstPaint(start, [&] {
    startup::SetDesktopIcons(DesktopEntry);
    try {
      loadCatalogue();
    } catch (...) {
      failure = std::current_exception();
      start.done(0);
      return;
    }
    // SDL takes its window's text encoding and input method from the locale it opens in.
    const std::string qtLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, locale.c_str());
    display.PrepareDisplay();
    std::setlocale(LC_ALL, qtLocale.c_str());
  });
  start.exec();
  std::setlocale(LC_ALL, locale.c_str());
  if (failure) {
    qt.Close();  // the message box opens Qt again
    std::rethrow_exception(failure);
  }
  if (start.ContinueChosen() && kept) form.pendingContinue = std::move(kept);
  return start.QuitChosen();
}

// Says why the game cannot start: one line on standard error, and a message box when there is a
// display to show it on (started from a desktop menu, nobody reads standard error).
int CannotStart(char* programName, const std::string& text) {
  std::fprintf(stderr, "reefwar: %s\n", text.c_str());
  std::fflush(stderr);
  startup::ShowFailureBox(programName, "KRAKLIN cannot start", text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string argumentError;
  const std::optional<GameArguments> arguments =
      ParseGameArguments(std::vector<std::string>(argv + 1, argv + argc), argumentError);
  if (!arguments) {
    std::fprintf(stderr, "reefwar: %s\n%s\n", argumentError.c_str(), GameUsage);
    return 2;
  }
  // reefwar --replay RECORD: the record on the full screen, without the start window.
  std::optional<GameRecord> replay;
  if (!arguments->replay.empty()) {
    std::string why;
    replay = ReplayableRecord(arguments->replay, why);
    if (!replay) {
      std::fprintf(stderr, "reefwar: %s\n", why.c_str());
      return 1;
    }
  }
  // reefwar --join ADDRESS --code CODE: straight onto a table of another machine; reefwar --server
  // ADDRESS: onto a new table of the table server there.
  std::optional<net::Address> joinAddress;
  if (arguments->join || arguments->server) {
    joinAddress = net::ParseAddress(arguments->address, net::DefaultPort);
    if (!joinAddress) {
      std::fprintf(stderr, "reefwar: %s is not an address: write HOST, HOST:PORT or [IPv6]:PORT\n",
                   arguments->address.c_str());
      return 2;
    }
  }
  // Whatever goes wrong, the program ends with a message, never silently.
  const std::string programFolder = ProgramFolder();
  const std::string assetsFolder =
      engine::Engine::FindAssetsFolder(programFolder, KRAKLIN_INSTALLED_DATA_FOLDER);
  if (assetsFolder.empty()) {
    return CannotStart(argv[0], startup::MissingAssetsText(engine::Engine::AssetsFolders(
                                    programFolder, KRAKLIN_INSTALLED_DATA_FOLDER)));
  }
  try {
    InitialiseLevelTable();
    engine::SdlEngine display;  // shows its window only in Run; the title is "KRAKLIN"
    // Read while the start window shows; once, and always before the game starts.
    bool catalogueRead = false;
    const auto loadCatalogue = [&] {
      if (catalogueRead) return;
      display.LoadCatalogue(assetsFolder, GameCatalogue());
      catalogueRead = true;
    };
    display.SetWindowIcon(assetsFolder + "/icon.bmp");
    // Reads the settings; the user level file is looked for where the editor keeps it.
    const std::string dataFolder = UserDataFolder();
    reefwar::TForm1 form(display, reefwar::GamePaths{SettingsFilePath(),
                                                     UserLevelFolder(programFolder), dataFolder});
    // The game left last time, if any, to continue; one that cannot be read is moved aside.
    std::string keptNotice;
    std::optional<KeptGame> kept =
        dataFolder.empty() ? std::nullopt : LoadKeptGame(form.KeptGamePath(), keptNotice);
    // Qt would abort without a display; say so before trying (a damaged file first, as it is
    // said first where there is a display).
    if (!startup::DisplayNamed(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                               std::getenv("WAYLAND_DISPLAY"))) {
      loadCatalogue();
      std::fprintf(stderr, "reefwar: %s\n",
                   startup::DisplayFailureText(nullptr, nullptr, nullptr, "the game").c_str());
      return 1;
    }
    if (replay) {
      loadCatalogue();
      form.pendingReplay = std::move(replay);
      form.pendingReplayQuits = true;
      return display.Run(form);
    }
    if (joinAddress) {
      const std::string code = net::NormaliseJoinCode(arguments->code);
      const std::string name =
          arguments->name.empty() ? form.settings.playerName[1] : arguments->name;
      const std::string token =
          arguments->watch ? std::string()
                           : KeptSeatToken(form.SeatTicketPath(), arguments->address, code);
      std::optional<net::Open> open;
      if (arguments->server) {
        std::string why;
        open = form.ServerTableRequest(name, why);
        if (!open) {
          std::fprintf(stderr, "reefwar: no table to open: %s\n", why.c_str());
          return 2;
        }
      }
      form.pendingJoin =
          reefwar::TForm1::PendingJoin{{*joinAddress, code, name, token, arguments->watch},
                                       arguments->address,
                                       nullptr,
                                       {},
                                       std::move(open)};
      loadCatalogue();
      return display.Run(form);
    }
    StartWindow qt;
    if (StartWindowQuits(argv[0], form, display, loadCatalogue, qt, kept, keptNotice)) return 0;
    loadCatalogue();  // when the start window closed before it painted
    qt.CloseWindow();
    display.AfterFirstFrame([&qt] { qt.Close(); });
    return display.Run(form);
  } catch (const engine::AssetError& e) {
    return CannotStart(argv[0], startup::AssetFailureText(e.what()));
  } catch (const engine::EngineError& e) {
    return CannotStart(argv[0], e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reefwar: stopped by an unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "reefwar: stopped by an unexpected error\n");
  }
  return 1;
}
