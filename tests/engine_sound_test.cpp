// Sound state over the engine clock, WAV lengths and the loading of the asset catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineTestFiles.h"
#include "GameCatalogue.h"
#include "ProgramFolder.h"
#include "TempFolder.h"
#include "engine/HeadlessEngine.h"
#include "engine/Wav.h"

namespace {

using engine::HeadlessEngine;
using Event = HeadlessEngine::SoundEvent;

// Each test gets a fresh engine with sound 2 installed at 1000 ms. Log checks that every logged
// event belongs to index 2 and reduces each one to a (started, fromMs) pair, so tests compare
// whole histories at once.
class SoundTest : public ::testing::Test {
 protected:
  static constexpr int Index = 2;
  HeadlessEngine engine;
  // This works only because engine is declared before sound. Members are initialised in
  // declaration order, so the engine exists when Installed runs on it.
  engine::SoundBuffer& sound = Installed(engine);

  // The length is set before Sound is called because Sound throws for an index that was never
  // installed, as AnIndexWithoutASoundIsAnError shows for index 3.
  static engine::SoundBuffer& Installed(HeadlessEngine& e) {
    e.SetSoundLength(Index, 1000);
    return e.Sound(Index);
  }

  std::vector<std::pair<bool, std::uint32_t>> Log() const {
    std::vector<std::pair<bool, std::uint32_t>> log;
    for (const Event& e : engine.SoundLog()) {
      // A wrong index is reported as a non-fatal failure, but its pair is still added, so the
      // comparison in the calling test also shows it.
      EXPECT_EQ(e.index, Index);
      log.emplace_back(e.started, e.fromMs);
    }
    return log;
  }
};

TEST_F(SoundTest, PlaysForItsLengthThenRewinds) {
  EXPECT_FALSE(sound.IsPlaying());
  sound.Play();
  // This stops one millisecond short of the 1000 ms length, so the sound must still be playing.
  engine.Advance(999, 100);
  EXPECT_TRUE(sound.IsPlaying());
  // Reaching exactly the length ends the sound. The natural end adds nothing to the log, since
  // only the two starts appear below.
  engine.Advance(1);
  EXPECT_FALSE(sound.IsPlaying());
  sound.Play();  // after its natural end a sound starts again from the beginning
  engine.Advance(999, 100);
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_EQ(Log(), (std::vector<std::pair<bool, std::uint32_t>>{{true, 0}, {true, 0}}));
}

TEST_F(SoundTest, StopKeepsThePositionAndPlayResumesFromIt) {
  sound.Play();
  engine.Advance(300, 100);
  sound.Stop();
  EXPECT_FALSE(sound.IsPlaying());
  engine.Advance(5000, 100);
  EXPECT_FALSE(sound.IsPlaying());
  sound.Play();
  // 699 + 1 = 700 ms, which is the 1000 ms length minus the 300 ms already played before Stop.
  engine.Advance(699, 100);
  EXPECT_TRUE(sound.IsPlaying());
  engine.Advance(1);
  EXPECT_FALSE(sound.IsPlaying());
  // The stop is logged as {false, 0}, and the resume is logged as a start from the kept position
  // of 300.
  EXPECT_EQ(Log(),
            (std::vector<std::pair<bool, std::uint32_t>>{{true, 0}, {false, 0}, {true, 300}}));
}

// A second Play at 400 ms neither logs nor restarts anything, so the sound still ends at 400 + 600
// = 1000 ms.
TEST_F(SoundTest, PlayWhilePlayingCarriesOn) {
  sound.Play();
  engine.Advance(400, 100);
  sound.Play();
  engine.Advance(600, 100);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(engine.SoundLog().size(), 1u);
}

TEST_F(SoundTest, ReplayRewindsAPlayingOrStoppedSound) {
  sound.Play();
  engine.Advance(400, 100);
  // Replay at 400 ms rewinds to 0, so a full 1000 ms is needed again: at 999 ms after it, the
  // sound is still playing.
  sound.Replay();
  engine.Advance(999, 100);
  EXPECT_TRUE(sound.IsPlaying());
  engine.Advance(1);
  EXPECT_FALSE(sound.IsPlaying());

  // The log is cleared so that Log covers only the stop-then-Replay case that follows.
  engine.ClearSoundLog();
  sound.Play();
  engine.Advance(200, 100);
  sound.Stop();
  // Replay on a stopped sound starts it at once from 0, not from the 200 ms where it stopped.
  sound.Replay();
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_EQ(Log(), (std::vector<std::pair<bool, std::uint32_t>>{{true, 0}, {false, 0}, {true, 0}}));
}

// Stopped at 1500 ms, past its 1000 ms length, the sound restarts from 0 rather than from its
// length or beyond. The log is cleared after Stop so that only the new start is compared.
TEST_F(SoundTest, StopAfterTheNaturalEndRewinds) {
  sound.Play();
  engine.Advance(1500, 100);
  sound.Stop();
  engine.ClearSoundLog();
  sound.Play();
  EXPECT_EQ(Log(), (std::vector<std::pair<bool, std::uint32_t>>{{true, 0}}));
}

TEST_F(SoundTest, NothingPlaysAfterShutDown) {
  sound.Play();
  engine.Advance(100);
  engine.ShutDownSound();
  EXPECT_FALSE(sound.IsPlaying());
  engine.ClearSoundLog();
  sound.Play();
  sound.Replay();
  EXPECT_FALSE(sound.IsPlaying());
  // SetSoundLength still works after shutdown. A sound installed afterwards is just as silent as
  // one that existed before.
  engine.SetSoundLength(3, 500);
  for (int i : {Index, 3}) {
    engine.Sound(i).Play();
    EXPECT_FALSE(engine.Sound(i).IsPlaying());
  }
  EXPECT_TRUE(engine.SoundLog().empty());
}

// Sound 3 is started 100 ms into sound 2. After 500 more ms, sound 3 has used its whole 500 ms,
// while sound 2 is at 600 of 1000 and still playing.
TEST_F(SoundTest, SoundsAreIndependent) {
  engine.SetSoundLength(3, 500);
  sound.Play();
  engine.Advance(100);
  engine.Sound(3).Replay();
  engine.Advance(500, 100);
  EXPECT_FALSE(engine.Sound(3).IsPlaying());
  EXPECT_TRUE(sound.IsPlaying());
}

// The millisecond clock wraps after 49.7 days; a sound that straddles the wrap ends on time and
// keeps its position when stopped. Starts just below the wrap, and at it.
class SoundAcrossTheWrap : public testing::TestWithParam<std::uint32_t> {};

TEST_P(SoundAcrossTheWrap, EndsOnTimeAndResumesWhereItStopped) {
  // The engine's clock starts at the parameter. From 0xFFFFFFFFu - 500, the stop comes at
  // 0xFFFFFFFFu - 100, and the end, 600 ms later, falls at 499 after the wrap.
  HeadlessEngine e(GetParam());
  e.SetSoundLength(3, 1000);
  engine::SoundBuffer& s = e.Sound(3);
  s.Play();
  e.Advance(400, 100);
  s.Stop();
  s.Play();  // from 400 ms
  e.Advance(599, 100);
  EXPECT_TRUE(s.IsPlaying());
  e.Advance(1);
  EXPECT_FALSE(s.IsPlaying());
  ASSERT_EQ(e.SoundLog().size(), 3u);
  // The three entries are the first start, the stop, and the resume, which must carry the 400 ms
  // reached before Stop.
  EXPECT_EQ(e.SoundLog()[2].fromMs, 400u);
}

// The four starts make the wrap fall while the sound plays, exactly at its 1000 ms end, on the
// first millisecond, and not at all.
INSTANTIATE_TEST_SUITE_P(Starts, SoundAcrossTheWrap,
                         testing::Values(0xFFFFFFFFu - 500, 0xFFFFFFFFu - 999, 0xFFFFFFFFu, 0u));

// A device that still plays a sound the clock says has ended: the process was stopped (Ctrl+Z)
// and continued, and the device resumed where it was. The sound is playing until the device
// ends it, and Stop stops the device.
class StalledDevice : public HeadlessEngine {
 public:
  // The test sets this to make the device report playing regardless of the clock.
  bool devicePlays = false;

