// help_viewer.h -- the in-program viewer of the help text "pebblon.hlp" (HTML).
#pragma once

#include <QString>
#include <QTextBrowser>

namespace pebblon {

// The help file's name; it lies beside the program.
inline constexpr const char* HelpFileName = "pebblon.hlp";

// A top-level window of its own, not modal: the game may go on behind it.
class THelpViewer : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THelpViewer(QString helpFile, QWidget* parent = nullptr);

  // Opens (or brings forward) the help at its table of contents.
  void ShowContents();

 private:
  QString File;
};

}  // namespace pebblon
