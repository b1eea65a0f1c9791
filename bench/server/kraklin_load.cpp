// kraklin-load: many scripted players at a kraklin-server over 127.0.0.1. It opens tables of three
// remote seats through the protocol's `open`, plays them at a human pace (a move per table every
// 2 s, the tables out of step), and reports the moves a second, the move's round trip, the
// server's CPU share and its resident memory per table. With --faults it also cuts players off
// and lets them rejoin, stalls a reader, sends garbage, and kills the server with SIGKILL and
// starts it again, checking that every table comes back at the last move it answered.
//
// One network thread for every connection; the server is a process of its own (started here
// from the kraklin-server built beside this program, or given with --port and --pid).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CellCode.h"
#include "Computer.h"
#include "GameRecord.h"
#include "LongRecord.h"
#include "Protocol.h"
#include "UnitNiveaux.h"

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Printed by --help. The defaults it names must match the initialisers of Options, and the ranges
// must match the table in main, so change them together.
constexpr const char* Usage =
    "Usage: kraklin-load [OPTION]...\n"
    "Plays many tables of three scripted players at a kraklin-server on 127.0.0.1 and measures "
    "it.\n"
    "\n"
    "  --tables N         tables to open (default: 1000)\n"
    "  --seconds S        how long to play them (default: 60)\n"
    "  --pace MS          one move per table every MS milliseconds (default: 2000)\n"
    "  --faults           also: players cut off who rejoin, a reader that stalls, garbage\n"
    "                     connections, the server killed (SIGKILL) and started again\n"
    "  --server PATH      the kraklin-server to start (default: the one built beside this)\n"
    "  --port PORT        use the server already listening on 127.0.0.1:PORT instead\n"
    "  --pid PID          that server's process, for its CPU and memory figures\n"
    "  --spread           connect from many loopback addresses (127.1.x.y), one a table, so a\n"
    "                     server with its default limits per address takes the load\n"
    "  --help             show this help and exit\n";

// Filled by main from the command line. A port of 0 means no server was given: Run then picks a
// free port and starts `server` itself. A pid of 0 gives no CPU or memory figures unless a server
// is started here.
struct Options {
  int tables = 1000;
  int seconds = 60;
  int pace = 2000;
  bool faults = false;
  std::string server = KRAKLIN_SERVER_PATH;
  int port = 0;
  int pid = 0;
  bool spread = false;
};

// Microseconds on the steady clock, so only differences between these values mean anything. Fields
// such as due and nextPing hold milliseconds taken as NowUs() / 1000, so check the unit before
// comparing any two.
long long NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

// --- the server's process ---

std::string ReadFile(const std::string& path) {
  // A missing file gives an empty string. Both callers below then fail to find what they look for
  // and return -1.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the VmRSS line of /proc/<pid>/status. atoll skips the spaces after the colon and stops at
// the unit, so "VmRSS:   12345 kB" gives 12345. The result is -1 when the line is not there.
long long ResidentKiB(int pid) {
  const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  const auto at = status.find("VmRSS:");
  return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 6);
}

// utime + stime, in clock ticks.
long long CpuTicks(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The command name in field 2 sits in parentheses and may contain spaces, so parsing starts
  // after the last ')'. substr(close + 2) skips ") " and begins at field 3, which is why i starts
  // at 3.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields 14 and 15 of /proc/<pid>/stat are utime and stime. The loop stops once stime has been
  // read.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) {
      stime = std::atoll(field.c_str());
      break;
    }
  }
  return utime + stime;
}

// Owns one child server process. Start forks and execs it, with its log and state in the run's
// folder, and then waits until it accepts connections. Stop signals the child and reaps it. Start
// may run again after Stop, and the kill-and-restart fault relies on this to bring the server back
// on the same port and state folder. The destructor sends SIGTERM, so an early return from Run
// still stops a server started here.
class ServerProcess {
 public:
  ServerProcess(std::string path, std::string folder, int port, int tables)
      : path_(std::move(path)), folder_(std::move(folder)), port_(port), tables_(tables) {}
  ~ServerProcess() { Stop(SIGTERM); }

  bool Start() {
    pid_ = fork();
    // Only the child takes this branch. It never returns from it, ending either in execv or in
    // _exit(127).
    if (pid_ == 0) {
      const std::string log = folder_ + "/server.log";
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      // The child's standard error is appended to server.log, so a restarted server adds to the
      // same log. Its standard input and output go to /dev/null.
      dup2(err, 2);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      // Room for every table, the rejoins and the garbage from one address.
      const std::string limit = std::to_string(tables_ + 100);
      std::vector<std::string> args = {path_,
                                       "--address",
                                       "127.0.0.1",
                                       "--port",
                                       std::to_string(port_),
                                       "--state",
                                       folder_ + "/state",
                                       "--max-tables",
                                       limit,
                                       "--tables-per-address",
                                       limit,
                                       "--connections-per-address",
                                       "1000000"};
      // execv needs a null-terminated array of char pointers. These pointers point into args,
      // which lives until execv replaces the process.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(path_.c_str(), argv.data());
      // _exit rather than exit, so the child runs none of the parent's atexit handlers and flushes
      // none of its copied stdio buffers.
      _exit(127);
    }
    // Returns false when fork fails, when the child exits before listening (pid_ is then -1), or
    // when all 1000 tries of WaitListening run out.
    return pid_ > 0 && WaitListening();
  }
  void Stop(int signal) {
    // Does nothing while no child is held. This way the destructor sends no second signal after an
    // explicit Stop.
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    // Blocks until the child has ended and reaps it. The next Start therefore never finds the old
    // process still running.
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  int Pid() const { return pid_; }

 private:
  bool WaitListening() {
    // Up to 1000 connect attempts 20 ms apart, about 20 s in all. A child that has already exited
    // ends the wait early, without using up the tries.
    for (int i = 0; i < 1000; ++i) {
      asio::io_context io;
      tcp::socket s(io);
      asio::error_code ec;
      s.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<std::uint16_t>(port_)}, ec);
      if (!ec) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      usleep(20000);
    }
    return false;
  }
  std::string path_, folder_;
  int port_;
  int tables_;
  pid_t pid_ = -1;
};

