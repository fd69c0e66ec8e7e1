// trace_script_test.cpp -- what a trace script line means, and which lines are refused.
#include <gtest/gtest.h>

#include "trace_script.h"

namespace pebblon {
namespace {

// Sixteen lines give fourteen commands, because the comment line and the empty line yield none.
// Several commands may share one time.
TEST(TraceScript, ParsesEveryCommand) {
  const std::string text =
      "# a comment line\n"
      "\n"
      "0 keys 17,38   # trailing comment\n"
      "0 keys -\n"
      "40 joy 1 100 6553 3\r\n"
      "40 joy 0 none\n"
      "80 set firekey 65\n"
      "80 set CrashSounds false\n"
      "80 set Joystick2 -4\n"
      "120 pause\n"
      "130 name  Anne  Marie \n"
      "140 cancel\n"
      "150 deactivate\n"
      "150 activate\n"
      "160 quit\n"
      "170 close\n";
  std::vector<TScriptCommand> c;
  std::string error;
  ASSERT_TRUE(ParseScript(text, c, error)) << error;
  // Stops here on a wrong count, since the checks below index up to 13.
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].KeyCodes, (std::vector<uint16_t>{17, 38}));
  EXPECT_EQ(c[0].Line, 3);
  // A dash stands for no keys held.
  EXPECT_TRUE(c[1].KeyCodes.empty());
  EXPECT_EQ(c[2].Kind, TScriptCommand::Joy);
  EXPECT_EQ(c[2].Device, 1);
  EXPECT_EQ(c[2].Reading.XPos, 100u);
  EXPECT_EQ(c[2].Reading.YPos, 6553u);
  // The line ends in a carriage return and newline, and the last number still reads as 3.
  EXPECT_EQ(c[2].Reading.Buttons, 3u);
  EXPECT_TRUE(c[3].JoyFails);
  EXPECT_EQ(c[4].Setting, "FireKey");  // names match without regard to case
  EXPECT_EQ(c[4].Value, 65);
  // The word false is stored as 0.
  EXPECT_EQ(c[5].Value, 0);
  EXPECT_EQ(c[6].Value, -4);
  EXPECT_EQ(c[7].Kind, TScriptCommand::Pause);
  // The inner blanks stay and the one at the end is dropped.
  EXPECT_EQ(c[8].Text, " Anne  Marie");  // one blank after "name" is the separator
  EXPECT_EQ(c[9].Kind, TScriptCommand::Cancel);
  EXPECT_EQ(c[13].Kind, TScriptCommand::Close);
  EXPECT_EQ(c[13].T, 170u);
}

TEST(TraceScript, RefusesBadLinesNamingThem) {
  struct TCase {
    const char* Text;
    const char* Error;
  };
  // Lines are counted from 1, and the message quotes the offending word. 70000 is refused as a key
  // because codes are 16 bits wide, up to 65535.
  const TCase cases[] = {
      {"0 keys 17\n5 fly\n", "line 2: unknown command 'fly'"},
      {"x keys 17\n", "line 1: malformed time 'x'"},
      {"-5 pause\n", "line 1: malformed time '-5'"},
      {"0 keys 17,70000\n", "line 1: malformed key list '17,70000'"},
      {"0 joy 2 1 1 1\n", "line 1: malformed joystick device '2' (0 or 1)"},
      {"0 joy 0 1 1\n", "line 1: 'joy' needs <device> <x> <y> <buttons> or <device> none"},
      {"0 set FireKey 70000\n", "line 1: malformed value '70000' for FireKey"},
      {"0 set PhaserSounds 2\n", "line 1: malformed value '2' for PhaserSounds"},
      {"0 set Volume 3\n", "line 1: unknown setting 'Volume'"},
      {"0 pause now\n", "line 1: 'pause' takes no arguments"},
      {"10 pause\n9 pause\n", "line 2: time 9 is before the previous line's 10"},
      {"10\n", "line 1: missing command"},
  };
  for (const TCase& c : cases) {
    // New for every row, so no message is left over from the one before.
    std::vector<TScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript(c.Text, commands, error)) << c.Text;
    EXPECT_EQ(error, c.Error) << c.Text;
  }
}

}  // namespace
}  // namespace pebblon
