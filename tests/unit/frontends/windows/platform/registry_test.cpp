// registry_test.cpp -- the registry store on a key of the test's own
// (HKCU\Software\Quillfen\PebblonTest-<pid>, deleted afterwards), looked at
// through the registry's own calls.
#include "clear_high_scores.h"
#include "registry.h"
#include "settings_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pebblon {
namespace {

// One value as the registry holds it: the type and the raw bytes, any terminating NUL included, so
// a test can tell a string from another type without the store's own conversion.
struct TRaw {
  DWORD Type = REG_NONE;
  std::vector<BYTE> Data;
};

// Each test gets an empty key. The raw helpers open and close it on each call, so they see what is
// in the registry at that moment, even from inside a flush probe.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Path = L"Software\\Quillfen\\PebblonTest-" + std::to_wstring(GetCurrentProcessId());
    // Process ids are reused, and a run that broke off never reached TearDown, so a key may be
    // left over. Normally there is none, which is why the result isn't checked.
    RegDeleteTreeW(HKEY_CURRENT_USER, Path.c_str());
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Path.c_str()); }

  // Makes the key if it is missing. A failed ASSERT here returns from this helper only; the
  // calling test runs on.
  void RawSet(const std::wstring& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void RawSetText(const std::wstring& name, const std::wstring& text) {
    // The size is in bytes and counts the NUL: "500" gives (3 + 1) * 2 = 8.
    RawSet(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

  // Nothing when the key or the value is missing; callers can't tell the two apart.
  std::optional<TRaw> RawGet(const std::wstring& name) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return std::nullopt;
    TRaw raw;
    DWORD size = 0;
    std::optional<TRaw> result;
    // Asked without a buffer first, for the type and size; the second call then fills a buffer of
    // that size.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &raw.Type, nullptr, &size) == ERROR_SUCCESS) {
      raw.Data.resize(size);
      if (RegQueryValueExW(key, name.c_str(), nullptr, &raw.Type, raw.Data.data(), &size) ==
          ERROR_SUCCESS)
        result = raw;
    }
    RegCloseKey(key);
    return result;
  }
  // A REG_SZ value's text; nothing when missing or of another type.
  std::optional<std::wstring> RawText(const std::wstring& name) const {
    const std::optional<TRaw> raw = RawGet(name);
    // Under two bytes there is no room even for a NUL, and 0 / 2 - 1 below would wrap round to a
    // huge length.
    if (!raw || raw->Type != REG_SZ || raw->Data.size() < sizeof(wchar_t)) return std::nullopt;
    // Takes the last character to be the NUL and drops it, 8 bytes giving 8 / 2 - 1 = 3, so it
    // suits only values stored with one.
    return std::wstring(reinterpret_cast<const wchar_t*>(raw->Data.data()),
                        raw->Data.size() / sizeof(wchar_t) - 1);
  }
  // A missing key counts as 0, the same as an empty one.
  DWORD ValueCount() const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return 0;
    DWORD count = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return count;
  }

  std::wstring Path;
};

TEST_F(RegistryStoreTest, ValuesGoBackAndForthAsUtf16StringValues) {
  struct TCase {
    std::string Name;
    std::string Utf8;
    std::wstring Stored;
  };
  // The names are plain ASCII, so the loops below can widen them char by char; the texts could not
  // be converted that way.
  const std::vector<TCase> cases = {
      {"FormWidth", "758", L"758"},
      {"Score1", "-2147483648", L"-2147483648"},
      {"Name1", "Zo\xc3\xab \xc3\x86r\xc3\xb8", L"Zo\u00eb \u00c6r\u00f8"},
      {"Name2", "\xe3\x83\x97\xf0\x9f\x8e\xae", L"\u30d7\U0001f3ae"},  // a surrogate pair
      {"Name3", "", L""},
  };
  TRegistryStore store(Path);
  ASSERT_EQ(store.Status(), TStoreStatus::Ok);
  for (const TCase& c : cases) ASSERT_TRUE(store.Write(c.Name, c.Utf8)) << c.Name;
  // Until Flush the writes live in the store alone: Read already answers with them while the
  // registry has none.
  for (const TCase& c : cases) {
    EXPECT_EQ(store.Read(c.Name), c.Utf8) << c.Name;
    EXPECT_FALSE(RawGet(std::wstring(c.Name.begin(), c.Name.end()))) << "written before Flush";
  }
  ASSERT_TRUE(store.Flush());
  // A second store has none of the first one's pending writes, so its answers come from the
  // registry.
  TRegistryStore reopened(Path);
  for (const TCase& c : cases) {
    EXPECT_EQ(RawText(std::wstring(c.Name.begin(), c.Name.end())), c.Stored) << c.Name;
    EXPECT_EQ(reopened.Read(c.Name), c.Utf8) << c.Name;
  }
  // A value never written is nullopt, unlike Name3, which is there and empty.
  EXPECT_EQ(reopened.Read("Name4"), std::nullopt);
}