// Binds an acceptor to port 0 so the kernel picks a free port. The port number is returned, and
// the acceptor closes on return so the server can bind that port.
int FreePort() {
  asio::io_context io;
  tcp::acceptor a(io, {asio::ip::make_address_v4("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

// --- the players ---

struct Table;

// One player's connection. Lines to send wait in output and go out one async_write at a time,
// guarded by writing. Handlers capture the shared_ptr, which keeps the Conn alive. Every handler
// checks dead first, because asio still runs handlers after the socket is closed.
struct Conn {
  // The input buffer may grow to one byte beyond the protocol's longest line. A longer line makes
  // async_read_until fail, and that failure is handled as a lost connection.
  explicit Conn(asio::io_context& io) : socket(io), input(net::LineMaxBytes + 1) {}
  tcp::socket socket;
  asio::streambuf input;
  std::deque<std::string> output;
  bool writing = false;
  bool connected = false;
  bool dead = false;       // closed by us, or lost: its handlers do nothing more
  bool welcomed = false;   // has its seat
  bool rejoining = false;  // came back with its token: its first state is checked
  Table* table = nullptr;
  std::uint8_t seat = 0;  // 1..3 once welcomed (or expected back)
  // In milliseconds. Set 2 s after the connect, then moved 2 s on by Tick each time it sends a
  // ping.
  long long nextPing = 0;
};

// A table as this program sees it. play replays every answered move on top of start, and each
// moved or state message is checked against it. seats[1..3] hold the current connection of each
// seat (index 0 is unused). tokens holds the token each seat was welcomed with, for rejoining.
struct Table {
  int number = 0;
  std::string code;
  GameRecord start;
  RecordPlay play;
  std::vector<RecordMove> moves;  // answered (a `moved` seen on any of its connections)
  std::array<std::shared_ptr<Conn>, 4> seats;
  std::array<std::string, 4> tokens;
  bool ready = false;
  // In milliseconds: the earliest time Play may send the table's next move.
  long long due = 0;
  bool pending = false;  // a move sent and not yet answered
  // The move index sent with the request, so the answering moved message can be matched by index.
  // pendingSent is in microseconds and gives the round trip.
  std::uint32_t pendingIndex = 0;
  RecordMove pendingMove;
  long long pendingSent = 0;
  std::optional<RecordMove> unanswered;  // the move in flight when the server was killed
};

// Round trips in microseconds. Quantile returns milliseconds.
struct Samples {
  std::vector<long long> us;
  void Add(long long v) { us.push_back(v); }
  double Quantile(double q) {
    if (us.empty()) return 0;
    // Nearest rank, with no interpolation. With 101 samples, q = 0.99 gives k = 99 and q = 1.0
    // gives the largest sample. nth_element reorders us, so Quantile cannot be const.
    const auto k = static_cast<std::size_t>(q * static_cast<double>(us.size() - 1));
    std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(k), us.end());
    return static_cast<double>(us[k]) / 1000.0;
  }
};

// The level a table plays: built-in levels that last long with the chooser used here, so that a
// table still plays at the end of the run.
std::vector<int> LongLevels(int movesWanted) {
  // Each built-in level is replayed for three STUPID players, the same chooser the tables use. Its
  // moves are counted until the level is decided, a move is refused, or 4000 moves are reached.
  std::vector<std::pair<int, int>> lengths;
  for (int level = 1; level <= BuiltInLevelCount; ++level) {
    GameRecord r;
    r.level = level;
    r.players = 3;
    r.start = BuiltInLevel(level);
    auto play = StartRecordPlay(r);
    // A level whose record play cannot start is left out, so OpenNext never picks it.
    if (!play) continue;
    int n = 0;
    while (play->result == ResultUndecided && n < 4000) {
      const ComputerMove m =
          ChooseComputerMove(play->board, CreatureCodeOf(play->turn), DifficultyStupid);
      RecordMove move{};
      // When the chooser has no move, move stays RecordMove{} and is passed to PlayRecordMove as
      // it is. A refused move ends the count for that level.
      if (m.kind == MoveClone) move = {RecordMove::Kind::Clone, {}, m.target};
      if (m.kind == MoveJump) move = {RecordMove::Kind::Jump, m.source, m.target};
      if (!PlayRecordMove(*play, move)) break;
      ++n;
    }
    lengths.emplace_back(n, level);
  }
  // Reverse order puts the most moves first. Ties are broken by the higher level number.
  std::sort(lengths.rbegin(), lengths.rend());
  std::vector<int> levels;
  // Keeps every level that lasts at least movesWanted moves, and always the five longest even when
  // they are shorter. levels_ is therefore never empty while at least one level can be started.
  for (const auto& [n, level] : lengths)
    if (n >= movesWanted || levels.size() < 5) levels.push_back(level);
  return levels;
}

// Everything runs on the one thread inside io_.run(): connection handlers, the 5 ms Tick, Run's
// phase timer and the fault timers, so counters and tables are shared without locks. Run opens
// tables 32 at a time through OpenNext. Tick then plays them once all are seated. Faults fire at
// fixed shares of the play time, and the figures and checks are printed after io_ stops.
class Load {
 public:
  explicit Load(Options o) : options_(std::move(o)) {}
  int Run();

 private:
  // --- connections ---
  std::shared_ptr<Conn> Connect(Table* table, std::uint8_t seat, std::string first);
  void Read(const std::shared_ptr<Conn>& conn);
  void Say(const std::shared_ptr<Conn>& conn, std::string line);
  void Write(const std::shared_ptr<Conn>& conn);
  void Lost(const std::shared_ptr<Conn>& conn);
  void Kill(const std::shared_ptr<Conn>& conn);
  void Rejoin(Table* table, std::uint8_t seat, long long afterMs);
  tcp::endpoint Source(int table) const;

  // --- the protocol ---
  void Handle(const std::shared_ptr<Conn>& conn, const net::Message& message);
  void OnMoved(Table& t, const net::Moved& moved);
  void OnState(const std::shared_ptr<Conn>& conn, const net::State& state);
  bool Agrees(const Table& t, const std::vector<RecordMove>& moves, bool exact) const;
  void OpenNext();
  void Tick();
  void Play(Table& t, long long now);

  // --- faults ---
  void CutPlayers();
  void StallReader();
  void Garbage();
  void KillServer();
  void Check(const std::string& what, bool pass, const std::string& detail);

  Options options_;
  asio::io_context io_;
  asio::steady_timer ticker_{io_};
  tcp::endpoint server_;
  std::unique_ptr<ServerProcess> process_;
  int pid_ = 0;
  std::vector<std::unique_ptr<Table>> tables_;
  std::vector<int> levels_;
  int opening_ = 0;  // tables being opened now
  int nextToOpen_ = 0;
  // Tables whose three seats are all welcomed. The opening phase of Run waits until this reaches
  // options_.tables.
  int ready_ = 0;
  bool playing_ = false;
  bool restoring_ = false;  // after the restart: no moves until every seat is back
  // In microseconds of NowUs(). Moves answered after playEnd_ are neither counted nor timed.
  long long playStart_ = 0, playEnd_ = 0;
  long long openStart_ = 0;
  // A fixed seed, so the rejoin delays and garbage bytes come from the same sequence on every run.
  // The order of the events that draw from it may still differ.
  std::mt19937 random_{12345};

  // rttStall_ gets only the round trips measured between the start of StallReader and the moment
  // its connection is seen closed.
  Samples rtt_, rttStall_;
  long long answered_ = 0;
  // Counted over the whole run and turned into the PASS or FAIL lines at the end of Run.
  long long hashDiffers_ = 0, movesDiffer_ = 0, refusedMoves_ = 0, unexpectedLost_ = 0;
  // cpu* are clock ticks, rss* are KiB and measuredUntil_ is microseconds. KillServer takes the
  // end figures early, because the restarted server has another pid.
  long long cpuStart_ = 0, cpuEnd_ = 0, rssBefore_ = 0, rssTables_ = 0, measuredUntil_ = 0;
  bool failed_ = false;

  // Fault bookkeeping.
  int cutExpected_ = 0, cutBack_ = 0, cutBad_ = 0;
  bool stallClosed_ = false;
  long long stallStart_ = 0, stallEnd_ = 0;
  int garbageExpected_ = 0, garbageClosed_ = 0;
  bool killed_ = false;
  int restoreExpected_ = 0, restoreBack_ = 0, restoreBad_ = 0;
  long long restoreStart_ = 0, restoreDone_ = 0;
};

tcp::endpoint Load::Source(int table) const {
  const auto t = static_cast<unsigned>(table);
  return {asio::ip::address_v4((127u << 24) | (1u << 16) | ((t / 250) << 8) | (t % 250 + 1)), 0};
}

// The first line is queued before the connect starts and is written once it completes, with later
// Say calls queued behind it. Callers store the returned connection in its seat at once, because
// Handle drops messages from any connection that is not its seat's current one.
std::shared_ptr<Conn> Load::Connect(Table* table, std::uint8_t seat, std::string first) {
  auto conn = std::make_shared<Conn>(io_);
  conn->table = table;
  conn->seat = seat;
  asio::error_code ec;
  conn->socket.open(tcp::v4(), ec);
  // Errors of open and bind are ignored through ec, and the connect goes ahead with whatever the
  // socket has.
  if (options_.spread && table != nullptr) conn->socket.bind(Source(table->number), ec);
  conn->output.push_back(std::move(first));
  conn->socket.async_connect(server_, [this, conn](const asio::error_code& error) {
    // A connection killed or lost in the meantime does nothing here. A failed connect goes through
    // Lost, which rejoins the seat if the connection still holds it.
    if (conn->dead) return;
    if (error) {
      Lost(conn);
      return;
    }
    conn->connected = true;
    asio::error_code ignored;
    conn->socket.set_option(tcp::no_delay(true), ignored);
    conn->nextPing = NowUs() / 1000 + 2000;
    // Starts the read chain, which lasts as long as the connection, and sends the lines said
    // before the connect finished.
    Read(conn);
    Write(conn);
  });
  return conn;
}

// Lines end at '\n' and n counts the newline, so the line is the first n - 1 bytes. consume(n)
// leaves any bytes of the next line in input for the next read.
void Load::Read(const std::shared_ptr<Conn>& conn) {
  asio::async_read_until(
      conn->socket, conn->input, '\n', [this, conn](const asio::error_code& error, std::size_t n) {
        if (conn->dead) return;
        if (error) {
          Lost(conn);
          return;
        }
        const std::string line(
            asio::buffers_begin(conn->input.data()),
            asio::buffers_begin(conn->input.data()) + static_cast<std::ptrdiff_t>(n - 1));
        conn->input.consume(n);
        const auto message = net::Decode(line);
        // A line that cannot be decoded fails the run, but the connection is kept and read on.
        if (!message) {
          std::fprintf(stderr, "kraklin-load: a line it cannot read: %.80s\n", line.c_str());
          failed_ = true;
        } else {
          Handle(conn, *message);
        }
        // The next read is armed only while the connection lives, so each connection has at most
        // one read in flight.
        if (!conn->dead) Read(conn);
      });
}

// Lines said before the connect completes wait in output, and Connect's handler starts writing
// them.
void Load::Say(const std::shared_ptr<Conn>& conn, std::string line) {
  if (conn->dead) return;
  conn->output.push_back(std::move(line));
  if (conn->connected) Write(conn);
}

// One write in flight per socket. The front line moves into a shared string that the handler keeps
// alive until the write ends, and the handler then starts the next line.
void Load::Write(const std::shared_ptr<Conn>& conn) {
  if (conn->writing || conn->output.empty() || conn->dead) return;
  conn->writing = true;
  auto line = std::make_shared<std::string>(std::move(conn->output.front()));
  conn->output.pop_front();
  asio::async_write(conn->socket, asio::buffer(*line),
                    [this, conn, line](const asio::error_code& error, std::size_t) {
                      conn->writing = false;
                      if (conn->dead) return;
                      if (error) {
                        Lost(conn);
                        return;
                      }
                      Write(conn);
                    });
}

// Gone from the server's side: the seat's player connects again with its token, as a game does.
void Load::Lost(const std::shared_ptr<Conn>& conn) {
  // Only the connection that still holds its seat is rejoined. An old, already replaced connection
  // that fails starts no second rejoin.
  if (conn->dead) return;
  conn->dead = true;
  asio::error_code ignored;
  conn->socket.close(ignored);
  Table* t = conn->table;
  if (t == nullptr || t->seats[conn->seat] != conn) return;
  // Losses during play with no server kill behind them are counted against the "connections kept"
  // check.
  if (!killed_ && playing_) ++unexpectedLost_;
  // Rejoins after 500 to 999 ms.
  Rejoin(t, conn->seat, 500 + static_cast<long long>(random_() % 500));
}

// Cut off at once, as a machine that vanished: a reset, no goodbye.
void Load::Kill(const std::shared_ptr<Conn>& conn) {
  // Linger on with a zero timeout makes close send a reset instead of an orderly close. Because
  // dead is set first, Lost ignores this connection later, so the caller decides whether the seat
  // rejoins.
  conn->dead = true;
  asio::error_code ignored;
  conn->socket.set_option(asio::socket_base::linger(true, 0), ignored);
  conn->socket.close(ignored);
}

// The timer captures itself so that it lives until it fires. The hello carries the seat's token
// and an empty name. The new connection replaces the seat at once, so Handle ignores anything
// still arriving on the old one.
void Load::Rejoin(Table* t, std::uint8_t seat, long long afterMs) {
  auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(afterMs));
  timer->async_wait([this, timer, t, seat](const asio::error_code&) {
    auto conn = Connect(t, seat,
                        net::Encode(net::Hello{net::ProtocolVersion, net::GameVersion(), t->code,
                                               "", t->tokens[seat], false}));
    conn->rejoining = true;
    t->seats[seat] = conn;
  });
}

void Load::Handle(const std::shared_ptr<Conn>& conn, const net::Message& message) {
  Table* t = conn->table;
  // Messages from a connection that no longer holds its seat are dropped.
  if (t == nullptr || t->seats[conn->seat] != conn) return;
  if (const auto* opened = std::get_if<net::Opened>(&message)) {
    t->code = opened->code;
  } else if (const auto* welcome = std::get_if<net::Welcome>(&message)) {
    // A rejoin welcomed to a different seat counts as a bad restore while the restart is awaited
    // (restoreStart_ set, restoreDone_ not yet), and as a bad cut-off return otherwise.
    if (conn->rejoining && welcome->seat != conn->seat) {
      std::fprintf(stderr, "kraklin-load: table %s: seat %d came back as seat %d\n",
                   t->code.c_str(), conn->seat, welcome->seat);
      ++(restoreStart_ != 0 && restoreDone_ == 0 ? restoreBad_ : cutBad_);
    }
    if (!conn->rejoining && welcome->seat != conn->seat && welcome->seat >= 1 &&
        welcome->seat <= 3) {
      // The two joiners raced: each plays the seat it was given.
      const std::uint8_t other = welcome->seat;
      // If seat `other` held a connection, it moves to this seat and takes this seat's number.
      // Each Conn's seat then matches its index in seats.
      std::swap(t->seats[conn->seat], t->seats[other]);
      if (t->seats[conn->seat]) t->seats[conn->seat]->seat = conn->seat;
      conn->seat = other;
    }
    conn->welcomed = true;
    // The token is stored under the seat finally held, which is where Rejoin looks for it.
    t->tokens[conn->seat] = welcome->token;
  } else if (const auto* state = std::get_if<net::State>(&message)) {
    OnState(conn, *state);
  } else if (const auto* moved = std::get_if<net::Moved>(&message)) {
    OnMoved(*t, *moved);
  } else if (const auto* refused = std::get_if<net::Refused>(&message)) {
    // Any refusal fails the run.
    std::fprintf(stderr, "kraklin-load: table %d seat %d refused: %s\n", t->number, conn->seat,
                 refused->text.c_str());
    failed_ = true;
  }
}

// Every connection of a table receives the same moved line, so each index can arrive up to three
// times. The first arrival is played on the local replay, and later ones are only compared with
// it.
void Load::OnMoved(Table& t, const net::Moved& moved) {
  if (moved.index < t.moves.size()) {
    if (t.moves[moved.index] != moved.move) ++movesDiffer_;
    return;
  }
  // An index beyond the next one, or a move the local replay refuses, counts as a difference and
  // is not played.
  if (moved.index > t.moves.size() || !PlayRecordMove(t.play, moved.move)) {
    ++movesDiffer_;
    return;
  }
  t.moves.push_back(moved.move);
  // The server's hash after the move must equal the hash of the local replay.
  if (net::PlayHash(t.play) != moved.hash) ++hashDiffers_;
  // Only the move this program sent gives a round-trip sample, and only while play time lasts.
  if (t.pending && moved.index == t.pendingIndex) {
    t.pending = false;
    const long long now = NowUs();
    if (playing_ && now < playEnd_) {
      ++answered_;
      rtt_.Add(now - t.pendingSent);
      if (stallStart_ != 0 && stallEnd_ == 0) rttStall_.Add(now - t.pendingSent);
    }
  }
}

// The moves of a state against those the table's players saw answered: the same as far as both
// go. `exact`: no move of it is newer than the answered ones but the one in flight when the
// server was killed (written before it was answered) and the passes after it.
bool Load::Agrees(const Table& t, const std::vector<RecordMove>& moves, bool exact) const {
  const std::size_t common = std::min(moves.size(), t.moves.size());
  if (!std::equal(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(common),
                  t.moves.begin()))
    return false;
  if (!exact) return true;
  // Example with 10 answered moves and exact set: a state of 10 moves agrees. One of 11 agrees
  // only if its move 10 is the unanswered one, and one of 13 also needs moves 11 and 12 to be
  // passes. One of 9 never agrees.
  if (moves.size() < t.moves.size()) return false;
  if (moves.size() == t.moves.size()) return true;
  if (!t.unanswered || moves[t.moves.size()] != *t.unanswered) return false;
  return std::all_of(moves.begin() + static_cast<std::ptrdiff_t>(t.moves.size()) + 1, moves.end(),
                     [](const RecordMove& m) { return m.kind == RecordMove::Kind::Pass; });
}

// Besides checking states, this drives the opening. The opener's state brings in the two joiners,
// and a later state that comes once both joiners are welcomed marks the table ready. Newer moves
// in any agreeing state are played on the local replay.
void Load::OnState(const std::shared_ptr<Conn>& conn, const net::State& state) {
  Table& t = *conn->table;
  const auto record = ReadRecord(state.record);
  // A record that cannot be read counts as a difference, and the state is otherwise ignored.
  if (!record) {
    ++movesDiffer_;
    return;
  }
  if (conn->rejoining) {
    conn->rejoining = false;
    // After the restart the state must not be ahead of what was answered, except for the move in
    // flight and passes. After a cut-off only the moves the two have in common must match.
    const bool restore = restoreStart_ != 0 && restoreDone_ == 0;
    const bool agrees = Agrees(t, record->moves, restore);
    if (!agrees)
      std::fprintf(stderr,
                   "kraklin-load: table %s seat %d came back at %zu moves; its players saw %zu "
                   "answered\n",
                   t.code.c_str(), conn->seat, record->moves.size(), t.moves.size());
    if (restore) {
      ++restoreBack_;
      restoreBad_ += agrees ? 0 : 1;
    } else {
      ++cutBack_;
      cutBad_ += agrees ? 0 : 1;
    }
  } else if (t.ready && t.pending) {
    // A move the server refused: it sends the whole table back instead.
    ++refusedMoves_;
    t.pending = false;
  }
  if (!Agrees(t, record->moves, false)) {
    ++movesDiffer_;
    return;
  }
  // Moves the table made that this program has not seen answered yet.
  for (std::size_t i = t.moves.size(); i < record->moves.size(); ++i) {
    if (!PlayRecordMove(t.play, record->moves[i])) {
      ++movesDiffer_;
      return;
    }
    t.moves.push_back(record->moves[i]);
    // A pending move that shows up in a state is taken as answered, without a round-trip sample.
    if (t.pending && i == t.pendingIndex) t.pending = false;
  }
  // seats[2] is set right here, so the joiners are made only once, on the first state the opener
  // receives.
  if (!t.ready && conn->seat == 1 && t.seats[2] == nullptr) {
    // The opener is seated: the other two join with the code.
    for (std::uint8_t s = 2; s <= 3; ++s)
      t.seats[s] = Connect(&t, s,
                           net::Encode(net::Hello{net::ProtocolVersion, net::GameVersion(), t.code,
                                                  "P" + std::to_string(s), "", false}));
  } else if (!t.ready && t.seats[2] && t.seats[3] && t.seats[2]->welcomed && t.seats[3]->welcomed) {
    t.ready = true;
    ++ready_;
    --opening_;
    OpenNext();
  }
}

// At most 32 tables are opening at any time, and each table that becomes ready calls this again to
// fill its place. Table numbers run from 0 to tables - 1 and take levels_ in turn.
void Load::OpenNext() {
  constexpr int InFlight = 32;
  while (opening_ < InFlight && nextToOpen_ < options_.tables) {
    auto table = std::make_unique<Table>();
    Table& t = *table;
    t.number = nextToOpen_++;
    t.start.gameType = RecordGameType::Free;
    t.start.level = levels_[static_cast<std::size_t>(t.number) % levels_.size()];
    t.start.players = 3;
    t.start.strength = DifficultyStupid;
    t.start.start = BuiltInLevel(t.start.level);
    // Every level in levels_ is one whose record play LongLevels could start.
    t.play = *StartRecordPlay(t.start);
    tables_.push_back(std::move(table));
    ++opening_;
    // Seat 1 is the opener. Its line opens a table with seats 1 to 3 remote, and the code in the
    // reply is what seats 2 and 3 join with.
    t.seats[1] = Connect(&t, 1,
                         net::Encode(net::Open{net::ProtocolVersion,
                                               net::GameVersion(),
                                               WriteRecord(t.start),
                                               {net::SeatKind::Local, net::SeatKind::Remote,
                                                net::SeatKind::Remote, net::SeatKind::Remote},
                                               "P1"}));
  }
}

// Sends at most one move per call, for the seat whose turn it is. The table must be due and
// undecided, and that seat's connection must be welcomed and not rejoining.
void Load::Play(Table& t, long long now) {
  if (t.pending) {
    // Lost with its connection, or with the server: given up after a while.
    if (now - t.pendingSent > 10'000'000) t.pending = false;
    return;
  }
  if (now < t.due * 1000 || t.play.result != ResultUndecided) return;
  const auto& conn = t.seats[t.play.turn];
  if (!conn || conn->dead || !conn->welcomed || conn->rejoining) return;
  const ComputerMove m =
      ChooseComputerMove(t.play.board, CreatureCodeOf(t.play.turn), DifficultyStupid);
  if (m.kind == MoveNone) return;  // the table passes for it
  t.pendingMove = m.kind == MoveClone ? RecordMove{RecordMove::Kind::Clone, {}, m.target}
                                      : RecordMove{RecordMove::Kind::Jump, m.source, m.target};
  t.pendingIndex = static_cast<std::uint32_t>(t.moves.size());
  t.pending = true;
  t.pendingSent = now;
  // due moves on by one pace from its last value, which keeps the tables out of step. A table that
  // has fallen behind starts again from now. Example: pace 2000, due 1000, now 5 000 000 µs. due
  // becomes 3000 ms, still before now's 5000 ms, so it is set to 7000.
  t.due += options_.pace;
  if (t.due * 1000 < now) t.due = now / 1000 + options_.pace;
  Say(conn, net::Encode(net::MoveRequest{t.pendingIndex, t.pendingMove}));
}

// Rearms itself every 5 ms until io_ stops. Each round plays due tables, pings every welcomed seat
// whose 2 s have passed, and ends the restore once every expected seat is back.
void Load::Tick() {
  ticker_.expires_after(std::chrono::milliseconds(5));
  ticker_.async_wait([this](const asio::error_code& error) {
    if (error) return;
    const long long now = NowUs();
    const std::string ping = net::Encode(net::Ping{});
    for (auto& t : tables_) {
      if (!t->ready) continue;
      if (playing_ && !restoring_ && now < playEnd_) Play(*t, now);
      for (std::uint8_t s = 1; s <= 3; ++s) {
        const auto& conn = t->seats[s];
        if (conn && !conn->dead && conn->welcomed && now / 1000 >= conn->nextPing) {
          conn->nextPing = now / 1000 + 2000;
          Say(conn, ping);
        }
      }
    }
    // Ending the restore drops each table's unanswered move. Later rejoins are compared by their
    // common moves only.
    if (restoring_ && restoreBack_ >= restoreExpected_) {
      restoring_ = false;
      restoreDone_ = now;
      for (auto& t : tables_) t->unanswered.reset();
    }
    Tick();
  });
}

// --- faults ---

void Load::CutPlayers() {
  // Up to 100 seats. i * 7919 % tables spreads them over the tables, with seat 1 + i % 3. With
  // 1000 tables, i = 1 gives table 919 seat 2 and i = 2 gives table 838 seat 3.
  const int count = std::min(100, options_.tables * 3);
  for (int i = 0; i < count; ++i) {
    Table& t = *tables_[static_cast<std::size_t>(i * 7919 % options_.tables)];
    const auto seat = static_cast<std::uint8_t>(1 + i % 3);
    const auto conn = t.seats[seat];
    // A seat picked twice in this loop is skipped the second time, because its connection is
    // already dead.
    if (!conn || conn->dead || !conn->welcomed) continue;
    Kill(conn);
    ++cutExpected_;
    // Cut seats rejoin after 300 to 999 ms, and OnState counts them back in cutBack_.
    Rejoin(&t, seat, 300 + static_cast<long long>(random_() % 700));
  }
}

// A player that opens a table of a long record, asks for the whole table 80 times every 10 s (too
// few to be a flood of messages) and never reads: its receive buffer fills, then the server's
// send queue for it, and the server closes it.
void Load::StallReader() {
  auto socket = std::make_shared<tcp::socket>(io_);
  asio::error_code ec;
  socket->open(tcp::v4(), ec);
  // Asks for a 4096-byte receive buffer, so the server's unread data backs up into its own send
  // queue sooner.
  socket->set_option(asio::socket_base::receive_buffer_size(4096), ec);
  stallStart_ = NowUs();
  socket->async_connect(server_, [this, socket](const asio::error_code& error) {
    if (error) return;
    auto open = std::make_shared<std::string>(net::Encode(net::Open{
        net::ProtocolVersion,
        net::GameVersion(),
        WriteRecord(LongRecord()),
        {net::SeatKind::Local, net::SeatKind::Remote, net::SeatKind::Remote, net::SeatKind::Local},
        "SLOW"}));
    const std::string ask = net::Encode(net::StateRequest{});
    auto burst = std::make_shared<std::string>();
    // 80 state requests sent in one write.
    for (int i = 0; i < 80; ++i) burst->append(ask);
    auto sent = std::make_shared<int>(0);
    // more holds its own handler through a shared_ptr, so the chain lives between writes. Setting
    // it to null ends the chain.
    auto more = std::make_shared<std::function<void(const asio::error_code&, std::size_t)>>();
    *more = [this, socket, burst, sent, more](const asio::error_code& e, std::size_t) {
      // Six bursts follow the open: at once, 0.5 s later, then four more 10.5 s apart. If all six
      // are written with no error, the chain ends with stallClosed_ false.
      if (e || *sent >= 6) {
        // Closed by the server (a reset or a broken pipe), or it never was.
        stallClosed_ = e == asio::error::connection_reset || e == asio::error::broken_pipe ||
                       e == asio::error::eof;
        stallEnd_ = NowUs();
        *more = nullptr;
        return;
      }
      // Right away after the open, then every 10.5 s; a closed connection shows at the next.
      auto timer = std::make_shared<asio::steady_timer>(
          io_, std::chrono::milliseconds(*sent == 0   ? 0
                                         : *sent == 1 ? 500
                                                      : 10500));
      ++*sent;
      timer->async_wait([socket, burst, more, timer](const asio::error_code&) {
        // Nothing more is written once the chain has ended.
        if (*more) asio::async_write(*socket, asio::buffer(*burst), *more);
      });
    };
    // The open goes first, and its completion starts the bursts.
    asio::async_write(*socket, asio::buffer(*open),
                      [open, more](const asio::error_code& e, std::size_t n) { (*more)(e, n); });
  });
}

// Connections that send what no game sends: each must be closed by the server while the tables
// play on.
void Load::Garbage() {
  // 200 connections, the kinds taken in turn by i % 5, so 40 of each. The 40 half lines are closed
  // by this program and not expected from the server, which leaves garbageExpected_ at 160.
  const int count = 200;
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < count; ++i) {
    std::string text;
    bool closedByUs = false;
    switch (i % 5) {
      case 0:  // random bytes, then a line's end
        for (int k = 0; k < 64; ++k) text += static_cast<char>(byte(random_));
        // Any newline among the random bytes is replaced, so the connection sends exactly one
        // line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        text += '\n';
        break;
      case 1:  // half a line, then gone
        text = R"({"t":"hello","protocol":1,"gam)";
        closedByUs = true;
        break;
      case 2:  // a line longer than any the protocol has
        // LineMaxBytes + 64 bytes with no newline at all.
        text.assign(net::LineMaxBytes + 64, 'x');
        break;
      case 3:  // JSON, but no message of the protocol
        text = "{\"t\":\"boom\",\"n\":1}\n";
        break;
      default:  // a move before any hello
        text = net::Encode(net::MoveRequest{0, {RecordMove::Kind::Clone, {}, {4, 5}}});
        break;
    }
    auto socket = std::make_shared<tcp::socket>(io_);
    auto data = std::make_shared<std::string>(std::move(text));
    if (!closedByUs) ++garbageExpected_;
    socket->async_connect(server_, [this, socket, data, closedByUs](const asio::error_code& e) {
      if (e) return;
      asio::async_write(
          *socket, asio::buffer(*data),
          [this, socket, data, closedByUs](const asio::error_code& we, std::size_t) {
            if (closedByUs) {
              asio::error_code ignored;
              socket->close(ignored);
              return;
            }
            // A write error means the server closed the connection before taking all of it, and
            // that counts as closed.
            if (we) {  // closed before it had all of it: refused
              ++garbageClosed_;
              return;
            }
            // Everything the server says, until it closes the connection.
            auto sink = std::make_shared<std::array<char, 4096>>();
            // Reads and drops whatever arrives. The first error, end of file included, counts the
            // connection as closed.
            auto drain =
                std::make_shared<std::function<void(const asio::error_code&, std::size_t)>>();
            *drain = [this, socket, sink, drain](const asio::error_code& re, std::size_t) {
              if (re) {
                ++garbageClosed_;
                *drain = nullptr;
                return;
              }
              socket->async_read_some(asio::buffer(*sink), *drain);
            };
            socket->async_read_some(asio::buffer(*sink), *drain);
          });
    });
  }
}

