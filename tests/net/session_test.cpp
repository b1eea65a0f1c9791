// The host's and the players' sessions over this machine's own addresses: a whole level played by
// a host and two players on other "machines", through a relay that delays, splits and cuts the
// connections; versions that differ; the host leaving.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "ClientSession.h"
#include "Computer.h"
#include "HostSession.h"
#include "NetTestSupport.h"
#include "Rules.h"
#include "UnitNiveaux.h"

namespace {

using namespace net;
using namespace nettest;
using namespace std::chrono_literals;
using asio::ip::tcp;

// Wakes the test's loop when a session has news (as the game's frame loop is woken).
class Waker {
 public:
  std::function<void()> Wake() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++count_;
      changed_.notify_all();
    };
  }
  // Returns when something was posted since the last call; the timeout only keeps the loop
  // looking while nothing happens.
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 100ms, [this] { return count_ != seen_; });
    seen_ = count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t count_ = 0;
  std::uint64_t seen_ = 0;
};

RecordMove Choose(const Board& board, std::uint8_t seat) {
  const ComputerMove m = ChooseComputerMove(board, CreatureCodeOf(seat), DifficultyNormal);
  return m.kind == MoveClone ? RecordMove{RecordMove::Kind::Clone, {}, m.target}
                             : RecordMove{RecordMove::Kind::Jump, m.source, m.target};
}

RecordPlay PlayOf(const GameRecord& record) {
  auto play = StartRecordPlay(record);
  EXPECT_TRUE(play);
  for (const RecordMove& m : record.moves) EXPECT_TRUE(PlayRecordMove(*play, m));
  return *play;
}

std::uint64_t HashOf(const RecordPlay& play) {
  return BoardHash(play.board, play.result != ResultUndecided ? 0 : play.turn);
}

// A player's game: keeps its own copy of the table from the host's messages alone, checks the
// hash after every move, and plays its seat as a computer player would.
struct Player {
  explicit Player(Waker& waker) { session.SetWake(waker.Wake()); }

  void Handle() {
    for (auto& event : session.TakeEvents()) {
      if (const auto* news = std::get_if<ConnectionNews>(&event)) {
        if (news->kind == ConnectionNews::Kind::Closed) closed = news->text;
        if (news->kind == ConnectionNews::Kind::HostNotAnswering) ++reconnections;
        continue;
      }
      const Message& m = std::get<Message>(event);
      if (const auto* w = std::get_if<Welcome>(&m)) seat = w->seat;
      if (const auto* r = std::get_if<Refused>(&m)) refused = *r;
      if (std::holds_alternative<HostLeft>(m)) hostLeft = true;
      if (const auto* s = std::get_if<State>(&m)) {
        const auto record = ReadRecord(s->record);
        ASSERT_TRUE(record);
        moves = record->moves;
        copy = PlayOf(*record);
        EXPECT_EQ(HashOf(copy), s->hash);
        haveState = true;
        sentFor.reset();
      }
      if (const auto* moved = std::get_if<Moved>(&m)) {
        if (!haveState || moved->index < moves.size()) continue;  // already in a state
        if (moved->index > moves.size() || !PlayRecordMove(copy, moved->move)) {
          ADD_FAILURE() << "move " << moved->index << " does not follow the player's table";
          session.AskState();
          haveState = false;
          continue;
        }
        moves.push_back(moved->move);
        EXPECT_EQ(HashOf(copy), moved->hash) << "after move " << moved->index;
        ++hashesChecked;
      }
    }
    // A seat that cannot move waits for the table's pass.
    if (haveState && seat != 0 && copy.result == ResultUndecided && copy.turn == seat &&
        CanMove(copy.board, CreatureCodeOf(seat)) && sentFor != moves.size()) {
      sentFor = moves.size();
      session.SendMove(static_cast<std::uint32_t>(moves.size()), Choose(copy.board, seat));
    }
  }
  bool Done() const { return haveState && copy.result != ResultUndecided; }

  ClientSession session;
  std::uint8_t seat = 0;
  bool haveState = false;
  RecordPlay copy;
  std::vector<RecordMove> moves;
  std::optional<std::size_t> sentFor;
  std::size_t hashesChecked = 0;
  int reconnections = 0;
  std::optional<Refused> refused;
  std::optional<std::string> closed;
  bool hostLeft = false;
};

TableSetup ThreePlayerSetup() {
  TableSetup setup;
  setup.record.players = 3;
  setup.record.level = 1;
  setup.record.start = BuiltInLevel(1);
  setup.record.seats[1] = {false, "HOST"};
  setup.kinds = {SeatKind::Local, SeatKind::Local, SeatKind::Remote, SeatKind::Remote};
  return setup;
}

HostOptions TestOptions() {
  HostOptions options;
  options.port = 0;
  return options;
}