TEST_F(RegistryStoreTest, OpeningMakesTheParentKeyAndTheFirstFlushTheKeyItself) {
  const std::wstring parent = Path + L"\\Quillfen";
  const auto exists = [](const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  };
  // Path itself doesn't exist yet, so opening has to make two levels, Path and Quillfen under it.
  TRegistryStore store(parent + L"\\Pebblon");
  EXPECT_EQ(store.Status(), TStoreStatus::Ok);
  EXPECT_TRUE(exists(parent));
  EXPECT_FALSE(exists(parent + L"\\Pebblon"));
  EXPECT_EQ(store.Read("Score1"), std::nullopt);
  ASSERT_TRUE(store.Write("Score1", "10"));
  ASSERT_TRUE(store.Flush());
  EXPECT_TRUE(exists(parent + L"\\Pebblon"));
  EXPECT_EQ(TRegistryStore(parent + L"\\Pebblon").Read("score1"), "10");
}

TEST_F(RegistryStoreTest, NamesMatchWithoutRegardToCase) {
  RawSetText(L"JoyStick1", L"2");
  TRegistryStore store(Path);
  EXPECT_EQ(store.Read("Joystick1"), "2");
  EXPECT_EQ(store.Read("JOYSTICK1"), "2");
  ASSERT_TRUE(store.Write("Joystick1", "1"));
  ASSERT_TRUE(store.Write("FireKey", "17"));
  ASSERT_TRUE(store.Write("FIREKEY", "18"));
  EXPECT_EQ(store.Read("JoyStick1"), "1");
  EXPECT_EQ(store.Read("firekey"), "18");
  ASSERT_TRUE(store.Flush());
  // JoyStick1 was there already and took the new text; FireKey and FIREKEY made one value between
  // them.
  EXPECT_EQ(ValueCount(), 2u) << "one value per name, whatever its spelling";
  TRegistryStore reopened(Path);
  EXPECT_EQ(reopened.Read("joystick1"), "1");
  EXPECT_EQ(reopened.Read("FireKey"), "18");
}

TEST_F(RegistryStoreTest, FlushWritesInTheOrderLastWritten) {
  TRegistryStore store(Path);
  for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(store.Write(name, "old"));
  ASSERT_TRUE(store.Write("a", "new"));  // written again: now the last
  std::vector<std::string> seen;
  // The probe is called with each name just before that value is written, in the spelling last
  // used: "a", not "A".
  store.SetFlushProbe([&](const std::string& name) {
    // Every value before this one is in the registry already, none after it.
    for (const std::string& earlier : seen)
      EXPECT_TRUE(RawGet(std::wstring(earlier.begin(), earlier.end()))) << earlier;
    EXPECT_FALSE(RawGet(std::wstring(name.begin(), name.end()))) << name;
    seen.push_back(name);
    return true;
  });
  ASSERT_TRUE(store.Flush());
  // The extra parentheses keep the macro from taking the commas in the braces as its own.
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "a"}));
  EXPECT_EQ(RawText(L"A"), L"new");
  seen.clear();
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(seen.empty()) << "a second Flush writes nothing again";
}