// Takes the server's final CPU and memory figures first, because the restarted process has another
// pid.
void Load::KillServer() {
  // The figures are those of the server before it is killed.
  measuredUntil_ = NowUs();
  cpuEnd_ = CpuTicks(pid_);
  rssTables_ = ResidentKiB(pid_);
  killed_ = true;
  restoring_ = true;
  for (auto& t : tables_) {
    // The server may or may not have written the move in flight. Keeping it lets the strict Agrees
    // accept a restored table one move ahead.
    if (t->pending) t->unanswered = t->pendingMove;
    t->pending = false;
  }
  process_->Stop(SIGKILL);
  restoreStart_ = NowUs();
  restoreExpected_ = 0;
  for (auto& t : tables_) {
    for (std::uint8_t s = 1; s <= 3; ++s) {
      if (!t->seats[s]) continue;
      // Each connection finds its server gone and connects again with its token.
      ++restoreExpected_;
      // Every seat holding a connection is expected back. welcomed = false keeps Play and the
      // pings off it until its rejoin is welcomed.
      t->seats[s]->welcomed = false;
    }
  }
  // Start waits synchronously on the io thread, so no handler runs until the server listens again
  // or the wait gives up.
  if (!process_->Start()) {
    std::fprintf(stderr, "kraklin-load: the server did not start again\n");
    failed_ = true;
  }
  pid_ = process_->Pid();
}

