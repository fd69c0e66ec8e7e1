// about_box.h -- "About": the program's name, version and the maker's web
// address, a link that opens it.
#pragma once

#include "dialog_box.h"

#include <functional>
#include <string>

namespace pebblon {

class TAboutBox final : public TDialogBox {
 public:
  static constexpr int NameId = 600;     // Panel1
  static constexpr int VersionId = 601;  // Label1
  static constexpr int LinkId = 602;     // Label4
  static constexpr int OkId = IDOK;      // Button1

  // open: how the link opens a web address (the shell's "open").
  explicit TAboutBox(std::function<void(const std::wstring&)> open);

 private:
  void Build() override;
  void FormShow() override;
  bool Command(int id, int code) override;
  bool Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  std::function<void(const std::wstring&)> Open;
  HFONT NameFont;
  HFONT VersionFont;
  HFONT LinkFont;
};

}  // namespace pebblon
