// Golden replays: every recording in tests/replays, played on the real game from start-up, must
// end exactly as its .expected file says. Also the recording format and the comparison tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ReplayFormat.h"
#include "ReplayPlayer.h"
#include "TempFolder.h"
#include "UnitJoy.h"

namespace {

using namespace replay;
namespace fs = std::filesystem;

// --- the format ---

TEST(ReplayFormat, ReadsEveryEvent) {
  // Each case pairs one recording line with the single Event it must parse to. Event fields left
  // out of a brace list are filled in by the type, so "key Return" only pins the action and code
  // 13.
  struct Case {
    const char* line;
    Event event;
  };
  // The cases fix the parser's rules. Settings text loses its trailing space. A key is a name, a
  // single character taken as its code ("7" is 55), or a number ("70" is 70). "frame" is frames 1,
  // and run defaults to a 16 ms interval. Text after # is dropped, and so is surrounding blank
  // space, including tabs.
  const Case cases[] = {
      {"# a comment", {Action::Comment, 0, 0, Button::Left, "a comment"}},
      {"settings Level = 3 ", {Action::Settings, 0, 0, Button::Left, "Level = 3"}},
      {"seed 4294967295", {Action::Seed, 4294967295LL}},
      {"key Return", {Action::Key, 13}},
      {"key A", {Action::Key, 65}},
      {"key 7", {Action::Key, 55}},
      {"key F11", {Action::Key, 122}},
      {"key 70", {Action::Key, 70}},
      {"keydown Up", {Action::KeyDown, 38}},
      {"keyup Escape", {Action::KeyUp, 27}},
      {"move -5 480", {Action::Move, -5, 480}},
      {"rmove 30 40", {Action::RightMove, 30, 40}},
      {"click 300 200", {Action::Click, 300, 200, Button::Left}},
      {"click 1 2 right", {Action::Click, 1, 2, Button::Right}},
      {"click 1 2 middle", {Action::Click, 1, 2, Button::Middle}},
      {"frames 3", {Action::Frames, 3}},
      {"frame", {Action::Frames, 1}},
      {"frame # the one that acts on the key", {Action::Frames, 1}},
      {"advance 500", {Action::Advance, 500}},
      {"run 1000", {Action::Run, 1000, 16}},
      {"run 1000 33   # thirty frames a second", {Action::Run, 1000, 33}},
      {"  key Space\t", {Action::Key, 32}},
  };
  // A whole-line "#" gives a Comment event, but a trailing "# ..." gives none, so exactly one
  // event is expected per line.
  for (const Case& c : cases) {
    const Parsed p = Parse(c.line);
    ASSERT_TRUE(p.ok()) << c.line << ": " << p.error;
    ASSERT_EQ(p.events.size(), 1u) << c.line;
    EXPECT_EQ(p.events[0], c.event) << c.line;
  }
}

TEST(ReplayFormat, RefusesWhatIsNoRecordingAndNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"jump 3", "line 1: unknown event \"jump\""},
      {"\n\nkey Enter", "line 3: unknown key \"Enter\""},
      {"key 256", "line 1: unknown key \"256\""},
      {"key", "line 1: bad arguments for key"},
      {"move 3", "line 1: bad arguments for move"},
      {"move 3 x", "line 1: bad position"},
      {"click 3 4 up", "line 1: unknown button \"up\""},
      {"frames 0", "line 1: frames must be 1..1000000"},
      {"run 100 0", "line 1: frame interval must be 1..1000"},
      {"advance -1", "line 1: bad milliseconds"},
      {"seed 4294967296", "line 1: seed must be 0..4294967295"},
      {"frame 2", "line 1: bad arguments for frame"},
      {"settings [KRAKLIN]\nkey Up\nsettings Level=1", "line 3: settings lines come before input"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text).error, c.error) << c.text;
}