// Prints PASS or FAIL. A single failure makes Run return 1 and keep the folder.
void Load::Check(const std::string& what, bool pass, const std::string& detail) {
  std::printf("%s %s: %s\n", pass ? "PASS" : "FAIL", what.c_str(), detail.c_str());
  failed_ = failed_ || !pass;
}

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", ms);
  return text;
}

// Returns 2 when the folder or the server cannot be made, 1 when any step or check failed, and 0
// otherwise.
int Load::Run() {
  // Three sockets a table, the rejoins and the garbage: well past the usual 1024.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  // Three sockets per table plus 400 for rejoins, the stalled reader and the garbage: 1000 tables
  // need 3400.
  if (static_cast<long long>(limit.rlim_cur) < options_.tables * 3 + 400)
    std::fprintf(stderr, "kraklin-load: only %lld files may be open; the run may fail\n",
                 static_cast<long long>(limit.rlim_cur));

  // mkdtemp replaces the XXXXXX in place, so folder then names the folder it created.
  std::string folder = (std::filesystem::temp_directory_path() / "kraklin-load-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("kraklin-load: a temporary folder");
    return 2;
  }
  int port = options_.port;
  pid_ = options_.pid;
  if (port == 0) {
    port = FreePort();
    process_ = std::make_unique<ServerProcess>(options_.server, folder, port, options_.tables);
    if (!process_->Start()) {
      std::fprintf(stderr, "kraklin-load: %s did not start (its log: %s/server.log)\n",
                   options_.server.c_str(), folder.c_str());
      return 2;
    }
    pid_ = process_->Pid();
  }
  server_ = {asio::ip::make_address_v4("127.0.0.1"), static_cast<std::uint16_t>(port)};
  // -1 when no pid is known, which leaves out the memory figures.
  rssBefore_ = pid_ > 0 ? ResidentKiB(pid_) : -1;

  // One move per table per pace, with half again as margin and 10 more. 60 s at 2000 ms gives 30,
  // then 45, then 55.
  const int movesWanted = options_.seconds * 1000 / options_.pace * 3 / 2 + 10;
  levels_ = LongLevels(movesWanted);
  std::printf("kraklin-load: %d tables x 3 remote players, %d s, a move per table every %d ms%s\n",
              options_.tables, options_.seconds, options_.pace, options_.faults ? ", faults" : "");
  std::printf("levels:");
  for (const int l : levels_) std::printf(" %d", l);
  std::printf("\n");
  std::fflush(stdout);

  openStart_ = NowUs();
  OpenNext();
  Tick();
  // Opening: until every table is seated, or two minutes.
  asio::steady_timer phase(io_);
  std::function<void()> waitOpen;
  std::vector<std::unique_ptr<asio::steady_timer>> faults;
  // waitOpen checks every 20 ms. It and the fault timers refer to locals of Run by reference,
  // which stay alive because io_.run() returns within Run.
  waitOpen = [&] {
    phase.expires_after(std::chrono::milliseconds(20));
    phase.async_wait([&](const asio::error_code&) {
      const long long now = NowUs();
      // Stops waiting once all tables are ready, after 120 s, or on a failure.
      if (ready_ < options_.tables && now - openStart_ < 120'000'000 && !failed_) {
        waitOpen();
        return;
      }
      std::printf("opened %d tables (%d connections) in %.1f s\n", ready_, ready_ * 3,
                  static_cast<double>(now - openStart_) / 1e6);
      std::fflush(stdout);
      if (ready_ < options_.tables) {
        std::fprintf(stderr, "kraklin-load: only %d of %d tables opened\n", ready_,
                     options_.tables);
        failed_ = true;
        // Stopping io_ leaves pending handlers unrun. The checks below still run.
        io_.stop();
        return;
      }
      // The server's memory once the tables are open, before the first move.
      if (pid_ > 0) rssTables_ = ResidentKiB(pid_);
      playing_ = true;
      playStart_ = now;
      playEnd_ = now + options_.seconds * 1'000'000LL;
      cpuStart_ = pid_ > 0 ? CpuTicks(pid_) : -1;
      for (auto& t : tables_)
        t->due = now / 1000 + static_cast<long long>(t->number) * options_.pace / options_.tables;
      // Schedules `what` at a share of the play time. faults keeps each timer alive until io_
      // stops.
      const auto at = [&](double share, std::function<void()> what) {
        auto timer = std::make_unique<asio::steady_timer>(
            io_,
            std::chrono::milliseconds(static_cast<long long>(options_.seconds * 1000 * share)));
        timer->async_wait([what](const asio::error_code& e) {
          if (!e) what();
        });
        faults.push_back(std::move(timer));
      };
      if (options_.faults) {
        at(0.15, [this] { CutPlayers(); });
        at(0.30, [this] { StallReader(); });
        at(0.45, [this] { Garbage(); });
        // Only a server started here can be started again, so the kill needs process_.
        if (process_) at(0.60, [this] { KillServer(); });
      }
      // At the end of play time the figures are taken, unless the kill already took them. io_
      // stops 2 s later.
      at(1.0, [this] {
        if (!killed_) {
          measuredUntil_ = NowUs();
          if (pid_ > 0) cpuEnd_ = CpuTicks(pid_);
        }
        // A last moment for the moves in flight to be answered.
        auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::seconds(2));
        timer->async_wait([this, timer](const asio::error_code&) { io_.stop(); });
      });
    });
  };
  waitOpen();
  io_.run();

  // When there was a kill, measured time ends at it, so the CPU share covers only the first
  // server.
  const double seconds = static_cast<double>(measuredUntil_ - playStart_) / 1e6;
  if (playing_) {
    const double played = static_cast<double>(playEnd_ - playStart_) / 1e6;
    std::printf("moves answered: %lld (%.1f a second)\n", answered_,
                static_cast<double>(answered_) / played);
    std::printf("round trip: median %s, 99th percentile %s, max %s\n",
                Ms(rtt_.Quantile(0.5)).c_str(), Ms(rtt_.Quantile(0.99)).c_str(),
                Ms(rtt_.Quantile(1.0)).c_str());
    if (pid_ > 0 && cpuStart_ >= 0 && seconds > 0) {
      // Ticks divided by _SC_CLK_TCK give CPU seconds. 30 s of CPU over 60 s is 50 % of one core.
      const double share = static_cast<double>(cpuEnd_ - cpuStart_) /
                           static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds * 100.0;
      const long cores = sysconf(_SC_NPROCESSORS_ONLN);
      std::printf("server CPU: %.1f %% of one core over %.1f s (%.1f %% of the machine's %ld)\n",
                  share, seconds, share / static_cast<double>(cores), cores);
    }
    // Memory per table is the growth from before the tables to after they opened, or to the kill
    // when there was one.
    if (pid_ > 0 && rssBefore_ > 0)
      std::printf(
          "server resident: %lld KiB before the tables, %lld KiB with them: %.1f KiB a "
          "table\n",
          rssBefore_, rssTables_, static_cast<double>(rssTables_ - rssBefore_) / options_.tables);
    // After a kill pid_ is the new server's, so this figure is left out.
    if (!killed_ && pid_ > 0) {
      const long long rssEnd = ResidentKiB(pid_);
      std::printf("server resident after the play: %lld KiB: %.1f KiB a table\n", rssEnd,
                  static_cast<double>(rssEnd - rssBefore_) / options_.tables);
    }
    long long ended = 0;
    for (auto& t : tables_) ended += t->play.result != ResultUndecided ? 1 : 0;
    std::printf("levels ended during the run: %lld of %d\n", ended, options_.tables);
  }
  std::fflush(stdout);
  Check("hashes", hashDiffers_ == 0 && movesDiffer_ == 0,
        std::to_string(hashDiffers_)
            .append(" hashes and ")
            .append(std::to_string(movesDiffer_))
            .append(" moves differ from the players' own play"));
  Check("moves taken", refusedMoves_ == 0,
        std::to_string(refusedMoves_).append(" legal moves refused"));
  Check("connections kept", unexpectedLost_ == 0,
        std::to_string(unexpectedLost_).append(" players' connections closed by the server"));
  if (options_.faults) {
    Check("cut off and back", cutExpected_ > 0 && cutBack_ == cutExpected_ && cutBad_ == 0,
          std::to_string(cutBack_)
              .append(" of ")
              .append(std::to_string(cutExpected_))
              .append(" players cut off came back with their tokens, ")
              .append(std::to_string(cutBad_))
              .append(" at a table that differed"));
    const double stallP99 = rttStall_.Quantile(0.99);
    // Besides the close, the other tables' 99th-percentile round trip while the stalled reader was
    // open must stay under 100 ms.
    Check("stalled reader", stallClosed_ && stallP99 < 100.0,
          std::string(stallClosed_ ? "closed by the server (seen at a write of ours after "
                                   : "not closed (after ")
              .append(Ms(static_cast<double>((stallEnd_ != 0 ? stallEnd_ : NowUs()) - stallStart_) /
                         1000.0))
              .append("); the other tables' round trip meanwhile: 99th percentile ")
              .append(Ms(stallP99))
              .append(" over ")
              .append(std::to_string(rttStall_.us.size()))
              .append(" moves"));
    Check("garbage", garbageClosed_ == garbageExpected_,
          std::to_string(garbageClosed_)
              .append(" of ")
              .append(std::to_string(garbageExpected_))
              .append(" garbage connections closed by the server"));
    if (process_) {
      Check("killed and started again",
            restoreDone_ != 0 && restoreBack_ == restoreExpected_ && restoreBad_ == 0,
            std::to_string(restoreBack_)
                .append(" of ")
                .append(std::to_string(restoreExpected_))
                .append(" seats back ")
                .append(restoreDone_ != 0
                            ? Ms(static_cast<double>(restoreDone_ - restoreStart_) / 1000.0)
                            : std::string("(not all)"))
                .append(" after SIGKILL, ")
                .append(std::to_string(restoreBad_))
                .append(" at a table that differed from its last answered move"));
    }
  }
  if (process_) {
    process_->Stop(SIGTERM);
    if (failed_) std::printf("the server's log and state are kept in %s\n", folder.c_str());
  }
  // The folder with the server's log and state is removed only when nothing failed.
  if (!failed_) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return failed_ ? 1 : 0;
}