// A relay between the players and the host, on 127.0.0.1: the n-th connection made through it
// gets faults[n] (the last entry for any later one).
struct Faults {
  std::chrono::milliseconds delay{0};  // before each piece is passed on
  bool singleBytes = false;            // pass everything on one byte at a time
  std::size_t cutAfter = 0;  // close both sides once this many bytes went to the player; 0 never
};

class Relay {
 public:
  Relay(std::uint16_t hostPort, std::vector<Faults> faults)
      : hostPort_(hostPort), faults_(std::move(faults)) {
    acceptor_.open(tcp::v4());
    acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~Relay() {
    asio::post(io_, [this] {
      stopping_ = true;
      asio::error_code ignored;
      acceptor_.close(ignored);
      for (auto& weak : links_) {
        if (auto link = weak.lock()) link->Close();
      }
    });
    work_.reset();
    thread_.join();
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  int Cuts() const { return cuts_; }

 private:
  struct Link {
    explicit Link(asio::io_context& io) : player(io), host(io), upTimer(io), downTimer(io) {}
    void Close() {
      asio::error_code ignored;
      player.close(ignored);
      host.close(ignored);
      upTimer.cancel();
      downTimer.cancel();
    }
    tcp::socket player, host;
    asio::steady_timer upTimer, downTimer;
    Faults faults;
    std::size_t down = 0;  // bytes passed on to the player
  };

  void Accept() {
    auto link = std::make_shared<Link>(io_);
    acceptor_.async_accept(link->player, [this, link](const asio::error_code& error) {
      if (error || stopping_) return;
      link->faults = faults_[std::min(accepted_++, faults_.size() - 1)];
      links_.push_back(link);
      link->host.async_connect({asio::ip::make_address("127.0.0.1"), hostPort_},
                               [this, link](const asio::error_code& error) {
                                 if (error || stopping_) return link->Close();
                                 Read(link, true);
                                 Read(link, false);
                               });
      Accept();
    });
  }

  void Read(const std::shared_ptr<Link>& link, bool down) {
    auto data = std::make_shared<std::array<char, 4096>>();
    tcp::socket& from = down ? link->host : link->player;
    from.async_read_some(asio::buffer(*data),
                         [this, link, down, data](const asio::error_code& error, std::size_t size) {
                           if (error || stopping_) return link->Close();
                           Pass(link, down, data, 0, size);
                         });
  }

  void Pass(const std::shared_ptr<Link>& link, bool down,
            const std::shared_ptr<std::array<char, 4096>>& data, std::size_t at, std::size_t end) {
    if (at == end) return Read(link, down);
    std::size_t n = link->faults.singleBytes ? 1 : end - at;
    const std::size_t cut = link->faults.cutAfter;
    if (down && cut != 0) n = std::min(n, cut - link->down);
    asio::steady_timer& timer = down ? link->downTimer : link->upTimer;
    timer.expires_after(link->faults.delay);
    timer.async_wait([this, link, down, data, at, end, n](const asio::error_code& error) {
      if (error || stopping_) return link->Close();
      tcp::socket& to = down ? link->player : link->host;
      asio::async_write(
          to, asio::buffer(data->data() + at, n),
          [this, link, down, data, at, end, n](const asio::error_code& error, std::size_t) {
            if (error || stopping_) return link->Close();
            if (down) link->down += n;
            if (down && link->faults.cutAfter != 0 && link->down >= link->faults.cutAfter) {
              ++cuts_;
              return link->Close();
            }
            Pass(link, down, data, at + n, end);
          });
    });
  }

  asio::io_context io_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{
      io_.get_executor()};
  tcp::acceptor acceptor_{io_};
  std::uint16_t hostPort_;
  std::vector<Faults> faults_;
  std::vector<std::weak_ptr<Link>> links_;
  std::size_t accepted_ = 0;
  std::atomic<int> cuts_{0};
  bool stopping_ = false;
  std::thread thread_;
};

struct LevelResult {
  std::vector<RecordMove> moves;
  std::uint8_t result = ResultUndecided;
  int reconnections = 0;
};

// A host (red played at its own machine) and two players joined at `address` play built-in level
// 1 to its end; the relay, when given, stands between them.
LevelResult PlayLevel(HostSession& host, const std::string& address, std::uint16_t port) {
  Waker waker;
  host.SetWake(waker.Wake());
  Player purple(waker);
  Player blue(waker);
  const std::string code = host.Look().code;
  purple.session.Join({{address, port}, code, "purple", "", false});
  blue.session.Join({{address, port}, code, "blue", "", false});
  std::optional<std::size_t> hostSentFor;
  const auto deadline = std::chrono::steady_clock::now() + 90s;  // a guard against a hang only
  GameRecord record;
  for (;;) {
    waker.Wait();
    host.TakeEvents();
    purple.Handle();
    blue.Handle();
    record = host.Look().record;
    const RecordPlay play = PlayOf(record);
    if (play.result == ResultUndecided && play.turn == 1 && CanMove(play.board, CellRed) &&
        hostSentFor != record.moves.size()) {
      hostSentFor = record.moves.size();
      host.PlayLocal(1, Choose(play.board, 1));
    }
    if (play.result != ResultUndecided && purple.Done() && blue.Done()) break;
    if (std::chrono::steady_clock::now() > deadline || purple.closed || blue.closed) {
      ADD_FAILURE() << "the level did not end; " << record.moves.size() << " moves; "
                    << purple.closed.value_or("") << " / " << blue.closed.value_or("");
      break;
    }
  }
  host.SetWake(nullptr);  // the waker goes with this function; the host stays
  // The two joined at once: either may have come first.
  EXPECT_EQ(std::set<int>({purple.seat, blue.seat}), std::set<int>({2, 3}));
  EXPECT_EQ(purple.moves, record.moves);
  EXPECT_EQ(blue.moves, record.moves);
  return {record.moves, record.result, purple.reconnections + blue.reconnections};
}

bool CanListenOn(const char* address) {
  asio::io_context io;
  tcp::acceptor acceptor(io);
  asio::error_code error;
  const auto a = asio::ip::make_address(address, error);
  if (!error) acceptor.open(a.is_v6() ? tcp::v6() : tcp::v4(), error);
  if (!error) acceptor.bind({a, 0}, error);
  return !error;
}

class Sessions : public ::testing::TestWithParam<const char*> {};

TEST_P(Sessions, AHostAndTwoPlayersPlayALevelToItsEnd) {
  if (!CanListenOn(GetParam())) GTEST_SKIP() << GetParam() << " is not available here";
  HostSession host;
  std::string error;
  ASSERT_TRUE(host.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
  ASSERT_NE(host.Port(), 0);
  const LevelResult level = PlayLevel(host, GetParam(), host.Port());
  EXPECT_NE(level.result, ResultUndecided);
  EXPECT_GT(level.moves.size(), 20u);
  EXPECT_EQ(level.reconnections, 0);
  const auto look = host.Look();
  EXPECT_EQ(std::set<std::string>({look.seats[2].name, look.seats[3].name}),
            std::set<std::string>({"PURPLE", "BLUE"}));
  EXPECT_TRUE(look.seats[3].taken);
  EXPECT_EQ(look.keep.tokens[3].size(), 32u);
  EXPECT_TRUE(look.open);
}

INSTANTIATE_TEST_SUITE_P(Loopback, Sessions, ::testing::Values("127.0.0.1", "::1"));

TEST(Sessions, DelaysSplitsAndCutsChangeNothing) {
  LevelResult plain;
  {
    HostSession host;
    std::string error;
    ASSERT_TRUE(host.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
    plain = PlayLevel(host, "127.0.0.1", host.Port());
  }
  HostSession host;
  std::string error;
  ASSERT_TRUE(host.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
  // The first two connections (one per player) are cut part way, one in the middle of a line
  // passed on byte by byte; those that follow are split or delayed.
  Relay relay(host.Port(),
              {{0ms, true, 1501}, {5ms, false, 3000}, {0ms, true, 0}, {3ms, false, 0}});
  const LevelResult relayed = PlayLevel(host, "127.0.0.1", relay.Port());
  EXPECT_EQ(relay.Cuts(), 2);
  EXPECT_GE(relayed.reconnections, 2);
  EXPECT_EQ(relayed.moves, plain.moves);
  EXPECT_EQ(relayed.result, plain.result);
}

// Sends one line to the table at `port` and returns what comes back until a refusal or until the
// host closes.
std::vector<Message> SayToHost(std::uint16_t port, const Message& m) {
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  asio::write(socket, asio::buffer(Encode(m)));
  std::vector<Message> out;
  asio::streambuf input;
  asio::error_code error;
  for (;;) {
    const std::size_t size = asio::read_until(socket, input, '\n', error);
    if (error) break;
    std::string line(asio::buffers_begin(input.data()),
                     asio::buffers_begin(input.data()) + static_cast<std::ptrdiff_t>(size - 1));
    input.consume(size);
    const auto message = Decode(line);
    EXPECT_TRUE(message) << line;
    if (message) out.push_back(*message);
    if (message && std::holds_alternative<Refused>(*message)) break;  // its answer
  }
  return out;
}

TEST(Sessions, VersionsThatDifferAreRefusedWithTheSentenceOnBothSides) {
  // The host's side: a player of another version is told and the connection closed.
  HostSession host;
  std::string error;
  ASSERT_TRUE(host.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
  const auto said =
      SayToHost(host.Port(), Hello{ProtocolVersion, "0.9", host.Look().code, "OLD", "", false});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(std::get<Refused>(said[0]),
            (Refused{Refusal::VersionDiffers, "This table runs KRAKLIN 1.0; update to play"}));

  // The player's side: a host of a newer version refuses; the player is shown its sentence and
  // the session closes.
  asio::io_context io;
  tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  std::thread newerHost([&] {
    tcp::socket socket(io);
    acceptor.accept(socket);
    asio::streambuf input;
    asio::read_until(socket, input, '\n');
    asio::write(socket,
                asio::buffer(Encode(Refused{Refusal::VersionDiffers, VersionRefusalText("1.2")})));
    asio::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
  });
  Waker waker;
  Player player(waker);
  player.session.Join(
      {{"127.0.0.1", acceptor.local_endpoint().port()}, "ABCD2345", "A", "", false});
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!player.closed && std::chrono::steady_clock::now() < deadline) {
    waker.Wait();
    player.Handle();
  }
  newerHost.join();
  ASSERT_TRUE(player.refused);
  EXPECT_EQ(player.refused->reason, Refusal::VersionDiffers);
  EXPECT_EQ(player.refused->text, "This table runs KRAKLIN 1.2; update to play");
  EXPECT_EQ(player.closed, "This table runs KRAKLIN 1.2; update to play");
}

TEST(Sessions, AWrongCodeClosesTheJoinAndTheHostLeavingIsTold) {
  HostSession host;
  std::string error;
  ASSERT_TRUE(host.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
  Waker waker;
  Player wrong(waker);
  Player right(waker);
  wrong.session.Join({{"127.0.0.1", host.Port()}, "NOTTHIS2", "A", "", false});
  right.session.Join({{"::1", host.Port()}, host.Look().code, "B", "", true});
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!(wrong.closed && right.haveState) && std::chrono::steady_clock::now() < deadline) {
    waker.Wait();
    wrong.Handle();
    right.Handle();
  }
  ASSERT_TRUE(wrong.refused);
  EXPECT_EQ(wrong.refused->reason, Refusal::WrongCode);
  EXPECT_EQ(wrong.closed, "WRONG JOIN CODE");
  EXPECT_EQ(right.seat, 0);  // asked to watch
  host.Close();
  while (!right.closed && std::chrono::steady_clock::now() < deadline) {
    waker.Wait();
    right.Handle();
  }
  EXPECT_TRUE(right.hostLeft);
  EXPECT_EQ(right.closed, "THE HOST HAS LEFT");
}

TEST(Sessions, APortInUseIsSaid) {
  HostSession first;
  std::string error;
  ASSERT_TRUE(first.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
  HostOptions same = TestOptions();
  same.port = first.Port();
  HostSession second;
  EXPECT_FALSE(second.Open(ThreePlayerSetup(), same, error));
  EXPECT_EQ(error, "Port " + std::to_string(first.Port()) + " is in use");
}

TEST(Sessions, TooManyConnectionsFromOneAddressAreClosed) {
  HostSession host;
  HostOptions options = TestOptions();
  options.newConnectionsPerAddress = 2;
  std::string error;
  ASSERT_TRUE(host.Open(ThreePlayerSetup(), options, error)) << error;
  asio::io_context io;
  std::vector<tcp::socket> sockets;
  for (int i = 0; i < 2; ++i) {
    sockets.emplace_back(io);
    sockets.back().connect({asio::ip::make_address("127.0.0.1"), host.Port()});
  }
  const auto said = SayToHost(host.Port(), Ping{});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(std::get<Refused>(said[0]).reason, Refusal::RateLimited);
}

TEST(Sessions, ALineOverTheCapClosesItsConnectionAndTheTableGoesOn) {
  HostSession host;
  std::string error;
  ASSERT_TRUE(host.Open(ThreePlayerSetup(), TestOptions(), error)) << error;
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), host.Port()});
  asio::error_code ignored;
  asio::write(socket, asio::buffer(std::string(LineMaxBytes + 2, ' ')), ignored);
  // The host closes the connection: the read ends (the test's time limit guards a hang).
  asio::streambuf input;
  asio::error_code closed;
  asio::read_until(socket, input, '\n', closed);
  EXPECT_TRUE(closed);
  // Another player still joins.
  const auto said =
      SayToHost(host.Port(), Hello{ProtocolVersion, GameVersion(), "WRONG", "", "", false});
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(std::get<Refused>(said[0]).reason, Refusal::WrongCode);
}

TEST(Sessions, LocalAddressesLeaveOutLoopback) {
  for (const std::string& a : LocalAddresses()) {
    EXPECT_NE(a, "127.0.0.1");
    EXPECT_NE(a, "::1");
    EXPECT_NE(a.rfind("fe80", 0), 0u) << a;
  }
}

}  // namespace
