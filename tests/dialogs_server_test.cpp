// PLAY ONLINE's HOST ON A SERVER on Qt's offscreen platform against a table server running in the
// test over 127.0.0.1: the server's code comes back with the seat, a full server and settings
// that make no table are told in the dialog, and JOIN alone needs a code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "LoopbackServer.h"
#include "OffscreenQtTest.h"
#include "OnlineDialog.h"
#include "Server.h"
#include "TempFolder.h"
#include "UnitNiveaux.h"

namespace {

class HostOnAServerTest : public OffscreenQtTest {
 protected:
  // A server holding at most `tables` tables.
  void StartServer(std::size_t tables) {
    server::ServerOptions options = LoopbackServerOptions(state_.Path());
    options.maxTables = tables;
    server_ = std::make_unique<server::Server>(options, [](const std::string&) {});
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
  }

  // The table the game's settings would ask for: level 2, red for a player, purple a computer.
  static std::optional<net::Open> TwoSeatTable(const std::string& name, std::string&) {
    InitialiseLevelTable();
    GameRecord record;
    record.players = 2;
    record.level = 2;
    record.start = BuiltInLevel(2);
    record.seats[2].computer = true;
    net::Open open;
    open.game = net::GameVersion();
    open.record = WriteRecord(record);
    open.kinds = {net::SeatKind::Local, net::SeatKind::Remote, net::SeatKind::Computer,
                  net::SeatKind::Local};
    open.name = name;
    return open;
  }

  // Presses HOST ON A SERVER with `address`; waits (at most 10 s) until the dialog is accepted or
  // says why not.
  bool HostWith(OnlineDialog& dialog, const QString& address) {
    dialog.AddressEdit->setText(address);
    dialog.show();
    QTest::mouseClick(dialog.HostButton, Qt::LeftButton);
    return QTest::qWaitFor(
        [&] { return dialog.result() == QDialog::Accepted || dialog.HostButton->isEnabled(); },
        10000);
  }

  QString Address() const { return QString("127.0.0.1:%1").arg(server_->Port()); }

  TempFolder state_;
  std::unique_ptr<server::Server> server_;
};

TEST_F(HostOnAServerTest, ShownOnlyWhenTheGameOffersIt) {
  OnlineDialog dialog("ANNA", {});
  dialog.show();
  EXPECT_FALSE(dialog.HostButton->isVisible());
  dialog.OfferHosting(TwoSeatTable);
  EXPECT_TRUE(dialog.HostButton->isVisible());
}

TEST_F(HostOnAServerTest, TheServerOpensTheTableAndSeatsTheOpenerWithoutACode) {
  StartServer(10);
  OnlineDialog dialog("ANNA", {});
  dialog.OfferHosting(TwoSeatTable);
  dialog.NameEdit->setText("zed");
  ASSERT_TRUE(HostWith(dialog, Address()));
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.Status->text().toStdString();
  ASSERT_NE(dialog.session, nullptr);
  EXPECT_EQ(server_->Tables(), 1u);
  std::string code;
  int seat = -1;
  for (const net::ClientEvent& e : dialog.early) {
    if (const auto* m = std::get_if<net::Message>(&e)) {
      if (const auto* o = std::get_if<net::Opened>(m)) code = o->code;
      if (const auto* w = std::get_if<net::Welcome>(m)) seat = w->seat;
    }
  }
  EXPECT_EQ(code.size(), 8u) << "the game shows the code for the others";
  EXPECT_EQ(seat, 1) << "the opener takes the first seat for a person";
}

TEST_F(HostOnAServerTest, AFullServerAndSettingsWithoutATableAreTold) {
  StartServer(0);
  OnlineDialog dialog("ANNA", {});
  dialog.OfferHosting(TwoSeatTable);
  ASSERT_TRUE(HostWith(dialog, Address()));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Status->text(), "THE SERVER IS FULL");
  EXPECT_EQ(dialog.session, nullptr);

  dialog.OfferHosting([](const std::string&, std::string& error) -> std::optional<net::Open> {
    error = "Every seat is the computer's.";
    return std::nullopt;
  });
  ASSERT_TRUE(HostWith(dialog, Address()));
  EXPECT_EQ(dialog.Status->text(), "Every seat is the computer's.");
  EXPECT_EQ(server_->Tables(), 0u);
}

}  // namespace
