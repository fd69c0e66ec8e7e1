// registry.cpp -- the settings store on the registry: wide calls inside,
// UTF-8 at the interface, writes kept in order until Flush.
#include "registry.h"

#include "wide_text.h"

#include <windows.h>

#include <algorithm>

namespace pebblon {

namespace {

// The longest value name the registry takes, in UTF-16 units.
constexpr size_t MaxValueName = 16383;

bool SameName(const std::wstring& a, const std::wstring& b) {
  // The registry's own rule: ordinal, without regard to case.
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

struct TRawValue {
  DWORD Type = REG_NONE;
  std::vector<BYTE> Data;
};

// A value's type and bytes as stored; nothing when it is missing or cannot
// be read.
std::optional<TRawValue> QueryRaw(HKEY key, const std::wstring& name) {
  TRawValue value;
  DWORD size = 0;
  LSTATUS result = RegQueryValueExW(key, name.c_str(), nullptr, &value.Type, nullptr, &size);
  // Another writer may lengthen it between the two calls: ask again.
  for (int attempt = 0; attempt < 4 && result == ERROR_SUCCESS; ++attempt) {
    value.Data.resize(size);
    DWORD got = size;
    result = RegQueryValueExW(key, name.c_str(), nullptr, &value.Type,
                              value.Data.empty() ? nullptr : value.Data.data(), &got);
    if (result == ERROR_SUCCESS) {
      value.Data.resize(got);
      return value;
    }
    if (result == ERROR_MORE_DATA) {
      size = got;
      result = ERROR_SUCCESS;
    }
  }
  return std::nullopt;
}

// The text of a REG_SZ value's bytes: up to the first NUL (a value set by
// hand may lack its terminator or carry an odd last byte).
std::wstring TextOf(const std::vector<BYTE>& data) {
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::copy_n(data.begin(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
  if (const size_t end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return text;
}

std::string Quoted(const std::wstring& name) { return "\"" + WideToUtf8(name) + "\""; }

}  // namespace

// A value as it was before this Flush wrote it, to put it back.
struct TRegistryStore::TOldValue {
  std::wstring Name;
  std::optional<TRawValue> Before;
};

TRegistryStore::TRegistryStore(std::wstring keyPath, TRegistryCalls calls)
    : Path(std::move(keyPath)), Calls(calls) {
  const size_t split = Path.rfind(L'\\');
  ParentPath = split == std::wstring::npos ? std::wstring() : Path.substr(0, split);
  Leaf = split == std::wstring::npos ? Path : Path.substr(split + 1);
  // Opening the store has always created the parent key, before anything is
  // written.
  if (!ParentPath.empty()) {
    HKEY parent = nullptr;
    const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, ParentPath.c_str(), 0, nullptr,
                                            REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE, nullptr,
                                            &parent, nullptr);
    if (created != ERROR_SUCCESS) {
      Fail(TStoreStatus::ReadFailed, "the registry key HKEY_CURRENT_USER\\" +
                                         WideToUtf8(ParentPath) + " cannot be opened (" +
                                         SystemErrorText(created) +
                                         "), so no setting is read or saved there");
      return;
    }
    RegCloseKey(parent);
  }
  HKEY values = nullptr;
  const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_QUERY_VALUE, &values);
  if (opened == ERROR_SUCCESS) {
    Values = values;
  } else if (opened != ERROR_FILE_NOT_FOUND) {
    Fail(TStoreStatus::ReadFailed, "the registry key " + Location() + " cannot be opened (" +
                                       SystemErrorText(opened) +
                                       "), so no setting is read or saved there");
  }
}

TRegistryStore::~TRegistryStore() {
  if (Values != nullptr) RegCloseKey(Values);
}

std::string TRegistryStore::Location() const { return "HKEY_CURRENT_USER\\" + WideToUtf8(Path); }

void TRegistryStore::Fail(TStoreStatus status, std::string problem) {
  if (status == TStoreStatus::ReadFailed) Unreadable = true;
  CurrentStatus = status;
  ProblemText = std::move(problem);
}

HKEY__* TRegistryStore::ValuesKey() const {
  // A key made after this store opened (by the other program) is found too.
  if (Values == nullptr && !Unreadable) {
    HKEY values = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_QUERY_VALUE, &values) == ERROR_SUCCESS)
      Values = values;
  }
  return Values;
}

std::optional<std::string> TRegistryStore::Read(const std::string& utf8Name) const {
  if (Unreadable) return std::nullopt;
  const std::optional<std::wstring> name = Utf8ToWide(utf8Name);
  if (!name || name->empty()) return std::nullopt;
  for (const auto& [pendingName, value] : Pending) {
    if (SameName(pendingName, *name)) return WideToUtf8(value);
  }
  HKEY key = ValuesKey();
  if (key == nullptr) return std::nullopt;
  const std::optional<TRawValue> raw = QueryRaw(key, *name);
  if (!raw || raw->Type != REG_SZ) return std::nullopt;
  return WideToUtf8(TextOf(raw->Data));
}

bool TRegistryStore::Write(const std::string& utf8Name, const std::string& utf8Value) {
  if (Unreadable || utf8Name.empty()) return false;
  if (Calls == TRegistryCalls::Ansi && (!IsAscii(utf8Name) || !IsAscii(utf8Value))) return false;
  const std::optional<std::wstring> name = Utf8ToWide(utf8Name);
  const std::optional<std::wstring> value = Utf8ToWide(utf8Value);
  if (!name || !value || name->size() > MaxValueName || name->find(L'\0') != std::wstring::npos ||
      value->find(L'\0') != std::wstring::npos) {
    return false;
  }
  std::erase_if(Pending, [&name](const auto& pending) { return SameName(pending.first, *name); });
  Pending.emplace_back(*name, *value);
  return true;
}

bool TRegistryStore::WriteAll(HKEY__* parent, std::vector<TOldValue>& written) {
  for (const auto& [name, value] : Pending) {
    HKEY key = parent;
    LSTATUS result = ERROR_SUCCESS;
    if (Calls == TRegistryCalls::Ansi) {
      // As the tool always has: the key made (or opened) before each value.
      result = RegCreateKeyExA(parent, WideToUtf8(Leaf).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr);
    }
    if (result == ERROR_SUCCESS && Probe && !Probe(WideToUtf8(name))) {
      result = ERROR_ACCESS_DENIED;
      if (key != parent) RegCloseKey(key);
    }
    if (result == ERROR_SUCCESS) {
      TOldValue old{name, QueryRaw(key, name)};
      if (Calls == TRegistryCalls::Ansi) {
        const std::string narrowName = WideToUtf8(name);
        const std::string narrowValue = WideToUtf8(value);
        result = RegSetValueExA(key, narrowName.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(narrowValue.c_str()),
                                static_cast<DWORD>(narrowValue.size() + 1));
        RegCloseKey(key);
      } else {
        result = RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
      }
      if (result == ERROR_SUCCESS) written.push_back(std::move(old));
    }
    if (result != ERROR_SUCCESS) {
      Fail(TStoreStatus::WriteFailed, "the value " + Quoted(name) + " cannot be written to " +
                                          Location() + " (" + SystemErrorText(result) +
                                          "), so nothing was saved");
      return false;
    }
  }
  return true;
}

bool TRegistryStore::Flush() {
  if (Unreadable) {
    // Why was told when the key could not be opened; it is never written over.
    CurrentStatus = TStoreStatus::WriteFailed;
    return false;
  }
  if (Pending.empty()) return true;
  HKEY parent = nullptr;
  LSTATUS opened = ERROR_SUCCESS;
  if (Calls == TRegistryCalls::Ansi) {
    opened = RegCreateKeyExA(HKEY_CURRENT_USER, WideToUtf8(ParentPath).c_str(), 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &parent, nullptr);
  } else {
    opened = RegCreateKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &parent, nullptr);
  }
  if (opened != ERROR_SUCCESS) {
    Fail(TStoreStatus::WriteFailed, "the registry key " + Location() + " cannot be created (" +
                                        SystemErrorText(opened) + "), so nothing was saved");
    return false;
  }
  std::vector<TOldValue> written;
  const bool done = WriteAll(parent, written);
  RegCloseKey(parent);
  if (!done) {
    // No transactions: the values this Flush wrote are put back one by one,
    // newest first, so the store is left as it was.
    HKEY key = nullptr;
    bool restored = RegOpenKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_SET_VALUE, &key) ==
                    ERROR_SUCCESS;
    for (auto old = written.rbegin(); restored && old != written.rend(); ++old) {
      const LSTATUS result =
          old->Before ? RegSetValueExW(key, old->Name.c_str(), 0, old->Before->Type,
                                       old->Before->Data.data(),
                                       static_cast<DWORD>(old->Before->Data.size()))
                      : RegDeleteValueW(key, old->Name.c_str());
      restored = result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    if (key != nullptr) RegCloseKey(key);
    if (!restored && !written.empty()) {
      // Not "nothing was saved" after all.
      if (const size_t at = ProblemText.rfind(", so nothing"); at != std::string::npos)
        ProblemText.resize(at);
      ProblemText += ", and some values written before it could not be put back";
    }
    return false;
  }
  Pending.clear();
  if (CurrentStatus == TStoreStatus::WriteFailed) Fail(TStoreStatus::Ok, {});
  return true;
}

std::unique_ptr<IStore> OpenRegistryStore() { return std::make_unique<TRegistryStore>(); }

}  // namespace pebblon
