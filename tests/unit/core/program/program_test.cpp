// program_test.cpp -- TProgram's sequences against plain fakes of the window, dialogs and clock.
#include "program.h"
#include "program_fakes.h"
#include "recording_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace pebblon::test {
namespace {

// The window's size at the one-to-one client area with the fake view's menu bar.
constexpr TWindowSize Designed{PlayfieldWidth, PlayfieldHeight + StatusBarHeight + 20};

class TProgramTest : public ::testing::Test {
 protected:
  // A program as the window holds it, before FormCreate.
  void Make() {
    Program = std::make_unique<TProgram>(TProgramParts{
        View, Dialogs, Input, Clock, Screen,
        [this] {
          Log.push_back("open store");
          auto store = std::make_unique<TLoggedStore>(Log, Disk);
          Opened = store.get();
          return store;
        },
        Output ? TMixerFactory([this] {
          Log.push_back("make mixer");
          return std::make_unique<TFakeMixer>(Log, *Output);
        })
               : TMixerFactory()});
  }

  // The same with FormCreate done; the log starts after it.
  void Start() {
    Make();
    Program->FormCreate();
    Log.clear();
  }

  // What the program flushed to its store, as the next start would read it.
  std::string Stored(const std::string& name) const {
    return Opened->Reopened().Read(name).value_or("(none)");
  }

  int64_t Count(const std::string& call) const { return std::count(Log.begin(), Log.end(), call); }

