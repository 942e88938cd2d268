// The station as the site of its read-back loop: the read-back rows, the
// lamps' labels, the tabs and the child windows the loop hands its lists.
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "common/modNumeric.h"
#include "protocols/clsVexaParser.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"
#include "vexastation/frmVexaWorkStation.h"
#include "vexastation/modVexaRowScroll.h"

#include <QFrame>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>

namespace {
// Row tops in this file are written in twips and go through this conversion before they reach a
// widget, so constants such as 420 are not pixels.
int Px(double twips) { return modNumeric::TwipsToPixels(twips); }
}  // namespace

// Row r: label at 150 + 420 r, box at 120 + 420 r; element 0 always exists
// and is hidden while there are no rows. Each row carries the command
// index and word of the value it shows.
void frmVexaWorkStation::SetReadBackRows(const QVector<VexaReadBackRow>& rows) {
  // The loop below appends one new pair for each r above 0 and relies on row r sitting at index r
  // of both lists, so rows left from an earlier list must go first.
  ClearReadBackRows();
  QLabel* label0 = lblReadBack.value(0);
  QLineEdit* box0 = txtReadBack.value(0);
  // value(0) gives null on an empty list; without element 0 there is no parent, size or position
  // to copy for the rows.
  if (!label0 || !box0) return;
  for (int r = 0; r < rows.size(); ++r) {
    QLabel* l = label0;
    QLineEdit* t = box0;
    // Row 0 reuses the existing pair. Later rows are built under the same parents and take over
    // the object name and enabled state, so a list that is switched off stays off when it grows.
    if (r > 0) {
      l = new QLabel(label0->parentWidget());
      l->setObjectName(label0->objectName());
      l->setEnabled(label0->isEnabled());
      t = new QLineEdit(box0->parentWidget());
      t->setObjectName(box0->objectName());
      t->setReadOnly(true);
      t->setEnabled(box0->isEnabled());
      lblReadBack.append(l);
      txtReadBack.append(t);
    }
    // For r = 2 the label goes to 150 + 840 = 990 twips and the box to 120 + 840 = 960. Only the
    // top is computed; x, width and height come from element 0.
    l->setGeometry(label0->x(), Px(150 + 420.0 * r), label0->width(), label0->height());
    t->setGeometry(box0->x(), Px(120 + 420.0 * r), box0->width(), box0->height());
    l->setText(rows.at(r).Caption);
    t->clear();
    // Both widgets get the binding, though ReadBackRowBinding reads it from the label. The
    // explicit show is needed because element 0 may be hidden and a child added to a visible
    // parent stays hidden until shown.
    for (QWidget* w : {static_cast<QWidget*>(l), static_cast<QWidget*>(t)}) {
      w->setProperty("CommandIndex", int(rows.at(r).CommandIndex));
      w->setProperty("CommandWord", int(rows.at(r).Word));
      w->show();
    }
  }
  // Newly created children stack above their older siblings, so the scroll bar has to be brought
  // back to the front.
  vsbScrollReadBacks->raise();
  Step([&] {
    QVector<QWidget*> r(txtReadBack.begin(), txtReadBack.end());
    UpdateScrollBar(r, vsbScrollReadBacks);
  });
}

// Gives a default row when r is out of range or the label is hidden, which includes a row that
// Scroll has hidden. isHidden looks at the label's own flag, so a row on a tab that is not in
// front still counts.
VexaReadBackRow frmVexaWorkStation::ReadBackRowBinding(int r) const {
  QLabel* l = lblReadBack.value(r);
  if (!l || l->isHidden()) return {};
  return {qint16(l->property("CommandIndex").toInt()), qint16(l->property("CommandWord").toInt()), l->text()};
}

// A bar that is already at 0 emits no valueChanged; one that is not does, and its Change handler
// then moves the rows back.
void frmVexaWorkStation::ResetRowScrollBars() {
  for (QScrollBar* b : {vsbScrollReadBacks, vsbScrollFaults, vsbScrollWarnings}) b->setValue(0);
}

// The description must match exactly, including case. Any other text leaves the pointer null and
// nothing changes. Labels are only switched on here, not off.
void frmVexaWorkStation::EnableLampLabel(const QString& d) {
  QLabel* l = d == QLatin1String("Gen On|Off")          ? lblStatusRfOn
              : d == QLatin1String("Fault Flag")        ? lblStatusFault
              : d == QLatin1String("Warning Flag")      ? lblStatusWarning
              : d == QLatin1String("Ifc Priority Flag") ? lblStatusInterfaceHasControl
                                                        : nullptr;
  if (l) l->setEnabled(true);
}

