// high_scores_dialog.cpp -- the High Scores dialog's grid and the name prompt.
#include "high_scores_dialog.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>


namespace pebblon {

namespace {

const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// palette() hands out a copy, so the changed palette has to be set back on the label to take
// effect.
void SetTextColour(QLabel& label, const QColor& colour) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

}  // namespace

THSForm::THSForm(const THighScoreTable& table, QWidget* parent)
    : TSettingsDialog(QStringLiteral("High Scores"), 306, 289, parent), Table(table) {
  for (int column = 0; column < 4; ++column) {
    const char* caption = HighScoreHeaders[static_cast<size_t>(column)];
    QLabel* header = MakeCell(caption, 0, column, QString::fromLatin1(caption));
    header->setObjectName(QStringLiteral("Header%1").arg(column + 1));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    SetTextColour(*header, Maroon);
  }
  for (int row = 1; row <= HighScoreRows; ++row) {
    const size_t i = static_cast<size_t>(row - 1);
    MakeCell("Rank", row, 0, QString::number(row));
    ScoreCells[i] = MakeCell("Score", row, 1, {});
    RoundCells[i] = MakeCell("Round", row, 2, {});
    NameCells[i] = MakeCell("Name", row, 3, {});
    // The score's trailing blank keeps its digits off the cell's right edge.
    ScoreCells[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The rank cell is left out and keeps the label's own text colour.
    for (QLabel* cell : {ScoreCells[i], RoundCells[i], NameCells[i]}) SetTextColour(*cell, Navy);
  }

  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(96, 248, 113, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// Places a cell by adding up the widths of the columns to its left: column 2 starts at 49 + 64 =
// 113, column 3 at 177, and the last cell ends at 306, the dialog's client width. The object name
// joins name and line, as in "Score1". The dialog owns the label as its parent.
QLabel* THSForm::MakeCell(const char* name, int line, int column, const QString& text) {
  int x = 0;
  for (int c = 0; c < column; ++c) x += CellWidths[static_cast<size_t>(c)];
  auto* cell = new QLabel(text, this);
  cell->setObjectName(QLatin1StringView(name) + QString::number(line));
  cell->setGeometry(x, line * LineHeight, CellWidths[static_cast<size_t>(column)], LineHeight);
  cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cell->setLineWidth(1);
  cell->setAlignment(Qt::AlignCenter);
  // Names are shown as typed, whatever they hold ("<b>", "&", ...).
  cell->setTextFormat(Qt::PlainText);
  return cell;
}

// Table entry i goes to the cells at index i, so the table must not hold more than HighScoreRows
// entries.
void THSForm::FormShow() {
  for (size_t i = 0; i < Table.size(); ++i) {
    const THighScoreEntry& entry = Table[i];
    ScoreCells[i]->setText(QString::fromStdString(ScoreCellText(entry.Score)));
    RoundCells[i]->setText(QString::number(entry.Round));
    NameCells[i]->setText(QString::fromStdString(entry.Name));
  }
  Button1->setFocus();
}

std::optional<std::string> AskHighScoreName(QWidget* parent, int32_t player,
                                            const std::string& name) {
  QInputDialog prompt(parent);
  prompt.setWindowTitle(QString::fromLatin1(NamePromptTitle));
  prompt.setLabelText(QString::fromStdString(NamePromptText(player)));
  prompt.setInputMode(QInputDialog::TextInput);
  prompt.setTextValue(QString::fromStdString(name));
  // The input box selects its whole text when it shows, so typing replaces
  // the name carried over from the other player.
  if (auto* edit = prompt.findChild<QLineEdit*>()) edit->setMaxLength(MaxTypedNameLength);
  // Closing the prompt without OK gives no value, which callers can tell apart from OK on an
  // emptied field, which gives an empty string.
  if (prompt.exec() != QDialog::Accepted) return std::nullopt;
  // The result is UTF-8, so it can hold more bytes than the characters typed: "é" takes two.
  return prompt.textValue().toStdString();
}

}  // namespace pebblon
