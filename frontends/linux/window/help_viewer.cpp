// help_viewer.cpp -- the in-program viewer of the help text "pebblon.hlp" (HTML).
#include "help_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace pebblon {

QStringList HelpFilePlaces(const QString& besideProgram) {
  const QFileInfo beside(besideProgram);
  const QString installed =
      QDir::cleanPath(beside.absolutePath() + "/../share/pebblon/" + beside.fileName());
  return {beside.absoluteFilePath(), installed};
}

THelpViewer::THelpViewer(QString helpFile, QWidget* parent)
    : QTextBrowser(parent), File(std::move(helpFile)) {
  setObjectName("HelpViewer");
  setWindowTitle("Pebblon Help");
  setOpenExternalLinks(true);
  resize(640, 560);
}

void THelpViewer::ShowContents() {
  const QStringList places = HelpFilePlaces(File);
  QString found;
  for (const QString& place : places) {
    const QFileInfo info(place);
    if (info.isFile() && info.isReadable()) {
      found = place;
      break;
    }
  }
  if (!found.isEmpty()) {
    QUrl url = QUrl::fromLocalFile(found);
    url.setFragment("contents");
    // The ".hlp" name says nothing about the format: it is HTML.
    setSource(url, QTextDocument::HtmlResource);
  } else {
    setSource(QUrl());
    const QString text = QString("The help file %1 was not found. Looked in:\n  %2")
                             .arg(QFileInfo(File).fileName(), places.join("\n  "));
    setPlainText(text);
    // Also for whoever started the game from a terminal or reads the session log.
    std::fprintf(stderr, "pebblon: help file not found; looked in %s\n",
                 qPrintable(places.join(", ")));
    std::fflush(stderr);
  }
  show();
  raise();
  activateWindow();
}

}  // namespace pebblon