// The whole text must be a decimal in [low, high]. "12x", "" and out-of-range values all give
// nullopt.
std::optional<int> Number(const char* text, int low, int high) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < low || n > high) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

// --help, --faults and --spread take no value. Every other option takes the next argument whether
// it is known or not, so an unknown option is reported only after its value is consumed.
int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (arg == "--faults") {
      options.faults = true;
      continue;
    }
    if (arg == "--spread") {
      options.spread = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "kraklin-load: %s needs a value (see --help)\n", arg.c_str());
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--server") {
      options.server = value;
      continue;
    }
    // The numeric options with their allowed ranges, each written straight into options.
    const struct {
      const char* name;
      int* to;
      int low, high;
    } numbers[] = {{"--tables", &options.tables, 1, 20000},
                   {"--seconds", &options.seconds, 1, 86400},
                   {"--pace", &options.pace, 10, 600000},
                   {"--port", &options.port, 1, 65535},
                   {"--pid", &options.pid, 1, 1 << 30}};
    const auto* number = std::find_if(std::begin(numbers), std::end(numbers),
                                      [&](const auto& o) { return arg == o.name; });
    if (number == std::end(numbers)) {
      std::fprintf(stderr, "kraklin-load: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
    const auto n = Number(value, number->low, number->high);
    if (n) *number->to = *n;
    if (!n) {
      std::fprintf(stderr, "kraklin-load: %s does not take %s\n", arg.c_str(), value);
      return 2;
    }
  }
  // With SIGPIPE ignored, a write to a socket the peer closed returns a broken-pipe error to its
  // handler instead of raising the signal.
  std::signal(SIGPIPE, SIG_IGN);
  // Called once, before Run reads any built-in level.
  InitialiseLevelTable();
  return Load(std::move(options)).Run();
}
