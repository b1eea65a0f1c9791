// PLAY ONLINE's dialog on Qt's offscreen platform against a real table hosted over 127.0.0.1:
// it says why a join failed (an address it cannot read, a wrong code, nobody answering) and is
// accepted only once the host has seated the player and sent the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "HostSession.h"
#include "OffscreenQtTest.h"
#include "OnlineDialog.h"
#include "UnitNiveaux.h"

namespace {

class OnlineDialogTest : public OffscreenQtTest {
 protected:
  void SetUp() override {
    InitialiseLevelTable();
    net::TableSetup setup;
    setup.record.players = 2;
    setup.record.start = BuiltInLevel(1);
    setup.record.seats[1] = {false, "ANNA"};
    setup.kinds = {net::SeatKind::Local, net::SeatKind::Local, net::SeatKind::Remote,
                   net::SeatKind::Local};
    setup.code = "ABCD2345";
    std::string error;
    ASSERT_TRUE(host_.Open(setup, {"127.0.0.1", 0, 10}, error)) << error;
  }

  // Fills the dialog and presses JOIN; waits (at most 10 s) until it is accepted or says why not.
  bool JoinWith(OnlineDialog& dialog, const QString& address, const QString& code) {
    dialog.AddressEdit->setText(address);
    dialog.CodeEdit->setText(code);
    dialog.show();
    QTest::mouseClick(dialog.JoinButton, Qt::LeftButton);
    return QTest::qWaitFor(
        [&] { return dialog.result() == QDialog::Accepted || dialog.JoinButton->isEnabled(); },
        10000);
  }

  std::string Port() const { return std::to_string(host_.Port()); }

  net::HostSession host_;
};

TEST_F(OnlineDialogTest, AnAddressItCannotReadIsToldAtOnce) {
  OnlineDialog dialog("ANNA", {});
  ASSERT_TRUE(JoinWith(dialog, "[::1", "ABCD2345"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Status->text().startsWith("That is not an address"))
      << dialog.Status->text().toStdString();
  EXPECT_EQ(dialog.Status->textFormat(), Qt::PlainText) << "the host's words are never interpreted";
}

TEST_F(OnlineDialogTest, AWrongCodeIsToldAndTheDialogStaysOpen) {
  OnlineDialog dialog("ANNA", {});
  ASSERT_TRUE(JoinWith(dialog, QString::fromStdString("127.0.0.1:" + Port()), "WRONG234"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Status->text(), "Wrong join code.");
  EXPECT_EQ(dialog.session, nullptr);
}

TEST_F(OnlineDialogTest, NobodyAnsweringIsTold) {
  // A port nobody listens on: the one of a table just closed.
  std::uint16_t closedPort = 0;
  {
    net::HostSession gone;
    std::string error;
    net::TableSetup setup;
    setup.record.players = 2;
    setup.record.start = BuiltInLevel(1);
    ASSERT_TRUE(gone.Open(setup, {"127.0.0.1", 0, 10}, error)) << error;
    closedPort = gone.Port();
  }
  OnlineDialog dialog("ANNA", {});
  ASSERT_TRUE(JoinWith(dialog, QString("127.0.0.1:%1").arg(closedPort), "ABCD2345"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Status->text().startsWith("The host is not answering"))
      << dialog.Status->text().toStdString();
}

TEST_F(OnlineDialogTest, TheRightCodeSeatsThePlayerWithTheTokenKeptForThatTable) {
  std::string askedAddress, askedCode;
  OnlineDialog dialog("ANNA", [&](const std::string& address, const std::string& code) {
    askedAddress = address;
    askedCode = code;
    return std::string();
  });
  dialog.NameEdit->setText("bob");
  ASSERT_TRUE(JoinWith(dialog, QString::fromStdString("127.0.0.1:" + Port()), "abcd-2345"));
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.Status->text().toStdString();
  ASSERT_NE(dialog.session, nullptr);
  EXPECT_EQ(askedAddress, "127.0.0.1:" + Port());
  EXPECT_EQ(askedCode, "ABCD2345") << "the code as typed, normalised";
  EXPECT_EQ(dialog.request.name, "BOB");
  bool welcomed = false, state = false;
  for (const net::ClientEvent& e : dialog.early) {
    if (const auto* m = std::get_if<net::Message>(&e)) {
      if (const auto* w = std::get_if<net::Welcome>(m)) welcomed = w->seat == 2;
      state |= std::holds_alternative<net::State>(*m);
    }
  }
  EXPECT_TRUE(welcomed);
  EXPECT_TRUE(state) << "the game window goes on from what the dialog has already taken";
}

}  // namespace