TEST_F(RegistryStoreTest, FailedFlushPutsBackWhatItHadWritten) {
  RawSetText(L"Score1", L"500");
  RawSetText(L"Name1", L"Ann");
  TRegistryStore store(Path);
  ASSERT_TRUE(store.Write("Score1", "0"));
  ASSERT_TRUE(store.Write("Round1", "0"));
  ASSERT_TRUE(store.Write("Name1", ""));
  // A probe that returns false makes that value's write fail. Name1 comes last, so Score1 and
  // Round1 are already in the registry and have to be undone.
  store.SetFlushProbe([](const std::string& name) { return name != "Name1"; });
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  EXPECT_NE(store.Problem().find("\"Name1\""), std::string::npos) << store.Problem();
  EXPECT_NE(store.Problem().find(store.Location()), std::string::npos) << store.Problem();
  EXPECT_EQ(RawText(L"Score1"), L"500");
  // Round1 had no value before, so putting it back means deleting it, not leaving it empty.
  EXPECT_FALSE(RawGet(L"Round1"));
  EXPECT_EQ(RawText(L"Name1"), L"Ann");
  EXPECT_EQ(store.Read("Score1"), "0") << "the store's own reads keep the writes";

  // An empty probe lets everything through. The writes are still pending after the failure, so
  // Flush alone is enough to try them again.
  store.SetFlushProbe({});
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.Status(), TStoreStatus::Ok);
  EXPECT_EQ(store.Problem(), "");
  EXPECT_EQ(RawText(L"Score1"), L"0");
  EXPECT_EQ(RawText(L"Name1"), L"");
}

TEST_F(RegistryStoreTest, ValuesThatAreNotStringsReadAsMissingAndTakeTheirDefaults) {
  const DWORD volume = 30;
  RawSet(L"SoundVolume", REG_DWORD, &volume, sizeof volume);
  const BYTE key[] = {0x20, 0x00};
  RawSet(L"FireKey", REG_BINARY, key, sizeof key);
  const wchar_t expandable[] = L"5";
  RawSet(L"Round1", REG_EXPAND_SZ, expandable, sizeof expandable);
  // A string set by hand without its terminating NUL, and with an odd byte.
  const BYTE unterminated[] = {'4', 0, '2', 0, 'x'};
  // Five bytes: two whole characters, "42", and half of a third, which is dropped.
  RawSet(L"LeftKey", REG_SZ, unterminated, sizeof unterminated);

  TRegistryStore store(Path);
  EXPECT_EQ(store.Read("SoundVolume"), std::nullopt);
  EXPECT_EQ(store.Read("FireKey"), std::nullopt);
  EXPECT_EQ(store.Read("Round1"), std::nullopt);
  EXPECT_EQ(store.Read("LeftKey"), "42");
  TSettings settings;
  // 70 and 17 are the defaults for the two values that read as missing; LeftKey keeps its stored
  // 42.
  LoadSettings(settings, store, 758, 529, 0, 0);
  EXPECT_EQ(settings.Sound.SoundVolume, 70);
  EXPECT_EQ(settings.Controls.FireKey, 17);
  EXPECT_EQ(settings.Controls.LeftKey, 42);
  ASSERT_TRUE(SaveSettings(settings, store));
  // RawText gives nothing for other types, so this also shows that the REG_DWORD has become a
  // REG_SZ.
  EXPECT_EQ(RawText(L"SoundVolume"), L"70") << "the next save writes them as text";
  EXPECT_EQ(RawText(L"FireKey"), L"17");
}

TEST_F(RegistryStoreTest, RefusesWhatTheRegistryCannotHoldAsGiven) {
  TRegistryStore store(Path);
  EXPECT_FALSE(store.Write("", "1")) << "the key's unnamed default value";
  EXPECT_FALSE(store.Write("Name\xff", "1")) << "not UTF-8";
  // The length is given because the literal alone would end at the NUL and pass as a plain "A".
  EXPECT_FALSE(store.Write("Name1", std::string("A\0B", 3)));
  // A value name may have at most 16383 characters; this line and the next stand on either side of
  // that limit.
  EXPECT_FALSE(store.Write(std::string(16384, 'n'), "1"));
  EXPECT_TRUE(store.Write(std::string(16383, 'n'), "1"));
  TRegistryStore ansi(Path, TRegistryCalls::Ansi);
  EXPECT_FALSE(ansi.Write("Name1", "Zo\xc3\xab")) << "means something else in each code page";
  EXPECT_TRUE(ansi.Write("Name1", "Zoe"));
  ASSERT_TRUE(store.Flush());
  // Only the 16383-character name. The refused writes left nothing pending, and Name1 is still
  // waiting in the other store, which was not flushed.
  EXPECT_EQ(ValueCount(), 1u);
}