 protected:
  // This overrides the engine's device query. Here it alone decides what the device reports, which
  // is how IsPlaying can stay true past the sound's length.
  bool SoundOutputPlaying(int) const override { return devicePlays; }
};

TEST(SoundAfterAStall, FollowsTheDeviceAndStopReachesIt) {
  StalledDevice e;
  e.SetSoundLength(4, 1000);
  engine::SoundBuffer& s = e.Sound(4);
  s.Play();
  e.devicePlays = true;
  // 5000 ms is five times the length, yet IsPlaying is true because the device reports playing.
  e.Advance(5000, 100);  // the stall: the clock went on, the device did not
  EXPECT_TRUE(s.IsPlaying());
  s.Stop();
  ASSERT_EQ(e.SoundLog().size(), 2u);
  EXPECT_FALSE(e.SoundLog()[1].started) << "the device is told to stop";
  e.devicePlays = false;
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  // The position is past the 1000 ms length after the stall, so Play restarts from 0, as in
  // StopAfterTheNaturalEndRewinds.
  EXPECT_EQ(e.SoundLog().back().fromMs, 0u) << "a sound stopped past its length starts again";
}

// Three cases fail: indices below 0, indices at or above MaxSounds, and an in-range index that has
// no sound. SetSoundLength rejects MaxSounds as well.
TEST_F(SoundTest, AnIndexWithoutASoundIsAnError) {
  EXPECT_THROW(engine.Sound(-1), engine::EngineError);
  EXPECT_THROW(engine.Sound(3), engine::EngineError) << "never loaded nor installed";
  EXPECT_THROW(engine.Sound(engine::MaxSounds), engine::EngineError);
  EXPECT_THROW(engine.SetSoundLength(engine::MaxSounds, 100), engine::EngineError);
}

TEST(WavTest, LengthFollowsTheDataSizeAndFormatRoundedUp) {
  enginetest::TempFolder folder("wav");
  struct Case {
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint32_t bytes;
    std::uint32_t ms;
  };
  // Each length is the data bytes over the bytes per second, rounded up. For 6220 bytes at 22050
  // Hz and 16 bits, that is 6220 / 44100 s = 141.04 ms, which is expected as 142. For 22050 bytes
  // at 8 bits, the exact 1000 stays 1000, and zero bytes give 0.
  for (const Case& c :
       {Case{22050, 16, 6220, 142}, Case{22222, 8, 99752, 4489}, Case{22050, 8, 790379, 35845},
        Case{22050, 8, 22050, 1000}, Case{22000, 8, 0, 0}}) {
    enginetest::WriteWav(folder / "s.wav", c.rate, c.bits, c.bytes);
    const engine::WavInfo info = engine::ReadWavInfo(folder / "s.wav");
    EXPECT_EQ(info.LengthMs(), c.ms) << c.bytes;
    EXPECT_EQ(info.dataBytes, c.bytes);
    EXPECT_EQ(info.sampleRate, c.rate);
  }
}

// The three files are a truncated one, a text file with a RIFF header and junk after it, and a
// file that does not exist. FAIL is fatal, so a file that loads without throwing ends the test
// there.
TEST(WavTest, DamagedFilesAreErrorsNamingTheFile) {
  enginetest::TempFolder folder("wav-bad");
  enginetest::WriteWav(folder / "short.wav", 22050, 16, 1000);
  std::filesystem::resize_file(folder / "short.wav", 500);
  std::ofstream(folder / "text.wav") << "RIFF....WAVEjunk";
  for (const std::string& path : {folder / "short.wav", folder / "text.wav", folder / "none.wav"}) {
    try {
      engine::ReadWavInfo(path);
      FAIL() << path;
    } catch (const engine::EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
}

// -2000 centibels is -20 dB, a factor of 0.1 in amplitude, and half that is the square root.
// -10000 must give exactly 0, and positive values are held at 1.0.
TEST(GainTest, ConvertsHundredthsOfADecibel) {
  EXPECT_DOUBLE_EQ(engine::GainFromCentibels(0), 1.0);
  EXPECT_NEAR(engine::GainFromCentibels(-2000), 0.1, 1e-12);
  EXPECT_NEAR(engine::GainFromCentibels(-1000), std::sqrt(0.1), 1e-12);
  EXPECT_DOUBLE_EQ(engine::GainFromCentibels(-10000), 0.0);
  EXPECT_DOUBLE_EQ(engine::GainFromCentibels(300), 1.0);
}

class CatalogueTest : public ::testing::Test {
 protected:
  // The body runs after folder is initialised, so the temporary folder exists before the catalogue
  // is written into it.
  CatalogueTest() { enginetest::WriteCatalogue(folder.Path(), enginetest::DistinctPalette()); }
  enginetest::TempFolder folder{"catalogue"};
  HeadlessEngine engine;

  // This returns the error text, or an empty string if the load succeeds, so a failure test checks
  // with find for the file it expects to be named.
  std::string LoadError(const engine::CatalogueDescription& description = GameCatalogue()) {
    try {
      engine.LoadCatalogue(folder.Path().string(), description);
    } catch (const engine::EngineError& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(CatalogueTest, LoadsTheGameCataloguesImagesNamesPaletteAndSoundLengths) {
  engine.LoadCatalogue(folder.Path().string(), GameCatalogue());
  EXPECT_EQ(engine.GetPalette(), enginetest::DistinctPalette());
  EXPECT_EQ(engine.Image(35).name, "Fonte");
  // The written images carry their file's number as pixel value, as here and with 12-2.bmp and
  // 40-tabbleu1.bmp below.
  EXPECT_EQ(engine.Image(42).At(3, 2), 42);
  EXPECT_THROW(engine.Image(36), engine::EngineError) << "a free index";
  EXPECT_THROW(engine.Image(37), engine::EngineError) << "a free index";
  EXPECT_THROW(engine.Image(43), engine::EngineError);
  EXPECT_EQ(engine.Sound(0).LengthMs(), 100u);
  EXPECT_EQ(engine.Sound(11).LengthMs(), 1200u);
  EXPECT_THROW(engine.Sound(12), engine::EngineError);
  engine.Draw(10, 20, 5, false);
  // (13, 22) lies 3 right and 2 down from (10, 20), so it shows pixel value 5, the number of the
  // image passed to Draw.
  EXPECT_EQ(engine.BackSurface().At(13, 22), 5);
}

TEST_F(CatalogueTest, LoadsWhatTheDescriptionListsWhereverItFitsTheLibrary) {
  // Not the game's catalogue: the engine knows only its libraries' room.
  const engine::CatalogueDescription description{
      {{engine::MaxImages - 1, "12-2.bmp", "last"}, {0, "40-tabbleu1.bmp", "first"}},
      {{engine::MaxSounds - 1, "03-Bloup.wav", {-1000, -500}}},
  };
  engine.LoadCatalogue(folder.Path().string(), description);
  EXPECT_EQ(engine.Image(engine::MaxImages - 1).At(0, 0), 12);
  EXPECT_EQ(engine.Image(engine::MaxImages - 1).name, "last");
  EXPECT_EQ(engine.Image(0).At(0, 0), 40);
  // Index 12 holds a file in the game catalogue, but this description does not list it, so it is
  // not loaded.
  EXPECT_THROW(engine.Image(12), engine::EngineError);
  EXPECT_EQ(engine.Sound(engine::MaxSounds - 1).LengthMs(), 400u);
  EXPECT_THROW(engine.Sound(3), engine::EngineError);
}

TEST_F(CatalogueTest, AnIndexBeyondTheLibraryIsNamed) {
  // MaxImages is one past the last index and -1 is below the first. Each error must name the file
  // that was listed at the bad index.
  EXPECT_NE(LoadError({{{engine::MaxImages, "12-2.bmp", "x"}}, {}}).find("12-2.bmp"),
            std::string::npos);
  EXPECT_NE(LoadError({{}, {{-1, "03-Bloup.wav", {}}}}).find("03-Bloup.wav"), std::string::npos);
}

TEST_F(CatalogueTest, AMissingImageIsNamed) {
  std::filesystem::remove(folder.Path() / "images" / "17-7.bmp");
  EXPECT_NE(LoadError().find((folder.Path() / "images" / "17-7.bmp").string()), std::string::npos)
      << LoadError();
}

TEST_F(CatalogueTest, AMissingSoundIsNamed) {
  std::filesystem::remove(folder.Path() / "sounds" / "04-clac.wav");
  EXPECT_NE(LoadError().find((folder.Path() / "sounds" / "04-clac.wav").string()),
            std::string::npos)
      << LoadError();
}

TEST_F(CatalogueTest, AMalformedFileIsNamed) {
  const auto bad = folder.Path() / "images" / "09-Pointer.bmp";
  std::filesystem::resize_file(bad, 100);
  EXPECT_NE(LoadError().find(bad.string()), std::string::npos) << LoadError();
}

TEST_F(CatalogueTest, AMissingFolderIsAnError) {
  std::filesystem::remove_all(folder.Path());
  // With the whole folder gone, the error must still name an image file that the load looked for.
  EXPECT_NE(LoadError().find("00-menu1.bmp"), std::string::npos) << LoadError();
}

TEST(AssetsFolderTest, BesideTheProgramThenTheInstalledDataFolderNeverTheSourceTree) {
  // Installed: <prefix>/games/reefwar and <prefix>/share/games/kraklin/assets/.
  const std::vector<std::string> installed = {"/usr/games/assets",
                                              "/usr/share/games/kraklin/assets"};
  // The relative data path is joined to the program folder and collapsed, so /usr/games/../share
  // becomes /usr/share. Without a data path, the only candidate is the program folder's assets.
  EXPECT_EQ(engine::Engine::AssetsFolders("/usr/games/", "../share/games/kraklin"), installed);
  EXPECT_EQ(engine::Engine::AssetsFolders("/opt/kraklin/"),
            std::vector<std::string>{"/opt/kraklin/assets"});

  TempFolder prefix;  // a build folder's bin/ with assets, and an install without them
  std::filesystem::create_directories(prefix / "bin/assets");
  std::filesystem::create_directories(prefix / "share/games/kraklin/assets");
  // The bin/assets folder exists beside the program, so it wins over the installed data folder
  // that also exists.
  EXPECT_EQ(engine::Engine::FindAssetsFolder(prefix / "bin/", "../share/games/kraklin"),
            prefix / "bin/assets");
  // There is no games/assets folder, so the search falls back to the data path. The empty string
  // below means no candidate exists.
  EXPECT_EQ(engine::Engine::FindAssetsFolder(prefix / "games/", "../share/games/kraklin"),
            prefix / "share/games/kraklin/assets");
  // The test programs have no assets of their own; the source tree is not borrowed.
  EXPECT_EQ(engine::Engine::FindAssetsFolder(ProgramFolder(), "../share/games/kraklin"), "");
}

}  // namespace
