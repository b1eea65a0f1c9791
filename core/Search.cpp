/*
 * Plays MASTER's look-ahead on bit sets. Run searches each root move to growing depths and keeps
 * the best, and Node scores the tree below each move with alpha-beta pruning. Node reads and
 * writes a table indexed by a hash that ChildHash keeps in step with ApplyMove, and takes the
 * remembered best move as the first one Order places. Every Node call adds to one node counter.
 * When the budget or the stop flag ends the search, aborted_ is set and the 0 returned from then
 * on is discarded by the callers. ValueOf runs the same deepening for one given move.
 */
#include "Search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "NeighbourTable.h"
#include "SearchBoard.h"

namespace {

constexpr int Win = SearchWinScore;
constexpr int Infinity = 2'000'000;
constexpr int MaxMoves = 320;  // 100 clones and 12 jumps of up to 100 creatures cannot all exist
// Node stops at this ply and returns Evaluate; moveStack_ has one list per ply below it.
constexpr int MaxPly = 64;

// Fixed keys, so that the table and therefore the move never depend on the run.
struct Keys {
  // One key per cell and player, XORed in while that player holds the cell. The toMove keys
  // separate equal boards with different players to move; index 0 stands for a best-reply
  // opponents' layer.
  std::array<std::array<std::uint64_t, 4>, SearchCells> cell{};
  std::array<std::uint64_t, 4> toMove{};
  Keys() {
    // The state starts from a fixed seed, and each call advances and mixes it, so the keys come
    // out the same on every run.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&x] {
      std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (auto& c : cell)
      for (auto& k : c) k = next();
    for (auto& k : toMove) k = next();
  }
};
const Keys& ZobristKeys() {
  // Built once on first use and shared by every Searcher.
  static const Keys keys;
  return keys;
}

// The full hash, built from scratch, is used only at a root; ChildHash updates it move by move
// below that. Empty slots add nothing.
std::uint64_t HashOf(const SearchPosition& p) {
  std::uint64_t h = 0;
  for (int q = 1; q <= 3; ++q) {
    for (CellBits b = p.creatures[q]; b != 0; b &= b - 1) h ^= ZobristKeys().cell[LowestBit(b)][q];
  }
  return h;
}

// A move of one player; best-reply search mixes the moves of both opponents in one list.
struct PlayerMove {
  BitMove move;
  std::uint8_t player = 0;
};

// Exact: the score is the node's value. Lower: the search failed high and the value is at least
// the score. Upper: it failed low and the value is at most the score.
enum Bound : std::uint8_t { BoundNone, BoundExact, BoundLower, BoundUpper };

// Another position whose key maps to the same slot overwrites the entry, so key is compared before
// use; BoundNone marks an unused slot.
struct TableEntry {
  std::uint64_t key = 0;
  std::int32_t score = 0;
  std::int8_t depth = -1;
  Bound bound = BoundNone;
  PlayerMove best;
};

class Searcher {
 public:
  Searcher(const SearchPosition& root, int me, int players, const SearchLimits& limits,
           const std::atomic<bool>* stop)
      : root_(root), me_(me), players_(players), limits_(limits), stop_(stop) {}

  SearchResult Run();
  int ValueOf(BitMove m);

