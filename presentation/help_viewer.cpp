// help_viewer.cpp -- the in-program viewer of the help text "pebblon.hlp" (HTML).
#include "help_viewer.h"

#include <QFileInfo>
#include <QUrl>

namespace pebblon {

THelpViewer::THelpViewer(QString helpFile, QWidget* parent)
    : QTextBrowser(parent), File(std::move(helpFile)) {
  setObjectName("HelpViewer");
  setWindowTitle("Pebblon Help");
  setOpenExternalLinks(true);
  resize(640, 560);
}

void THelpViewer::ShowContents() {
  const QFileInfo info(File);
  if (info.isFile() && info.isReadable()) {
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setFragment("contents");
    // The ".hlp" name says nothing about the format: it is HTML.
    setSource(url, QTextDocument::HtmlResource);
  } else {
    setSource(QUrl());
    setPlainText(QString("The help file %1 was not found.").arg(File));
  }
  show();
  raise();
  activateWindow();
}

}  // namespace pebblon
