// about_box.cpp -- TAboutForm: the program's name, version and the maker's web address.
#include "about_box.h"

#include "widget_look.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <functional>

namespace pebblon {

namespace {

// A label that reports left clicks (the link label).
class TLinkLabel : public QLabel {
 public:
  TLinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
      : QLabel(text, parent), OnClick(std::move(onClick)) {}

 protected:
  // Qt keeps sending the mouse to the label where the button was pressed, so the release can
  // arrive from outside it. The rect test lets the user drag off the link to cancel.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      OnClick();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> OnClick;
};

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  // This replaces the whole flag set, so Qt::Dialog must be named again for the form to stay a
  // window of its own.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(344, 272);
  setFont(PixelFont("MS Sans Serif", 13, false));

  Panel1 = new QLabel("Pebblon", this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(16, 16, 313, 49);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFont(PixelFont("Comic Sans MS", 33, true));
  SetTextColour(*Panel1, QColor(128, 0, 0));

  // The two literals are joined at compile time, so PEBBLON_VERSION must be a string literal.
  Label1 = new QLabel("Version " PEBBLON_VERSION, this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(129, 80, 86, 16);
  Label1->setFont(PixelFont("MS Sans Serif", 13, true));

  Label4 = new TLinkLabel(QString::fromStdString(WebAddressCaption(MakerWebAddress)), this, [this] { Label4Click(); });
  Label4->setObjectName("Label4");
  Label4->setGeometry(98, 144, 147, 16);
  // A copy of the form's font set above, so the underline stays on this label.
  QFont link = font();
  link.setUnderline(true);
  Label4->setFont(link);
  SetTextColour(*Label4, QColor(0, 0, 255));
  Label4->setCursor(Qt::PointingHandCursor);
  Label4->setToolTip("Click here to access web site");

  Button1 = new QPushButton("Ok", this);
  Button1->setObjectName("Button1");
  // Centred by hand in the fixed width: 134 left, 75 wide, 135 right of 344.
  Button1->setGeometry(134, 232, 75, 25);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::Execute() {
  // Placed before exec(), which blocks until the box closes.
  CentreOnScreen(*this);
  Button1->setFocus();
  exec();
}

// QDialog sends Esc and the title bar's close button here; done() ends exec() with the same result
// as accept().
void TAboutForm::reject() { done(QDialog::Accepted); }

void TAboutForm::Label4Click() { QDesktopServices::openUrl(QUrl(MakerWebAddress)); }

}  // namespace pebblon