 private:
  int Node(const SearchPosition& p, std::uint64_t hash, int toMove, int depth, int alpha, int beta,
           int ply);
  int Evaluate(const SearchPosition& p) const;
  int TerminalScore(const SearchPosition& p, int ply) const;
  bool IsOver(const SearchPosition& p) const;  // one colour left or no empty slot
  // Empty slots that no creature can reach: the level is decided as if full.
  bool NobodyCanMove(const SearchPosition& p) const;
  int NextPlayer(const SearchPosition& p, int after) const;
  bool OpponentsLayer(int toMove) const {
    // Under Paranoid this is always false, and players move one at a time.
    return players_ == 3 && limits_.multiPlayer == MultiPlayerSearch::BestReply && toMove != me_;
  }
  int Moves(const SearchPosition& p, int toMove, PlayerMove* out) const;
  void Order(const SearchPosition& p, PlayerMove* moves, int n, const PlayerMove& first) const;
  std::uint64_t ChildHash(const SearchPosition& p, std::uint64_t hash, const PlayerMove& m) const;
  std::uint64_t KeyOf(std::uint64_t hash, int toMove) const {
    // That layer shares key 0 because either opponent may be the one moving there.
    return hash ^ ZobristKeys().toMove[OpponentsLayer(toMove) ? 0 : toMove];
  }
  // The mask works because the table is always a power of two in size (1 << 17).
  TableEntry& Slot(std::uint64_t key) { return table_[key & (table_.size() - 1)]; }