TEST(ReplayFormat, WritesWhatItReads) {
  // Format must give back this exact text, so it is also the canonical spelling. Run at 16 ms
  // omits its interval and a left click omits its button. One frame is "frame". Code 5 is "05", so
  // it is not read as the digit key "5".
  const std::string text =
      "# a free game\n"
      "settings [KRAKLIN]\n"
      "settings Level = 3\n"
      "seed 7\n"
      "key Return\n"
      "keydown Down\n"
      "keyup Down\n"
      "key Q\n"
      "key 9\n"
      "key 05\n"
      "key F2\n"
      "key 200\n"
      "move 10 -20\n"
      "rmove 11 21\n"
      "click 300 200\n"
      "click 300 200 right\n"
      "frames 2\n"
      "frame\n"
      "advance 10\n"
      "run 160\n"
      "run 100 33\n";
  const Parsed p = Parse(text);
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(Format(p.events), text);
}

TEST(ReplayFormat, KeyNamesAndCodesMatch) {
  // Every code 0..255 must come back from its own name, so no two codes share a name and every
  // name parses.
  for (int code = 0; code < 256; ++code) EXPECT_EQ(KeyCode(KeyName(code)), code) << code;
  EXPECT_EQ(KeyName(8), "Back");
  EXPECT_EQ(KeyName(46), "Delete");
  EXPECT_EQ(KeyName(123), "F12");
  EXPECT_EQ(KeyName(5), "05") << "a single digit would be the digit key";
}

TEST(ReplayFormat, JoinsRunsOfOneFrameRate) {
  std::vector<Event> events;
  // Runs at the same interval add up: 16 + 32 gives run 48, written without its default interval.
  // Frames add the same way: 1 + 2 gives frames 3. A run at another interval, or any other event,
  // starts a new entry.
  AppendJoined(events, {Action::Run, 16, 16});
  AppendJoined(events, {Action::Run, 32, 16});
  AppendJoined(events, {Action::Run, 30, 30});  // another rate
  AppendJoined(events, {Action::Frames, 1});
  AppendJoined(events, {Action::Frames, 2});
  AppendJoined(events, {Action::Key, 13});
  AppendJoined(events, {Action::Run, 16, 16});
  EXPECT_EQ(Format(events), "run 48\nrun 30 30\nframes 3\nkey Return\nrun 16\n");
  EXPECT_EQ(Format({{Action::Frames, 1}}), "frame\n");

  // A run that ends between two frames is not continued: the next frame would come early.
  events = {{Action::Run, 20, 16}};
  // Run 20 at 16 ms draws at 0 and 16 and ends at 20, then run 16 draws at 20. Joined as run 36,
  // the draws would be at 0, 16 and 32, which is a different timing.
  AppendJoined(events, {Action::Run, 16, 16});
  EXPECT_EQ(events.size(), 2u);
}

TEST(ReplayFormat, LineDiffShowsWhatChanged) {
  // Unchanged lines get two spaces, lines only in the first text "- ", and lines only in the
  // second "+ ". A changed line shows its removal before its addition. A difference only in the
  // final newline gets a closing note instead of a marked line.
  EXPECT_EQ(LineDiff("a\nb\n", "a\nb\n"), "");
  EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nB\nc\n"), "  a\n- b\n+ B\n  c\n");
  EXPECT_EQ(LineDiff("a\nc\n", "a\nb\nc\n"), "  a\n+ b\n  c\n");
  EXPECT_EQ(LineDiff("a\nb\nc\n", "a\nc\n"), "  a\n- b\n  c\n");
  EXPECT_EQ(LineDiff("", "x\n"), "+ x\n");
  EXPECT_EQ(LineDiff("a\n", "a"), "  a\n(the texts differ only in their final line break)\n");
}

TEST(ReplayFormat, Fnv1aMatchesThePublishedVectors) {
  // The optional third argument carries an earlier hash forward, so hashing "foo" and then "bar"
  // equals hashing "foobar" at once.
  EXPECT_EQ(Fnv1a("", 0), 0xcbf29ce484222325ull);
  EXPECT_EQ(Fnv1a("a", 1), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Fnv1a("foobar", 6), 0x85944171f73967e8ull);
  EXPECT_EQ(Fnv1a("bar", 3, Fnv1a("foo", 3)), 0x85944171f73967e8ull) << "continued";
}

