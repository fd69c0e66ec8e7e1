// help_viewer.h -- the in-program viewer of the help text "pebblon.hlp" (HTML).
#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>

namespace pebblon {

// The help file's name; it lies beside the program.
inline constexpr const char* HelpFileName = "pebblon.hlp";

// The places the help is looked for, in order: `besideProgram` itself (the
// build folder, or a copy of the game with its help), then the installed
// layout's data folder, <prefix>/share/pebblon/, next to <prefix>/bin.
QStringList HelpFilePlaces(const QString& besideProgram);

// A top-level window of its own, not modal: the game may go on behind it.
class THelpViewer : public QTextBrowser {
  Q_OBJECT

 public:
  // helpFile: the help beside the program; the installed place is derived from it.
  explicit THelpViewer(QString helpFile, QWidget* parent = nullptr);

  // Opens (or brings forward) the help at its table of contents. A missing
  // help says where it was looked for, in the window and on stderr.
  void ShowContents();

 private:
  QString File;
};

}  // namespace pebblon