  TCallLog Log;
  TFakeView View{Log};
  TFakeDialogs Dialogs{Log};
  TFakeInput Input;
  TFakeClock Clock{Log};
  TRecordingScreen Screen;
  // The sound output's state; none: no output at all.
  std::optional<TOutputState> Output;
  // What the store holds when the program opens it, and the store it opened.
  TMemoryStore::TValues Disk;
  TMemoryStore* Opened = nullptr;
  std::unique_ptr<TProgram> Program;
};

TEST_F(TProgramTest, FormCreateRunsItsStepsInOrder) {
  Output = TOutputState::Open;
  Disk = {{"SoundVolume", "150"}};
  Make();
  EXPECT_TRUE(Log.empty());  // nothing before FormCreate
  Program->FormCreate();
  // The mixer, then the settings and the volume they hold (held to 0..100),
  // the window's size, and last the five clips.
  EXPECT_EQ(Log, (TCallLog{"make mixer", "open store", "screen area", "volume 65535",
                           "resize 750x503", "open wave", "open wave", "open wave", "open wave",
                           "open wave"}));
  EXPECT_EQ(View.Caption, MainCaption);
  const TWorld& world = Program->Engine().World();
  EXPECT_EQ(world.BaseCaption, MainCaption);
  EXPECT_NE(world.CosTable[0], 0);  // the direction tables
  EXPECT_GT(world.FieldWidth, 0);   // the field, from the screen
}

TEST_F(TProgramTest, TheWindowTakesItsStoredSizeWithinTheScreen) {
  struct TCase {
    const char* Name;
    TMemoryStore::TValues Stored;
    TWindowSize Expected;
  };
  const TCase cases[] = {
      {"nothing stored: one to one", {}, Designed},
      {"stored", {{"FormWidth", "900"}, {"FormHeight", "700"}}, {900, 700}},
      {"larger than the screen", {{"FormWidth", "3000"}, {"FormHeight", "2000"}}, {1280, 1024}},
      {"zero: one to one", {{"FormWidth", "0"}, {"FormHeight", "-5"}}, Designed},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Disk = c.Stored;
    Start();
    EXPECT_EQ(View.Size, c.Expected);
    EXPECT_EQ(Program->Settings().Window.SavedWidth, c.Expected.Width);
    EXPECT_EQ(Program->Settings().Window.SavedHeight, c.Expected.Height);
  }
}

TEST_F(TProgramTest, ShowAsStoredShowsTheWindowAsItWasClosed) {
  Disk = {{"FormMaximized", "1"}};
  Start();
  Program->ShowAsStored();
  EXPECT_EQ(Log, (TCallLog{"show maximized"}));
  Disk.clear();
  Start();
  Program->ShowAsStored();
  EXPECT_EQ(Log, (TCallLog{"show"}));
}

TEST_F(TProgramTest, OnlySizesOfTheNormalStateAreRecorded) {
  Start();
  Program->FormResize({800, 600}, TWindowState::Normal);
  for (const TWindowState state :
       {TWindowState::Maximized, TWindowState::Minimized, TWindowState::FullScreen}) {
    Program->FormResize({1280, 1000}, state);
    EXPECT_EQ(Program->Settings().Window.SavedWidth, 800);
    EXPECT_EQ(Program->Settings().Window.SavedHeight, 600);
  }
  Program->FormResize({640, 480}, TWindowState::Normal);
  EXPECT_EQ(Program->Settings().Window.SavedWidth, 640);
  EXPECT_EQ(Program->Settings().Window.SavedHeight, 480);
}

TEST_F(TProgramTest, DefaultWindowSizeLeavesMaximisedForTheOneToOneSize) {
  View.FrameWidth = 8;  // whatever the window adds around the client area counts
  Start();
  View.IsMaximized = true;
  Program->Defaultwindowsize1Click();
  EXPECT_EQ(Log, (TCallLog{"show normal", "resize 758x503"}));
  EXPECT_EQ(Program->OneToOneSize(), (TWindowSize{758, 503}));
}

TEST_F(TProgramTest, TheCloseRunsItsStepsOnceAndSaves) {
  Start();
  Program->FormResize({800, 600}, TWindowState::Normal);
  View.IsMaximized = true;
  EXPECT_TRUE(Program->FormClose());
  EXPECT_FALSE(Program->FormClose());
  // No game runs: each close ends the program at once.
  EXPECT_EQ(Log, (TCallLog{"stop holding for menus", "maximized?", "flush store", "close dialogs",
                           "end program", "end program"}));
  EXPECT_TRUE(Program->Engine().Closing());
  EXPECT_EQ(Stored("FormWidth"), "800");
  EXPECT_EQ(Stored("FormHeight"), "600");
  EXPECT_EQ(Stored("FormMaximized"), "1");
  EXPECT_EQ(Stored("FireKey"), "17");
}

// The output gets the volume found at the start back before the settings
// are written, silenced first: nothing plays after the close.
TEST_F(TProgramTest, TheCloseGivesTheOutputItsVolumeBackBeforeSaving) {
  Output = TOutputState::Open;
  Start();
  Program->AppOnActivate();
  Log.clear();
  Program->FormClose();
  EXPECT_EQ(Log, (TCallLog{"stop holding for menus", "maximized?", "deactivate", "volume 40000",
                           "flush store", "close dialogs", "end program"}));
  Program->SoundEffect(seCrash);
  Program->AppOnActivate();
  EXPECT_EQ(Log.size(), 7U);
}

// A store that cannot be written loses only the settings: the close goes on.
TEST_F(TProgramTest, TheCloseGoesOnWhenTheStoreCannotBeWritten) {
  Start();
  Opened->FailFlushes("The disk is full.");
  EXPECT_TRUE(Program->FormClose());
  EXPECT_EQ(Log, (TCallLog{"stop holding for menus", "maximized?", "flush store", "close dialogs",
                           "end program"}));
}

TEST_F(TProgramTest, MenuCommandsOpenTheirDialogs) {
  struct TCase {
    void (TProgram::*Command)();
    TCallLog Expected;
  };
  const TCase cases[] = {
      {&TProgram::Highscores1Click, {"high scores"}},
      {&TProgram::Keyboard1Click, {"keyboard settings"}},
      {&TProgram::Joystick1Click, {"joystick settings"}},
      {&TProgram::Contents1Click, {"help contents"}},
      {&TProgram::About1Click, {"about"}},
  };
  Start();
  for (const TCase& c : cases) {
    Log.clear();
    (Program.get()->*c.Command)();
    EXPECT_EQ(Log, c.Expected);
  }
}

// "&Sound..." tells first when there is no output to play on (none at all,
// or one that failed, is lost or does not answer); one still opening counts.
TEST_F(TProgramTest, TheSoundDialogComesAfterANoticeWhenNothingCanPlay) {
  struct TCase {
    const char* Name;
    std::optional<TOutputState> Output;
    bool Notice;
  };
  const TCase cases[] = {
      {"no output", std::nullopt, true},
      {"open", TOutputState::Open, false},
      {"opening", TOutputState::Opening, false},
      {"not answering", TOutputState::NotAnswering, true},
      {"lost", TOutputState::Lost, true},
      {"failed", TOutputState::Failed, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Output = c.Output;
    Start();
    Program->Sound1Click();
    if (c.Notice)
      EXPECT_EQ(Log, (TCallLog{"message No wave output devices available", "sound settings"}));
    else
      EXPECT_EQ(Log, (TCallLog{"sound settings"}));
  }
}

// The engine's sounds reach the mixer only while the program is active.
TEST_F(TProgramTest, TheMixerPlaysOnlyWhileTheProgramIsActive) {
  Output = TOutputState::Open;
  Start();
  Program->AppOnActivate();
  Program->SoundEffect(sePhaser);
  Program->AppOnDeactivate();
  EXPECT_EQ(Log, (TCallLog{"activate", "play 2", "deactivate"}));
}

TEST(TStatusPanelsTest, PlayerStatusAndTheEndOfAGame) {
  using enum TPanelColour;
  struct TCase {
    int32_t Player;
    int32_t SpareLives;
    const char* Ships;
    TPanelColour P1Name, P1Score, P2Score, P2Name;
  };
  const TCase cases[] = {
      {1, 2, "^^", Navy, Purple, Gray, Gray},
      {2, 1, "^", Gray, Gray, Purple, Navy},
      {1, 0, "", Navy, Purple, Gray, Gray},
      {2, -1, "", Gray, Gray, Purple, Navy},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Player * 10 + c.SpareLives);
    TStatusPanels panels;
    panels.ShowPlayerStatus(c.Player, c.SpareLives);
    EXPECT_EQ(panels[TPanelId::ShipPanel], (TPanelLook{c.Ships, Maroon}));
    EXPECT_EQ(panels[TPanelId::P1Panel], (TPanelLook{"Player 1", c.P1Name}));
    EXPECT_EQ(panels[TPanelId::P1Score], (TPanelLook{"0", c.P1Score}));
    EXPECT_EQ(panels[TPanelId::P2Score], (TPanelLook{"0", c.P2Score}));
    EXPECT_EQ(panels[TPanelId::P2Panel], (TPanelLook{"Player 2", c.P2Name}));
    // The end of a game: the colours of the start, the ships as they were.
    panels.ShowPanelsNormal();
    TStatusPanels expected;
    expected.ShowPlayerStatus(1, c.SpareLives);
    expected.ShowPanelsNormal();
    EXPECT_EQ(panels, expected);
    EXPECT_EQ(panels[TPanelId::P2Panel].Colour, Navy);
  }
  TStatusPanels scores;
  scores.SetScoreText(1, "120");
  scores.SetScoreText(2, "4500");
  EXPECT_EQ(scores[TPanelId::P1Score].Text, "120");
  EXPECT_EQ(scores[TPanelId::P2Score].Text, "4500");
}

TEST(TStatusPanelsTest, ColoursAreTheGamesFour) {
  EXPECT_EQ(ColourRgb(TPanelColour::Navy), (TRgb{0, 0, 128}));
  EXPECT_EQ(ColourRgb(TPanelColour::Purple), (TRgb{128, 0, 128}));
  EXPECT_EQ(ColourRgb(TPanelColour::Gray), (TRgb{128, 128, 128}));
  EXPECT_EQ(ColourRgb(TPanelColour::Maroon), (TRgb{128, 0, 0}));
}

TEST_F(TProgramTest, TheViewIsToldOnlyOfPanelsThatChanged) {
  Start();
  Program->ShowPlayerStatus(2, 1);
  EXPECT_EQ(View.PanelCalls, 3);  // P1's two panels gray, the ships
  EXPECT_EQ(View.Shown.count(TPanelId::P2Panel), 0U);
  Program->ShowPlayerStatus(2, 1);
  EXPECT_EQ(View.PanelCalls, 3);
  Program->SetScoreText(2, "75");
  EXPECT_EQ(View.Panel(TPanelId::P2Score), (TPanelLook{"75", TPanelColour::Purple}));
  Program->ShowPanelsNormal();
  EXPECT_EQ(View.Panel(TPanelId::P1Panel).Colour, TPanelColour::Navy);
  EXPECT_EQ(View.Panel(TPanelId::P1Score).Colour, TPanelColour::Purple);
  EXPECT_EQ(Program->Panels(), [] {
    TStatusPanels panels;
    panels.ShowPlayerStatus(2, 1);
    panels.SetScoreText(2, "75");
    panels.ShowPanelsNormal();
    return panels;
  }());
}

// A whole game runs inside the start command; the steps below run inside its
// waits. The turn banner takes the first 2 s.
TEST_F(TProgramTest, DuringAGameTheMenuAndPanelsFollowIt) {
  Start();
  TGameMenuState during, paused, resumed;
  TPanelLook p1, p2, ships;
  Clock.At(2300, [&] {
    during = View.Menu;
    p1 = View.Panel(TPanelId::P1Panel);
    p2 = View.Panel(TPanelId::P2Panel);
    ships = View.Panel(TPanelId::ShipPanel);
    // The view is given the engine's check mark after each pause command.
    Program->Pause1Click();
    paused = View.Menu;
  });
  Clock.At(2400, [&] {
    Program->Pause1Click();
    resumed = View.Menu;
    Program->Quitgame1Click();
  });
  Program->N2Playerstart1Click();
  EXPECT_EQ(during, (TGameMenuState{false, true, false, true}));
  EXPECT_EQ(paused, (TGameMenuState{false, true, true, true}));
  EXPECT_EQ(resumed, during);
  EXPECT_EQ(p1.Colour, TPanelColour::Navy);
  EXPECT_EQ(p2.Colour, TPanelColour::Gray);
  EXPECT_EQ(ships.Text, "^^");
  EXPECT_EQ(View.Menu, TGameMenuState{});
  EXPECT_EQ(View.Panel(TPanelId::P2Panel).Colour, TPanelColour::Navy);
  EXPECT_EQ(View.Panel(TPanelId::ShipPanel).Text, "^^");
  EXPECT_EQ(View.Caption, MainCaption);
  EXPECT_EQ(Count("end program"), 0);
}

TEST_F(TProgramTest, AGameEndedWithPointsAsksTheNameThenShowsTheTable) {
  Start();
  Clock.At(2300, [&] {
    Program->Engine().World().Score[1] = 50;
    Program->Quitgame1Click();
  });
  Dialogs.Answer = [](int32_t) { return std::optional<std::string>("Ann"); };
  Program->N1Playerstart1Click();
  EXPECT_EQ(Log, (TCallLog{"ask name 1 ''", "high scores"}));
  EXPECT_EQ(Program->Settings().HighScores[0], (THighScoreEntry{50, 1, "Ann"}));
}

TEST_F(TProgramTest, ClosingAtTheNamePromptStoresNothingAndAsksNoMore) {
  Start();
  // Both players would place; the close at player 1's prompt leaves out the rest.
  Clock.At(2300, [&] {
    Program->Engine().World().Score[1] = 50;
    Program->Engine().World().Score[2] = 40;
    Program->Quitgame1Click();
  });
  Dialogs.Answer = [&](int32_t) {
    EXPECT_TRUE(Program->FormClose());
    return std::optional<std::string>();
  };
  Program->N2Playerstart1Click();
  EXPECT_EQ(Log, (TCallLog{"ask name 1 ''", "stop holding for menus", "maximized?",
                           "flush store", "close dialogs", "end program"}));
  EXPECT_EQ(Program->Settings().HighScores, THighScoreTable{});
  EXPECT_EQ(Stored("Score1"), "0");
}

TEST_F(TProgramTest, ExitDuringAGameClosesOnceAndEndsWhenTheGameHasUnwound) {
  Start();
  View.OnRequestClose = [&] { Program->FormClose(); };
  Clock.At(2300, [&] { Program->Exit1Click(); });
  Program->N1Playerstart1Click();
  EXPECT_EQ(Log, (TCallLog{"request close", "stop holding for menus", "maximized?",
                           "flush store", "close dialogs", "end program"}));
  EXPECT_FALSE(Program->Engine().GameRunning());
}

}  // namespace
}  // namespace pebblon::test