TEST_F(RegistryStoreTest, KeysThatCannotBeMadeFailWithASentence) {
  // The registry refuses a lasting key under a volatile one: a key that
  // cannot be created, as on a registry that denies it.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // A volatile key outlives its handle, so it is still there for the stores below; TearDown
  // deletes it.
  RegCloseKey(key);

  // The parent, Path, exists, so opening succeeds; the failure shows only when Flush tries to make
  // the key.
  TRegistryStore unwritable(Path + L"\\Pebblon");
  EXPECT_EQ(unwritable.Status(), TStoreStatus::Ok);
  ASSERT_TRUE(unwritable.Write("Score1", "0"));
  EXPECT_FALSE(unwritable.Flush());
  EXPECT_EQ(unwritable.Status(), TStoreStatus::WriteFailed);
  EXPECT_NE(unwritable.Problem().find(unwritable.Location()), std::string::npos)
      << unwritable.Problem();
  EXPECT_EQ(unwritable.Read("Score1"), "0");

  // Its parent cannot be made either: nothing is read, written or flushed.
  TRegistryStore unreadable(Path + L"\\Quillfen\\Pebblon");
  EXPECT_EQ(unreadable.Status(), TStoreStatus::ReadFailed);
  EXPECT_NE(unreadable.Problem().find("Quillfen"), std::string::npos) << unreadable.Problem();
  EXPECT_FALSE(unreadable.Write("Score1", "0"));
  EXPECT_EQ(unreadable.Read("Score1"), std::nullopt);
  EXPECT_FALSE(ClearHighScores(unreadable));
  EXPECT_FALSE(unreadable.Flush());
  EXPECT_FALSE(unreadable.Problem().empty());
  // A failed Flush must not turn a store that could not be read into one that takes writes.
  EXPECT_FALSE(unreadable.Write("Score1", "0")) << "still refused after the failed Flush";
  EXPECT_EQ(unreadable.Read("Score1"), std::nullopt);
}

TEST_F(RegistryStoreTest, ClearingThroughTheAnsiCallsLeavesTheOtherValues) {
  RawSetText(L"SoundVolume", L"30");
  RawSetText(L"score1", L"999");  // any spelling of a row's value is replaced
  RawSetText(L"Name1", L"Ann");
  RawSetText(L"FireKey", L"65");
  TRegistryStore store(Path, TRegistryCalls::Ansi);
  ASSERT_TRUE(ClearHighScores(store));
  for (int row = 1; row <= 10; ++row) {
    const std::wstring n = std::to_wstring(row);
    EXPECT_EQ(RawText(L"Score" + n), L"0") << row;
    EXPECT_EQ(RawText(L"Round" + n), L"0") << row;
    // A cleared name is a value holding empty text, not a missing one.
    EXPECT_EQ(RawText(L"Name" + n), L"") << row;
  }
  EXPECT_EQ(RawText(L"SoundVolume"), L"30");
  EXPECT_EQ(RawText(L"FireKey"), L"65");
  // Ten rows of three values make 30, plus SoundVolume and FireKey. The old score1 and Name1 are
  // among the 30, not extra.
  EXPECT_EQ(ValueCount(), 32u);
}

TEST_F(RegistryStoreTest, TheGameReadsWhatItSaved) {
  TSettings saved;
  // Differs from the default of 70, so a volume that failed to load would show.
  saved.Sound.SoundVolume = 30;
  saved.Controls.Joystick1 = 2;
  saved.HighScores[0].Score = 1234;
  saved.HighScores[0].Name = "Zo\xc3\xab";
  {
    // The block ends this store before the next one opens, so loading can't draw on its memory.
    TRegistryStore store(Path);
    ASSERT_TRUE(SaveSettings(saved, store));
  }
  // The key started out empty, so this is how many different names SaveSettings writes, case
  // aside. Saving one setting more or fewer changes it.
  EXPECT_EQ(ValueCount(), 46u);
  TRegistryStore store(Path);
  TSettings loaded;
  LoadSettings(loaded, store, 758, 529, 0, 0);
  EXPECT_EQ(loaded.Sound.SoundVolume, 30);
  EXPECT_EQ(loaded.Controls.Joystick1, 2) << "written as Joystick1, read as JoyStick1";
  EXPECT_EQ(loaded.HighScores[0].Score, 1234);
  EXPECT_EQ(loaded.HighScores[0].Name, "Zo\xc3\xab");
}

}  // namespace
}  // namespace pebblon
