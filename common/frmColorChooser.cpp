/*
 * Shows a fixed colour table as a grid of child widgets and keeps two indexes into it: the
 * selected swatch, which follows keys and clicks, and the committed one, which Color reports. Keys
 * and clicks pass through the event filter to Select, which only moves the selection and asks for
 * a repaint. CommitSelection copies the selected index to the committed one and raises Apply; OK
 * and setColor reach it only when the two differ, while Load calls it regardless. The dialog
 * itself paints the frames and the selection marker around the swatches.
 */
#include "common/frmColorChooser.h"

#include "common/modColor.h"
#include "common/modColorSwatches.h"
#include "common/modLook.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"

#include <algorithm>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using modNumeric::TwipsToPixels;

namespace {
using modColorSwatches::Colors;

constexpr uint32_t SystemWindow = 0x80000005;
constexpr uint32_t SystemWindowText = 0x80000008;
constexpr uint32_t System3DDarkShadow = 0x80000015;

// Positions are in twips and run row by row: swatch 9 is column 1 of row 1, so it lies at 200 +
// 480 = 680 from the left and 560 + 480 = 1040 from the top.
int SwatchLeft(int i) { return 200 + 480 * (i % frmColorChooser::Columns); }
int SwatchTop(int i) { return 560 + 480 * (i / frmColorChooser::Columns); }
}  // namespace

uint32_t frmColorChooser::SwatchColor(int i) { return modColorSwatches::Color(i); }

frmColorChooser::frmColorChooser(QWidget* parent) : clsSmallDialog(parent) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Colors")));
  modLook::FixClientTwips(this, 3975, 3975);
  QWidget* previous = nullptr;
  for (int i = 0; i < SwatchCount; ++i) {
    auto* p = new QWidget(this);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, modColor::ToQColor(Colors[size_t(i)]));
    p->setPalette(pal);
    p->setAutoFillBackground(true);
    // Only the first swatch is a Tab stop, so Tab does not have to pass through the whole grid to
    // reach OK; the others take the focus by a click.
    p->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    modLook::PlaceTwips(p, SwatchLeft(i), SwatchTop(i), 205, 205);
    p->installEventFilter(this);
    if (previous) setTabOrder(previous, p);
    previous = p;
    picColor[size_t(i)] = p;
  }
  lblInstructions = new QLabel(QStringLiteral("Please choose a color."), this);
  lblInstructions->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(lblInstructions, 120, 120, 2775, 255);
  lneOKCancelSeperator = modLook::MakeSeparator(this);
  modLook::PlaceSeparator(lneOKCancelSeperator, 3360, width());
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setFont(modLook::Arial(9.75));
  cmdOK->setDefault(true);
  modLook::PlaceTwips(cmdOK, 1080, 3480, 1335, 375);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setFont(modLook::Arial(9.75));
  cmdCancel->setAutoDefault(false);
  modLook::PlaceTwips(cmdCancel, 2520, 3480, 1335, 375);
  setTabOrder(previous, cmdOK);
  setTabOrder(cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmColorChooser::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmColorChooser::cmdCancel_Click);
  cmdOK->installEventFilter(this);
  cmdCancel->installEventFilter(this);
}

// Commits without comparing, so Apply is raised even when the selection already is the committed
// swatch.
void frmColorChooser::Load() {
  Select(m_committed);
  CommitSelection();
}

uint32_t frmColorChooser::Color() const { return Colors[size_t(m_committed)]; }

void frmColorChooser::setColor(uint32_t lngColor) {
  for (int i = 0; i < SwatchCount; ++i) {
    if (Colors[size_t(i)] == lngColor) {
      Select(i);
      CommitSelectionIfChanged();
      return;
    }
  }
}

void frmColorChooser::Select(int i) {
  if (i < 0 || i >= SwatchCount) return;
  m_selected = i;
  update();
}

// The index is stored before the signal goes out, so a handler that reads Color gets the new
// colour.
void frmColorChooser::CommitSelection() {
  m_committed = m_selected;
  emit Apply();
}

void frmColorChooser::CommitSelectionIfChanged() {
  if (m_committed != m_selected) CommitSelection();
}

void frmColorChooser::cmdOK_Click() {
  CommitSelectionIfChanged();
  hide();
}

// Nothing has to be undone at the owner, since moving the selection never raised Apply.
void frmColorChooser::cmdCancel_Click() {
  Select(m_committed);
  hide();
}

// Returns true when the key was used. With 48 swatches in rows of 8, Up from 3 gives 3 + 48 - 8 =
// 43 and Down from 43 gives 43 - 40 = 3, so the column is kept.
bool frmColorChooser::HandleKey(QKeyEvent* e) {
  if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  const int i = m_selected;
  switch (e->key()) {
    case Qt::Key_Left: Select(i == 0 ? SwatchCount - 1 : i - 1); return true;
    case Qt::Key_Right:
    case Qt::Key_Space: Select(i == SwatchCount - 1 ? 0 : i + 1); return true;
    case Qt::Key_Up: Select(i < Columns ? i + SwatchCount - Columns : i - Columns); return true;
    case Qt::Key_Down: Select(i >= SwatchCount - Columns ? i - (SwatchCount - Columns) : i + Columns); return true;
    default: return false;
  }
}

void frmColorChooser::keyPressEvent(QKeyEvent* e) {
  if (!HandleKey(e)) QDialog::keyPressEvent(e);
}

bool frmColorChooser::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // The window sees the keys before its controls.
      if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::MouseButtonPress:
      for (int i = 0; i < SwatchCount; ++i)
        if (picColor[size_t(i)] == watched) Select(i);
      break;
    case QEvent::FocusIn:
    // When the focus moves from one swatch to another, FocusOut comes before FocusIn, so the flag
    // ends true; it stays false once a button has the focus.
    case QEvent::FocusOut: {
      const bool isSwatch = std::find(picColor.begin(), picColor.end(), watched) != picColor.end();
      if (isSwatch) {
        m_swatchFocused = event->type() == QEvent::FocusIn;
        update();
      }
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

void frmColorChooser::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter p(this);
  for (int i = 0; i < SwatchCount; ++i) {
    // The frame: 20 twips around the swatch, thicker while selected.
    const QRect frame = modLook::Twips(SwatchLeft(i) - 20, SwatchTop(i) - 20, 255, 255);
    const int penWidth = i == m_selected ? 2 : 1;
    p.setPen(QPen(modColor::ToQColor(i == 0 ? SystemWindowText : SystemWindow), penWidth));
    p.setBrush(modColor::ToQColor(Colors[size_t(i)]));
    // The pen straddles the rectangle's edge, so taking its width off keeps the outer size the
    // same for both widths.
    p.drawRect(frame.adjusted(0, 0, -penWidth, -penWidth));
  }
  const int i = m_selected;
  const int side = i == 0 ? 365 : 360;
  const QRect marker = modLook::Twips(SwatchLeft(i) - 80, SwatchTop(i) - 80, side, side);
  p.setPen(QPen(modColor::ToQColor(m_swatchFocused ? modColor::White : System3DDarkShadow), 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(marker.adjusted(0, 0, -1, -1));
}