// The station's Tools menu and toolbar are not built yet: the states are
// kept for them.
void frmVexaWorkStation::SetPulseEdgePlotCommandsEnabled(bool b) {
  m_pulseEdgeCommandsEnabled = b;
  PyranceSetPulseEdgePlotEnabled(b);
  EnableChildCommands(PulseEdgePlot, b);
}
void frmVexaWorkStation::SetSmithChartCommandsEnabled(bool b) {
  m_smithCommandsEnabled = b;
  PyranceSetSmithChartEnabled(b);
  EnableChildCommands(SmithChart, b);
}

// Tabs are addressed by position: 2 holds the faults and 3 the warnings, so reordering the tabs
// means changing these numbers.
void frmVexaWorkStation::SetFaultsWarningsTabsEnabled(bool faults, bool warnings) {
  tabDataTabs->setTabEnabled(2, faults);
  tabDataTabs->setTabEnabled(3, warnings);
  PyranceFaultsWarningsTabEnabled(faults, warnings);
}

// Maps the loop's window name to a child slot, with SmithChart taking whatever the first two tests
// do not match. A missing child or a child without a window counts as not visible.
bool frmVexaWorkStation::WindowVisible(VexaReadBackWindow w) const {
  const int i = w == VexaReadBackWindow::PyranceWorkStation ? Pyrance
                : w == VexaReadBackWindow::PulseEdgePlot    ? PulseEdgePlot
                                                            : SmithChart;
  IVexaChildWindow* c = Child(i);
  QWidget* win = c ? c->Window() : nullptr;
  return win && win->isVisible();
}

// Needs both the Pyrance station and a connection, because the capability flags that go with the
// list are read from the connection at the time of the call.
void frmVexaWorkStation::PyranceAddItems(clsVexaParser& parser, int list, clsVexaListModel& model) {
  if (!m_pyrance || !m_connection) return;
  const clsVexaConnection& c = *m_connection;
  m_pyrance->AddItems(&parser, list, model, c.PulsingCapable(), c.ArcDetectionCapable(), c.MatchCapable(),
                      c.FrequencyTuningAlgorithm());
}

void frmVexaWorkStation::ShowWarningBox(const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(Window(), IDialogService::Icon::Warning, title, text);
}

void frmVexaWorkStation::SetReadBackRowText(int r, const QString& text) {
  if (QLineEdit* t = txtReadBack.value(r)) t->setText(text);
}

// An empty optional means there is no such row, which the caller can tell apart from a row whose
// box is empty.
std::optional<QString> frmVexaWorkStation::ReadBackRowText(int r) const {
  if (QLineEdit* t = txtReadBack.value(r)) return t->text();
  return std::nullopt;
}

// Fits both lists to the number of texts but keeps at least one entry. Going from five entries to
// two texts deletes three from the end; with no texts four go, and element 0 remains to show the
// "none" wording.
void frmVexaWorkStation::ShowFaultWarningList(const QStringList& texts, QVector<QLabel*>& labels,
                                              QVector<QFrame*>& lamps, const QString& none) {
  if (labels.isEmpty() || lamps.isEmpty()) return;
  auto fill = [](QFrame* lamp, quint32 color) {
    lamp->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                            .arg(modColor::ToQColor(color).name()));
  };
  while (labels.size() > std::max<qsizetype>(1, texts.size())) delete labels.takeLast();
  while (lamps.size() > std::max<qsizetype>(1, texts.size())) delete lamps.takeLast();
  QLabel* label0 = labels.at(0);
  QFrame* lamp0 = lamps.at(0);
  label0->show();
  lamp0->show();
  if (texts.isEmpty()) {
    label0->setText(none);
    fill(lamp0, 0x0000FF00);
    return;
  }
  for (int k = 0; k < texts.size(); ++k) {
    // The test looks at the labels alone and then adds a label and a lamp together, so the two
    // lists must have the same length on entry.
    if (k >= labels.size()) {
      auto* l = new QLabel(label0->parentWidget());
      l->setObjectName(label0->objectName());
      l->setEnabled(label0->isEnabled());
      labels.append(l);
      auto* s = new QFrame(lamp0->parentWidget());
      s->setObjectName(lamp0->objectName());
      lamps.append(s);
    }
    QLabel* l = labels.at(k);
    QFrame* s = lamps.at(k);
    l->setText(texts.at(k));
    // Entry k = 1 has its label at 180 + 480 = 660 twips and its lamp at 120 + 480 = 600.
    l->setGeometry(label0->x(), Px(180 + 480.0 * k), label0->width(), label0->height());
    s->setGeometry(lamp0->x(), Px(120 + 480.0 * k), lamp0->width(), lamp0->height());
    fill(s, 0x0000FFFF);
    l->show();
    s->show();
  }
}

