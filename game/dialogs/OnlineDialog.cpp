/*
 * Joins a network table, or opens one on a table server. Join and Host check the typed fields,
 * fill request, and pass it to Connect. Connect starts a new ClientSession and a poll every 50 ms.
 * Poll moves the session's events into early until a State message arrives, and then it accepts. A
 * failure, a refusal or running out of polls calls Fail instead, which drops the session and
 * enables the buttons again. After acceptance, early holds every event received, in order, up to
 * and including that State.
 */
#include "OnlineDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "Address.h"
#include "DialogStyle.h"
#include "Secrets.h"

namespace {

constexpr int PollMs = 50;
// This gives Poll 8000 / 50 = 160 polls before it gives up.
constexpr int AnswerWaitMs = 8000;  // a host that has not answered by then is not answering

}  // namespace

OnlineDialog::OnlineDialog(const QString& name, TokenLookup tokenFor, QWidget* parent)
    : QDialog(parent), tokenFor_(std::move(tokenFor)) {
  setWindowTitle("Play online");
  AddressEdit = new QLineEdit(this);
  AddressEdit->setObjectName("AddressEdit");
  AddressEdit->setPlaceholderText(
      QString("host, host:port or [IPv6]:port (port %1 if none)").arg(net::DefaultPort));
  CodeEdit = new QLineEdit(this);
  CodeEdit->setObjectName("CodeEdit");
  CodeEdit->setPlaceholderText("the code on the host's screen");
  NameEdit = new QLineEdit(name, this);
  NameEdit->setObjectName("NameEdit");
  // The game's alphabet, as the options screen's name editor has it.
  NameEdit->setMaxLength(7);
  // Lower-case letters are accepted here; Join and Host upper-case the name before sending it.
  NameEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 ]{0,7}"), NameEdit));
  WatchBox = new QCheckBox("Watch only", this);
  WatchBox->setObjectName("WatchBox");
  Status = new QLabel(this);
  Status->setObjectName("Status");
  Status->setTextFormat(Qt::PlainText);  // the host's words are never interpreted
  Status->setWordWrap(true);
  JoinButton = new QPushButton("JOIN", this);
  JoinButton->setObjectName("JoinButton");
  JoinButton->setDefault(true);
  HostButton = new QPushButton("HOST ON A SERVER", this);
  HostButton->setObjectName("HostButton");
  HostButton->setToolTip(
      "Opens a table of the options screen's free-game settings on the table server at the "
      "address; the others join it with the code it gives.");
  // The button stays hidden until OfferHosting receives a function that is not empty.
  HostButton->hide();
  CancelButton = new QPushButton("CANCEL", this);
  CancelButton->setObjectName("CancelButton");

  auto* form = new QFormLayout;
  form->addRow("Address", AddressEdit);
  form->addRow("Join code", CodeEdit);
  form->addRow("Your name", NameEdit);
  form->addRow("", WatchBox);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(HostButton);
  buttons->addWidget(JoinButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Status);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  // The timer is created stopped; only Connect starts it.
  poll_ = new QTimer(this);
  poll_->setInterval(PollMs);
  connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
  connect(JoinButton, &QPushButton::clicked, this, [this] { Join(); });
  connect(HostButton, &QPushButton::clicked, this, [this] { Host(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

OnlineDialog::~OnlineDialog() = default;

void OnlineDialog::OfferHosting(TableRequest make) {
  makeTable_ = std::move(make);
  // Passing an empty function hides the button again.
  HostButton->setVisible(static_cast<bool>(makeTable_));
}

void OnlineDialog::Join() {
  const std::string typed = AddressEdit->text().trimmed().toStdString();
  // The trimmed text is parsed; when no port is typed, DefaultPort is used.
  const std::optional<net::Address> address = net::ParseAddress(typed, net::DefaultPort);
  if (!address) {
    Fail("That is not an address: write HOST, HOST:PORT or [IPv6]:PORT.");
    return;
  }
  // A code that normalises to nothing is refused before any connection is made.
  const std::string code = net::NormaliseJoinCode(CodeEdit->text().toStdString());
  if (code.empty()) {
    Fail("Type the join code shown on the host's screen.");
    return;
  }
  const bool watch = WatchBox->isChecked();
  // Watchers, or a dialog with no lookup, send an empty token. Otherwise tokenFor_ gets the typed
  // address text, not the parsed address, together with the normalised code.
  const std::string token = watch || !tokenFor_ ? std::string() : tokenFor_(typed, code);
  request = {*address, code, NameEdit->text().toUpper().toStdString(), token, watch};
  typedAddress = QString::fromStdString(typed);
  Connect(std::nullopt, "Connecting to " + typedAddress + " ...");
}

void OnlineDialog::Host() {
  const std::string typed = AddressEdit->text().trimmed().toStdString();
  const std::optional<net::Address> address = net::ParseAddress(typed, net::DefaultPort);
  if (!address) {
    Fail("Type the table server's address: HOST, HOST:PORT or [IPv6]:PORT.");
    return;
  }
  const std::string name = NameEdit->text().toUpper().toStdString();
  std::string why;
  // When makeTable_ gives no table, the text it left in why becomes the status line.
  std::optional<net::Open> open = makeTable_ ? makeTable_(name, why) : std::nullopt;
  if (!open) {
    Fail(QString::fromStdString(why));
    return;
  }
  // A hosting request carries no join code or token and is never watch-only.
  request = {*address, "", name, "", false};
  typedAddress = QString::fromStdString(typed);
  Connect(std::move(open), "Opening a table on " + typedAddress + " ...");
}

void OnlineDialog::Connect(std::optional<net::Open> open, const QString& doing) {
  // Each attempt gets a new session; replacing the pointer destroys any earlier one. Clearing
  // early keeps events from an earlier attempt out of this one.
  early.clear();
  session = std::make_unique<net::ClientSession>();
  if (open) {
    session->OpenOnServer(request, std::move(*open));
  } else {
    session->Join(request);
  }
  Status->setText(doing);
  // Both buttons stay disabled until Fail runs, so a second attempt cannot start while one is in
  // progress; after acceptance they stay disabled.
  JoinButton->setEnabled(false);
  HostButton->setEnabled(false);
  pollsLeft_ = AnswerWaitMs / PollMs;
  poll_->start();
}

void OnlineDialog::Poll() {
  bool welcomed = false;
  // Every event that does not end the attempt goes into early in arrival order. This includes the
  // State that ends it and any events after it in the same batch.
  for (net::ClientEvent& event : session->TakeEvents()) {
    if (const auto* news = std::get_if<net::ConnectionNews>(&event)) {
      if (news->kind == net::ConnectionNews::Kind::HostNotAnswering) {
        // The result reads either "The host is not answering." or "The host is not answering: "
        // followed by the session's text.
        Fail("The host is not answering" +
             (news->text.empty() ? QString(".") : ": " + QString::fromStdString(news->text)));
        return;
      }
      if (news->kind == net::ConnectionNews::Kind::Closed) {
        Fail(news->text.empty() ? QString("The host closed the connection.")
                                : QString::fromStdString(news->text));
        return;
      }
    } else if (const auto* message = std::get_if<net::Message>(&event)) {
      if (const auto* refused = std::get_if<net::Refused>(message)) {
        // A wrong code and a full table get fixed wording; any other refusal shows the host's own
        // text. The Status label is plain text, so that text is shown as typed.
        switch (refused->reason) {
          case net::Refusal::WrongCode:
            Fail("Wrong join code.");
            break;
          case net::Refusal::TableFull:
            Fail("The table is full.");
            break;
          default:
            Fail(QString::fromStdString(refused->text));
            break;
        }
        return;
      }
      if (std::holds_alternative<net::State>(*message)) welcomed = true;
    }
    early.push_back(std::move(event));
  }
  // Acceptance waits until the whole batch has been moved into early, so no event of that batch is
  // lost.
  if (welcomed) {
    poll_->stop();
    accept();
    return;
  }
  // Only polls without a State count down. With 160 polls of 50 ms, the attempt gives up after
  // about 8 s.
  if (--pollsLeft_ <= 0) Fail("The host is not answering.");
}

void OnlineDialog::Fail(const QString& why) {
  poll_->stop();
  // The session is told to leave before it is destroyed. Clearing early means a later successful
  // attempt hands over only its own events.
  if (session) session->Leave();
  session.reset();
  early.clear();
  Status->setText(why);
  JoinButton->setEnabled(true);
  HostButton->setEnabled(true);
}