  SearchPosition root_;
  int me_;
  int players_;
  SearchLimits limits_;
  const std::atomic<bool>* stop_;
  std::vector<TableEntry> table_;
  std::int64_t nodes_ = 0;
  bool aborted_ = false;
  // Each ply has its own list, so a node's moves survive while its children fill the lists below.
  std::array<std::array<PlayerMove, MaxMoves>, MaxPly + 1> moveStack_{};
};

// Tries the players after `after` in turn order, wrapping around. With three players and after =
// 3, i = 1 gives q = 1. The last one tried is `after` itself, and it is returned when nobody has
// creatures.
int Searcher::NextPlayer(const SearchPosition& p, int after) const {
  for (int i = 1; i <= players_; ++i) {
    const int q = (after + i - 1) % players_ + 1;
    if (p.creatures[q] != 0) return q;
  }
  return after;
}

bool Searcher::IsOver(const SearchPosition& p) const {
  int alive = 0;
  for (int q = 1; q <= players_; ++q) alive += p.creatures[q] != 0;
  return alive <= 1 || p.empty == 0;
}

bool Searcher::NobodyCanMove(const SearchPosition& p) const {
  for (int q = 1; q <= players_; ++q) {
    if (CanMoveIn(p, q)) return false;
  }
  return true;
}

// The margin is taken against the strongest opponent only. Example: 12 creatures against 9 at ply
// 5 scores Win - 5 + 3.
int Searcher::TerminalScore(const SearchPosition& p, int ply) const {
  const int mine = CountBits(p.creatures[me_]);
  int best = 0;
  for (int q = 1; q <= players_; ++q) {
    if (q != me_) best = std::max(best, CountBits(p.creatures[q]));
  }
  const int margin = mine - best;
  // Sooner wins and later losses are better; a shared first place is a draw.
  if (margin > 0) return Win - ply + margin;
  if (margin < 0) return -Win + ply + margin;
  return 0;
}

// Worth is in hundredths of a creature. With the default weights, 10 creatures, 5 clone slots and
// 3 exposures give 1000 + 20 - 18 = 1002. The result is the mover's worth minus the opponents'
// mean, rounded toward zero; an opponent without creatures counts in that mean with worth 0.
int Searcher::Evaluate(const SearchPosition& p) const {
  const EvalWeights& w = limits_.weights;
  std::array<int, 4> worth{};
  for (int q = 1; q <= players_; ++q) {
    const CellBits mine = p.creatures[q];
    if (mine == 0) continue;
    CellBits enemies = 0;
    for (int e = 1; e <= players_; ++e) {
      if (e != q) enemies |= p.creatures[e];
    }
    // Empty slots some enemy creature can land on, and the creatures of q next to each of them
    // (counted once per such slot: one table offset at a time).
    const CellBits threatened = (AdjacentTo(enemies) | JumpFrom(enemies)) & p.empty;
    int exposed = 0;
    for (int i = 0; i < AdjacentCount; ++i) {
      exposed += CountBits(Shifted(mine, NeighbourTable[i].dc, NeighbourTable[i].dr) & threatened);
    }
    worth[q] = w.creature * CountBits(mine) + w.mobility * CountBits(AdjacentTo(mine) & p.empty) -
               w.exposure * exposed;
  }
  int others = 0;
  int opponents = 0;
  for (int q = 1; q <= players_; ++q) {
    if (q == me_) continue;
    others += worth[q];
    ++opponents;
  }
  return worth[me_] - others / std::max(opponents, 1);
}

int Searcher::Moves(const SearchPosition& p, int toMove, PlayerMove* out) const {
  std::array<BitMove, MaxMoves> buffer;
  int n = 0;
  for (int q = 1; q <= players_; ++q) {
    const bool moves = OpponentsLayer(toMove) ? (q != me_ && p.creatures[q] != 0) : q == toMove;
    if (!moves) continue;
    // The capacity shrinks by what is already written, so out never receives more than MaxMoves.
    const int k = GenerateMoves(p, q, buffer.data(), MaxMoves - n);
    for (int i = 0; i < k; ++i) out[n++] = {buffer[i], static_cast<std::uint8_t>(q)};
  }
  return n;
}

// The remembered best move first, then by what the move changes in creatures: a clone adds one
// and turns each captured creature (2c + 1), a jump only turns them (2c). Generation order breaks
// ties (a stable bucket sort), so the order is the same on every run.
void Searcher::Order(const SearchPosition& p, PlayerMove* moves, int n,
                     const PlayerMove& first) const {
  // The gain 2c + 1 is at most MaxGain, so bucket = MaxGain - gain puts bigger gains first. A
  // clone taking two scores 5 and a jump taking two scores 4, which puts the jump one bucket
  // later.
  constexpr int MaxGain = 2 * AdjacentCount + 1;
  std::array<std::uint8_t, MaxMoves> bucket;  // 0 for the highest gain
  std::array<int, MaxGain + 2> place{};
  int firstIndex = -1;
  for (int i = 0; i < n; ++i) {
    const PlayerMove& m = moves[i];
    // A default `first` has player 0 and never matches, so the root's first ordering has no
    // remembered move.
    if (firstIndex < 0 && m.player == first.player && m.move == first.move) {
      firstIndex = i;
      continue;
    }
    const int captures = CountBits(CapturesAt(p, m.player, m.move.target));
    bucket[i] = static_cast<std::uint8_t>(MaxGain - (2 * captures + (m.move.IsJump() ? 0 : 1)));
    ++place[bucket[i] + 1];
  }
  // Counts were stored one bucket up. After the prefix sums, place[b] is where bucket b starts,
  // behind index 0 when the remembered move takes it.
  place[0] = firstIndex >= 0 ? 1 : 0;
  for (int b = 1; b <= MaxGain + 1; ++b) place[b] += place[b - 1];
  std::array<PlayerMove, MaxMoves> sorted;
  if (firstIndex >= 0) sorted[0] = moves[firstIndex];
  for (int i = 0; i < n; ++i) {
    if (i != firstIndex) sorted[place[bucket[i]]++] = moves[i];
  }
  std::copy(sorted.begin(), sorted.begin() + n, moves);
}

// Flips keys exactly as ApplyMove changes the board. The landing cell joins the mover, each
// adjacent enemy leaves its colour and joins the mover, and a jump's source leaves the mover. The
// result therefore equals HashOf of the child.
std::uint64_t Searcher::ChildHash(const SearchPosition& p, std::uint64_t hash,
                                  const PlayerMove& m) const {
  const auto& key = ZobristKeys().cell;
  hash ^= key[m.move.target][m.player];
  for (int q = 1; q <= 3; ++q) {
    if (q == m.player) continue;
    for (CellBits b = Reach().adjacent[m.move.target] & p.creatures[q]; b != 0; b &= b - 1) {
      const int c = LowestBit(b);
      hash ^= key[c][q] ^ key[c][m.player];
    }
  }
  if (m.move.IsJump()) hash ^= key[m.move.source][m.player];
  return hash;
}

int Searcher::Node(const SearchPosition& p, std::uint64_t hash, int toMove, int depth, int alpha,
                   int beta, int ply) {
  // Every node counts toward limits_.nodes; the stop flag is read only when the count is a
  // multiple of 1024.
  if (++nodes_ > limits_.nodes || (stop_ != nullptr && (nodes_ & 1023) == 0 && stop_->load())) {
    aborted_ = true;
    return 0;
  }
  // A decided level is scored before depth is checked, so a win or loss at the horizon is still
  // seen.
  if (IsOver(p)) return TerminalScore(p, ply);
  if (depth <= 0 || ply >= MaxPly) return Evaluate(p);

  const bool maximising = toMove == me_;
  const std::uint64_t key = KeyOf(hash, toMove);
  TableEntry& slot = Slot(key);
  PlayerMove remembered;
  // A matching entry supplies its best move for ordering even when it is too shallow. Its score is
  // used only when it was searched at least as deep and its bound settles the current window.
  if (slot.key == key && slot.bound != BoundNone) {
    remembered = slot.best;
    if (slot.depth >= depth) {
      if (slot.bound == BoundExact) return slot.score;
      if (slot.bound == BoundLower && slot.score >= beta) return slot.score;
      if (slot.bound == BoundUpper && slot.score <= alpha) return slot.score;
    }
  }

  PlayerMove* moves = moveStack_[ply].data();
  const int n = Moves(p, toMove, moves);
  const int after = OpponentsLayer(toMove) ? me_ : NextPlayer(p, toMove);
  if (n == 0) {
    // The pass costs a ply and a depth, so passes count in TerminalScore's plies.
    if (NobodyCanMove(p)) return TerminalScore(p, ply);
    // A player who cannot move passes.
    return Node(p, hash, after, depth - 1, alpha, beta, ply + 1);
  }
  Order(p, moves, n, remembered);

  const int alphaIn = alpha;
  const int betaIn = beta;
  int best = maximising ? -Infinity : Infinity;
  PlayerMove bestMove = moves[0];
  for (int i = 0; i < n; ++i) {
    const PlayerMove m = moves[i];
    const SearchPosition child = ApplyMove(p, m.player, m.move);
    // The next player is found on the child board, so a player whose last creatures m captured is
    // skipped at once.
    const int next = OpponentsLayer(toMove) ? me_ : NextPlayer(child, m.player);
    const int score = Node(child, ChildHash(p, hash, m), next, depth - 1, alpha, beta, ply + 1);
    if (aborted_) return 0;
    if (maximising ? score > best : score < best) {
      best = score;
      bestMove = m;
    }
    if (maximising)
      alpha = std::max(alpha, best);
    else
      beta = std::min(beta, best);
    if (alpha >= beta) break;
  }

  slot.key = key;
  slot.score = best;
  slot.depth = static_cast<std::int8_t>(depth);
  slot.best = bestMove;
  // The bound is judged against the window the node was entered with, because alpha or beta moved
  // during the loop.
  if (best <= alphaIn)
    slot.bound = BoundUpper;
  else if (best >= betaIn)
    slot.bound = BoundLower;
  else
    slot.bound = BoundExact;
  return best;
}

SearchResult Searcher::Run() {
  SearchResult result;
  std::array<PlayerMove, MaxMoves> rootMoves;
  // Ordering alone picks a move before any search, so a result exists even if depth 1 is aborted.
  // A single legal move is returned unsearched, with depth and score 0.
  const int n = Moves(root_, me_, rootMoves.data());
  if (n == 0) return result;
  Order(root_, rootMoves.data(), n, {});
  result.move = ToComputerMove(root_, me_, rootMoves[0].move);
  if (n == 1) return result;
  table_.assign(std::size_t{1} << 17, TableEntry{});

  const std::uint64_t hash = HashOf(root_);
  for (int depth = 1; depth <= limits_.maxDepth; ++depth) {
    int alpha = -Infinity;
    int bestIndex = -1;
    for (int i = 0; i < n; ++i) {
      const PlayerMove m = rootMoves[i];
      const SearchPosition child = ApplyMove(root_, me_, m.move);
      // Beta stays at Infinity here and only alpha narrows. The strict > keeps the earlier move on
      // a tie, which is the previous depth's choice.
      const int score = Node(child, ChildHash(root_, hash, m), NextPlayer(child, me_), depth - 1,
                             alpha, Infinity, 1);
      if (aborted_) break;
      if (score > alpha) {
        alpha = score;
        bestIndex = i;
      }
    }
    // An unfinished iteration still counts when it has proved a move at least as good as the
    // previous iteration's choice (searched first).
    if (bestIndex >= 0) {
      // Moves the best move to the front and keeps the rest in order, so the next depth searches
      // it first.
      std::rotate(rootMoves.begin(), rootMoves.begin() + bestIndex,
                  rootMoves.begin() + bestIndex + 1);
      result.move = ToComputerMove(root_, me_, rootMoves[0].move);
      result.score = alpha;
      result.depth = depth;
    }
    // A won or lost level needs no deeper look.
    if (aborted_ || alpha >= Win - MaxPly || alpha <= -Win + MaxPly) break;
  }
  result.nodes = nodes_;
  return result;
}

// A full window at every depth, keeping the score of the last finished depth. Unlike Run, a
// decided score does not end the deepening.
int Searcher::ValueOf(BitMove m) {
  table_.assign(std::size_t{1} << 17, TableEntry{});
  const SearchPosition child = ApplyMove(root_, me_, m);
  const std::uint64_t hash = ChildHash(root_, HashOf(root_), {m, static_cast<std::uint8_t>(me_)});
  const int next = NextPlayer(child, me_);
  int value = 0;
  for (int depth = 1; depth <= limits_.maxDepth; ++depth) {
    const int score = Node(child, hash, next, depth - 1, -Infinity, Infinity, 1);
    if (aborted_) break;
    value = score;
  }
  return value;
}

}  // namespace