namespace {
// The Pyrance station's fault and warning boxes list the active texts, each
// on its own line.
QString PyranceStatusText(const QStringList& texts) {
  // Each text is followed by a line break, the last one too; an empty list gives an empty string.
  QString out;
  for (const QString& t : texts) out += t + QStringLiteral("\r\n");
  return out;
}
}  // namespace

void frmVexaWorkStation::ShowFaults(const QStringList& texts) {
  ShowFaultWarningList(texts, lblFault, shpFault, QStringLiteral("No Faults Exist"));
  vsbScrollFaults->raise();
  Step([&] {
    QVector<QWidget*> r(shpFault.begin(), shpFault.end());
    UpdateScrollBar(r, vsbScrollFaults);
  });
  // The Pyrance station gets the bare texts in status box 4, without the "No Faults Exist"
  // wording. Warnings use box 5 in the same way.
  if (m_pyrance) Step([&] { m_pyrance->setStatusText(4, PyranceStatusText(texts)); });
}

void frmVexaWorkStation::ShowWarnings(const QStringList& texts) {
  ShowFaultWarningList(texts, lblWarning, shpWarning, QStringLiteral("No Warnings Exist"));
  vsbScrollWarnings->raise();
  Step([&] {
    QVector<QWidget*> r(shpWarning.begin(), shpWarning.end());
    UpdateScrollBar(r, vsbScrollWarnings);
  });
  if (m_pyrance) Step([&] { m_pyrance->setStatusText(5, PyranceStatusText(texts)); });
}

namespace {
// The rows of a list through the scroll arithmetic and back.
template <typename A, typename B>
void Scroll(QScrollBar* bar, QVector<A*>& first, double a0, double pa, QVector<B*>& second, double b0, double pb) {
  // Takes a snapshot of each widget's top and height in twips, the unit of the origins and pitches
  // passed in, along with its own hidden flag.
  auto take = [](const auto& widgets) {
    QVector<modVexaRowScroll::Row> rows;
    for (QWidget* w : widgets)
      rows.append({double(modNumeric::PixelsToTwips(w->y())), double(modNumeric::PixelsToTwips(w->height())),
                   !w->isHidden()});
    return rows;
  };
  QVector<modVexaRowScroll::Row> a = take(first), b = take(second);
  modVexaRowScroll::ScrollRows(bar->value(), a, a0, pa, b, b0, pb);
  auto put = [](auto& widgets, const QVector<modVexaRowScroll::Row>& rows) {
    // Stops at the shorter of the two lists. Only the top and the visibility are written back; x
    // and the size stay as they were.
    for (int k = 0; k < rows.size() && k < widgets.size(); ++k) {
      QWidget* w = widgets.at(k);
      w->move(w->x(), Px(rows.at(k).Top));
      w->setVisible(rows.at(k).Visible);
    }
  };
  put(first, a);
  put(second, b);
}
}  // namespace

void frmVexaWorkStation::vsbScrollReadBacks_Change() {
  // Origins and pitches must equal those SetReadBackRows uses, or the rows jump at the first
  // scroll. The fault and warning handlers likewise repeat the 180, 120 and 480 of
  // ShowFaultWarningList.
  Step([&] { Scroll(vsbScrollReadBacks, lblReadBack, 150, 420, txtReadBack, 120, 420); });
}
void frmVexaWorkStation::vsbScrollFaults_Change() {
  Step([&] { Scroll(vsbScrollFaults, lblFault, 180, 480, shpFault, 120, 480); });
}
void frmVexaWorkStation::vsbScrollWarnings_Change() {
  Step([&] { Scroll(vsbScrollWarnings, lblWarning, 180, 480, shpWarning, 120, 480); });
}

// Change and Scroll (the thumb dragged) do the same.
void frmVexaWorkStation::ConnectRowScrollBars() {
  for (auto [bar, handler] : {std::pair{vsbScrollReadBacks, &frmVexaWorkStation::vsbScrollReadBacks_Change},
                              std::pair{vsbScrollFaults, &frmVexaWorkStation::vsbScrollFaults_Change},
                              std::pair{vsbScrollWarnings, &frmVexaWorkStation::vsbScrollWarnings_Change}}) {
    // With both steps at 1, a click on an arrow and a click beside the thumb move the bar by the
    // same amount.
    bar->setSingleStep(1);
    bar->setPageStep(1);
    connect(bar, &QScrollBar::valueChanged, this, handler);
    connect(bar, &QScrollBar::sliderMoved, this, handler);
  }
}