// --- the player ---

TEST(ReplayPlayer, ScreenChecksumCoversEveryPixelAndColour) {
  engine::Surface screen(engine::ScreenWidth, engine::ScreenHeight);
  engine::Palette palette{};
  const std::uint64_t blank = ScreenChecksum(screen, palette);
  // The last pixel and the last palette entry's blue channel sit at the far ends of both inputs. A
  // change to either must move the checksum.
  screen.At(639, 479) = 1;
  const std::uint64_t corner = ScreenChecksum(screen, palette);
  EXPECT_NE(corner, blank);
  palette[255].b = 1;
  EXPECT_NE(ScreenChecksum(screen, palette), corner);
}

TEST(ReplayPlayer, ACellsMiddleHitsThatCell) {
  // A miss would return the {} passed as the previous cell, so each cell must be hit exactly, at
  // every spacing.
  for (const int spacing : {0, 7, 13}) {
    ForEachCell([&](int c, int r) {
      const CellPos cell{std::uint8_t(c), std::uint8_t(r)};
      const Point p = CellMiddle(cell, spacing, spacing);
      EXPECT_EQ(HoveredCellAt(p.x, p.y, spacing, spacing, {}), cell) << c << "," << r;
    });
  }
}

TEST(ReplayPlayer, EachEventReachesTheGame) {
  ReplayPlayer player;
  engine::HeadlessEngine& e = player.engine;
  reefwar::TForm1& f = player.form;
  // Every line is played on the same player, so clock, frames and input state build up across the
  // calls below. An ASSERT failure inside the lambda only returns from the lambda.
  const auto apply = [&](const char* line) {
    const Parsed p = Parse(line);
    ASSERT_TRUE(p.ok()) << p.error;
    player.Play(p.events);
  };

  // The checks are relative to this start time, so whatever start-up used does not matter.
  const std::uint32_t start = e.Now();
  apply("frames 3");
  EXPECT_EQ(e.FramesPresented(), 3);
  EXPECT_EQ(e.Now(), start) << "frames leave the clock";
  apply("advance 500");
  EXPECT_EQ(e.FramesPresented(), 3) << "advancing draws nothing";
  EXPECT_EQ(e.Now(), start + 500);
  // Seven frames are drawn at 16 ms steps, 3 + 7 = 10. Then "run 100 50" draws at 0 and 50, which
  // gives 12.
  apply("run 100");  // frames at 0, 16, ..., 96
  EXPECT_EQ(e.FramesPresented(), 10);
  EXPECT_EQ(e.Now(), start + 600);
  apply("run 100 50");
  EXPECT_EQ(e.FramesPresented(), 12);
  EXPECT_EQ(e.Now(), start + 700);

  apply("keydown Escape");
  EXPECT_TRUE(e.IsKeyDown(engine::vk::Escape));
  apply("keyup Escape");
  EXPECT_FALSE(e.IsKeyDown(engine::vk::Escape));
  // Key is a press and a release, so Space is up again afterwards.
  apply("key Space");  // the presentation is running: the key ends the credits
  EXPECT_FALSE(f.TimerPresent.Enabled());
  EXPECT_FALSE(e.IsKeyDown(engine::vk::Space));

  apply("move 123 45");
  EXPECT_EQ(f.pointerX, 123);
  EXPECT_EQ(f.pointerY, 45);
  EXPECT_EQ(f.dragAnchorX, 123) << "no button: the drag anchor follows";
  apply("rmove 130 50");
  EXPECT_EQ(f.dragAnchorX, 123) << "right button held: the anchor stays";
  EXPECT_EQ(f.pointerX, 130);
  EXPECT_FALSE(f.play.ClickPending);
  apply("click 200 210");
  EXPECT_EQ(f.pointerX, 200);
  EXPECT_EQ(f.pointerY, 210);
  EXPECT_TRUE(f.play.ClickPending);

  // Seeding again must repeat the same draw, which is what makes recordings reproducible.
  apply("seed 99");
  const int first = e.Random(1000000);
  apply("seed 99");
  EXPECT_EQ(e.Random(1000000), first);
}

