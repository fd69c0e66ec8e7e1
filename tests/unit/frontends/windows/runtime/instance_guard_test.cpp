// instance_guard_test.cpp -- the mutex's name from the program file's, and a
// second guard of that name, in this process and in another.
#include "instance_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace pebblon {
namespace {

struct TNameCase {
  const wchar_t* Path;
  const wchar_t* Name;
};

TEST(InstanceMutexNameTest, FileNameWithoutFolderCutAtTheFirstDotRestLowerCase) {
  const TNameCase cases[] = {
      {L"C:\\Games\\PEBBLON.EXE", L"Pebblon"},
      {L"C:\\Games\\pebblon.exe", L"pebblon"},   // the first letter keeps its case
      {L"C:\\Games\\pEBBLON.exe", L"pebblon"},
      {L"PebBlon.exe", L"Pebblon"},              // no folder
      {L"C:/Games/PEBBLON.EXE", L"Pebblon"},     // forward slashes
      {L"C:\\My.Games\\Pebblon.exe", L"Pebblon"},  // a folder's dots do not cut
      {L"C:\\Games\\Peb.Blon.old.exe", L"Peb"},  // the first dot cuts
      {L"C:\\Games\\PEBBLON", L"Pebblon"},       // no dot at all
      {L"\\\\server\\share\\Game Copy.exe", L"Game copy"},
      {L"C:\\Games\\1UP-GAME.exe", L"1up-game"},  // a first character that is no letter
      {L"C:\\Spiele\\\u00C4RGER.EXE", L"\u00C4rger"},  // letters beyond ASCII
      {L"C:\\Games\\\U0001F680ROCKS.exe", L"\U0001F680rocks"},  // a first character of two code units
      {L"C:\\Games\\.exe", L""},                 // nothing before the dot
      {L"C:\\Games\\", L""},
      {L"", L""},
  };
  for (const TNameCase& c : cases) EXPECT_EQ(InstanceMutexName(c.Path), c.Name) << "path: " << testing::PrintToString(std::wstring(c.Path));
}

std::wstring UniqueName(const wchar_t* what) {
  return std::wstring(L"PebblonGuardTest") + what + std::to_wstring(GetCurrentProcessId());
}

TEST(InstanceGuardTest, ASecondGuardOfTheNameIsNotTheFirst) {
  const std::wstring name = UniqueName(L"Same");
  {
    TInstanceGuard first(name);
    EXPECT_TRUE(first.FirstInstance());
    TInstanceGuard second(name);
    EXPECT_FALSE(second.FirstInstance());
    // Another program file's name is another game.
    TInstanceGuard other(name + L"Copy");
    EXPECT_TRUE(other.FirstInstance());
    // The second guard's handle is gone, the first still holds the name.
    TInstanceGuard third(name);
    EXPECT_FALSE(third.FirstInstance());
  }
  // Once the first game has ended the next start is a first one again.
  TInstanceGuard again(name);
  EXPECT_TRUE(again.FirstInstance());
}

TEST(InstanceGuardTest, WithoutANameOrAMutexItIsTheFirstInstance) {
  TInstanceGuard unnamed(L"");
  EXPECT_TRUE(unnamed.FirstInstance());
  TInstanceGuard unnamed2(L"");
  EXPECT_TRUE(unnamed2.FirstInstance());
  // A name that cannot be a mutex (an event holds it) counts as first too.
  const std::wstring name = UniqueName(L"Event");
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(event, nullptr);
  TInstanceGuard clash(name);
  EXPECT_TRUE(clash.FirstInstance());
  CloseHandle(event);
}

TEST(InstanceGuardTest, ClaimNamesTheMutexAfterThisProgramsFile) {
  // This test program's file is win_runtime_test.exe.
  TInstanceGuard claimed = TInstanceGuard::Claim();
  EXPECT_TRUE(claimed.FirstInstance());
  TInstanceGuard byName(L"win_runtime_test");
  EXPECT_FALSE(byName.FirstInstance());
}

// Run by ChildProcessSeesTheGuard in a process of its own, with the mutex's
// name and the expected outcome in the environment; skipped otherwise.
TEST(InstanceGuardChild, ReportsWhatItSees) {
  const wchar_t* name = _wgetenv(L"PEBBLON_GUARD_CHILD");
  const wchar_t* expect = _wgetenv(L"PEBBLON_GUARD_EXPECT");
  if (name == nullptr || expect == nullptr) GTEST_SKIP() << "run by ChildProcessSeesTheGuard";
  TInstanceGuard guard(name);
  EXPECT_EQ(guard.FirstInstance(), std::wstring(expect) == L"first");
}

DWORD RunChild(const std::wstring& name, const wchar_t* expect) {
  SetEnvironmentVariableW(L"PEBBLON_GUARD_CHILD", name.c_str());
  SetEnvironmentVariableW(L"PEBBLON_GUARD_EXPECT", expect);
  std::vector<wchar_t> path(32768);
  GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring command = L"\"" + std::wstring(path.data()) + L"\" --gtest_filter=InstanceGuardChild.ReportsWhatItSees";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &startup, &process);
  SetEnvironmentVariableW(L"PEBBLON_GUARD_CHILD", nullptr);
  SetEnvironmentVariableW(L"PEBBLON_GUARD_EXPECT", nullptr);
  if (!started) return 1000;
  // Only a hang is caught here; the child needs well under a second.
  const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1001;
  if (waited == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  else TerminateProcess(process.hProcess, 1002);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(InstanceGuardTest, ChildProcessSeesTheGuard) {
  const std::wstring name = UniqueName(L"Child");
  {
    TInstanceGuard first(name);
    ASSERT_TRUE(first.FirstInstance());
    EXPECT_EQ(RunChild(name, L"second"), 0U);
  }
  EXPECT_EQ(RunChild(name, L"first"), 0U);
}

}  // namespace
}  // namespace pebblon