SearchResult SearchMove(const Board& board, std::uint8_t colour, std::uint8_t playersInGame,
                        const SearchLimits& limits, const std::atomic<bool>* stop) {
  const int me = PlayerOf(colour);
  // A colour with no player index gets an empty result.
  if (me == 0) return {};
  const int players = std::clamp<int>(playersInGame, 2, 3);
  // The max keeps me_ inside the 1..players_ loops; for example, blue (index 3) in a game counted
  // as two players is searched with three.
  Searcher searcher(PositionOf(board), me, std::max(players, me), limits, stop);
  return searcher.Run();
}

int SearchMoveValue(const Board& board, std::uint8_t colour, std::uint8_t playersInGame,
                    const ComputerMove& move, const SearchLimits& limits) {
  const int me = PlayerOf(colour);
  if (me == 0 || (move.kind != MoveClone && move.kind != MoveJump)) return 0;
  const int players = std::clamp<int>(playersInGame, 2, 3);
  // A clone carries source -1, as GenerateMoves writes it, so ApplyMove and ChildHash treat it the
  // same way.
  const BitMove m{static_cast<std::int8_t>(
                      move.kind == MoveJump ? CellIndex(move.source.col, move.source.row) : -1),
                  static_cast<std::int8_t>(CellIndex(move.target.col, move.target.row))};
  Searcher searcher(PositionOf(board), me, std::max(players, me), limits, nullptr);
  return searcher.ValueOf(m);
}

ComputerMove ChooseMove(const Board& board, std::uint8_t colour, int difficulty,
                        std::uint8_t playersInGame) {
  // Only MASTER searches, and it uses the default limits with no stop flag.
  if (difficulty == DifficultyMaster) return SearchMove(board, colour, playersInGame).move;
  return ChooseComputerMove(board, colour, difficulty);
}