TEST(ReplayPlayer, StartsWithTheRecordedSettingsAndWritesThemAtTheEnd) {
  // The constructor takes settings lines as a recording gives them. The game reads them at
  // start-up, so NAME1 reaches playerName[1] before any event is played.
  ReplayPlayer player({"[KRAKLIN]", "NAME1=ANNA", "OPTION1=1"});
  EXPECT_EQ(player.form.settings.playerName[1], "ANNA");
  const std::string outcome = player.Outcome("t");
  EXPECT_NE(outcome.find("  NAME1=ANNA\n"), std::string::npos) << outcome;
  EXPECT_NE(outcome.find("phase menu 1 options 0 game 0"), std::string::npos) << outcome;
}

TEST(ReplayPlayer, QuittingEndsTheReplayWithTheSettingsTheGameWrote) {
  ReplayPlayer player;
  // The keys leave the credits, move to Quit and choose it. The two runs give the fade-out time to
  // finish and close.
  const Parsed p = Parse(
      "key Space\nframe\nframes 1\nkey Space\nrun 100\n"
      "key Up\nframe\nkey Return\nrun 200\n");
  ASSERT_TRUE(p.ok()) << p.error;
  player.Play(p.events);
  ASSERT_TRUE(player.engine.CloseRequested()) << "Quit fades out and closes";
  ASSERT_TRUE(FileExists(player.folders.SettingsFile())) << "written by the game at close";
  const int frames = player.engine.FramesPresented();
  const std::uint32_t now = player.engine.Now();
  // After the close request, frames, runs and advances change neither the frame count nor the
  // clock.
  player.Play(Parse("run 1000\nframes 5\nadvance 100\n").events);
  EXPECT_EQ(player.engine.FramesPresented(), frames) << "the host loop has ended";
  EXPECT_EQ(player.engine.Now(), now);
  EXPECT_NE(player.Outcome("q").find(" quit 1\n"), std::string::npos);
}

TEST(ReplayPlayer, ABrokenRecordingIsAnError) {
  // Parse errors come back as the outcome text, prefixed "error:" and naming the recording file
  // and line.
  EXPECT_EQ(PlayRecording("x", "key Return\nwait 3\n"),
            "error: x.replay line 2: unknown event \"wait\"\n");
}

// --- the golden replays ---

std::vector<std::string> Recordings() {
  // Stems are sorted because directory_iterator has no fixed order, and the test list and names
  // should be the same on every run.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KRAKLIN_REPLAY_DIR)) {
    if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, EndsAsRecorded) {
  const fs::path folder = KRAKLIN_REPLAY_DIR;
  const std::string name = GetParam();
  const std::string expected = ReadFileText(folder / (name + ".expected"));
  // An empty .expected text stops the test before the recording is played, with the command that
  // regenerates it.
  ASSERT_FALSE(expected.empty()) << (folder / (name + ".expected")).string()
                                 << " is missing: run scripts/rerecord-replays";
  const std::string actual = PlayRecording(name, ReadFileText(folder / (name + ".replay")));
  // A plain boolean check is used so that a failure prints only the line diff, not both full
  // outcomes.
  EXPECT_TRUE(actual == expected)
      << name << ".replay no longer ends as recorded (- expected, + now):\n"
      << LineDiff(expected, actual)
      << "If the game changed on purpose, run scripts/rerecord-replays and review its diff.";
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  // Test names may hold only letters, digits and underscores, so every other character becomes
  // '_'. For example "free-game.v2" becomes "free_game_v2".
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
}

// Recordings() runs once, when the tests are registered, so the list is the folder's contents at
// start-up.
INSTANTIATE_TEST_SUITE_P(Replays, Golden, testing::ValuesIn(Recordings()), TestName);

}  // namespace
