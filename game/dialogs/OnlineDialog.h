#pragma once
// PLAY ONLINE: the address of a table on another machine, its join code and the player's name;
// JOIN connects and waits for the host's answer, so that a refusal (wrong code, full table,
// another version, no answer) is told here and the full screen opens only on a table. HOST ON A
// SERVER asks the table server at the address for a new table (no code needed) and waits the same
// way.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientSession.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class OnlineDialog : public QDialog {
 public:
  // `tokenFor` gives the seat token kept from an earlier join of the table at that address with
  // that code (empty: none), so that a player whose game was closed takes the seat back.
  using TokenLookup =
      std::function<std::string(const std::string& address, const std::string& code)>;
  OnlineDialog(const QString& name, TokenLookup tokenFor, QWidget* parent = nullptr);
  ~OnlineDialog() override;
  // Shows HOST ON A SERVER: `make` gives the table to ask for, opened by the player of that name,
  // or nothing with a sentence for the player.
  using TableRequest =
      std::function<std::optional<net::Open>(const std::string& name, std::string& error)>;
  void OfferHosting(TableRequest make);

  QLineEdit* AddressEdit;
  QLineEdit* CodeEdit;
  QLineEdit* NameEdit;
  QCheckBox* WatchBox;
  QPushButton* JoinButton;
  QPushButton* HostButton;  // shown once hosting is offered
  QPushButton* CancelButton;
  QLabel* Status;  // plain text: what the host answered

  // Once the dialog was accepted: the connection (seated or watching) and what it has brought so
  // far, for the game window to go on from.
  std::unique_ptr<net::ClientSession> session;
  std::vector<net::ClientEvent> early;
  net::JoinRequest request;
  QString typedAddress;

 private:
  void Join();
  void Host();
  void Connect(std::optional<net::Open> open, const QString& doing);
  void Poll();
  void Fail(const QString& why);
  TokenLookup tokenFor_;
  TableRequest makeTable_;
  QTimer* poll_ = nullptr;
  int pollsLeft_ = 0;
};
