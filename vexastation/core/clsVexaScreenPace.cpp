/*
 * Holds the latest text, value or lamp colour given for each target and passes it to the site at a
 * timer tick. The setters mark a row or lamp as held and start the timer; Tick either drops
 * everything, when Live says no, or lets Flush send what differs from what is shown. The timer is
 * switched off at each tick and starts again with the next value held.
 */
#include "vexastation/core/clsVexaScreenPace.h"

#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "common/modSteps.h"
#include "vexastation/core/IVexaReadBackSite.h"

clsVexaScreenPace::clsVexaScreenPace(IVexaReadBackSite& site, QObject* parent)
    : QObject(parent), m_site(site), m_timer(new clsXTimer(this)) {
  m_timer->setInterval(IntervalMs);
  connect(m_timer, &clsXTimer::Tick, this, &clsVexaScreenPace::Tick);
}

clsVexaScreenPace::~clsVexaScreenPace() { m_timer->setEnabled(false); }

void clsVexaScreenPace::SetRowText(int r, const QString& text) {
  if (r < 0) return;
  HoldRow(r);
  m_rowText[r] = text;
  m_rowIsValue[r] = false;
}

void clsVexaScreenPace::SetRowEngineering(int r, double value) {
  if (r < 0) return;
  HoldRow(r);
  m_rowValue[r] = value;
  m_rowIsValue[r] = true;
}

// Grows all per-row arrays together, so one index is valid in each; a first value for row 5 makes
// them 6 long.
void clsVexaScreenPace::HoldRow(int r) {
  if (r >= m_rowText.size()) {
    const int n = r + 1;
    m_rowText.resize(n);
    m_rowValue.resize(n, 0.0);
    m_rowIsValue.resize(n, false);
    m_rowShown.resize(n);
    m_rowKnown.resize(n, false);
    m_rowDirty.resize(n, false);
  }
  // The dirty flag keeps a row in m_dirtyRows once, however often its value changes before the
  // tick.
  if (!m_rowDirty.at(r)) {
    m_rowDirty[r] = true;
    m_dirtyRows.append(r);
  }
  Hold();
}

void clsVexaScreenPace::SetLamp(VexaLamp l, quint32 color) {
  const auto i = size_t(l);
  if (i >= size_t(Lamps)) return;
  m_lampHeld[i] = color;
  m_lampsHeld = true;
  Hold();
}

void clsVexaScreenPace::Hold() {
  // A running timer is left alone, so a steady stream of values cannot keep putting off the tick.
  if (!m_timer->Enabled()) m_timer->setEnabled(true);
}

void clsVexaScreenPace::Drop() {
  for (int r : m_dirtyRows) m_rowDirty[r] = false;
  m_dirtyRows.clear();
  m_lampHeld.fill(std::nullopt);
  m_lampsHeld = false;
  m_timer->setEnabled(false);
}

void clsVexaScreenPace::Forget() {
  // Must come first: Drop uses the held row numbers to index m_rowDirty, which is emptied below.
  Drop();
  m_rowText.clear();
  m_rowValue.clear();
  m_rowIsValue.clear();
  m_rowShown.clear();
  m_rowKnown.clear();
  m_rowDirty.clear();
  m_lampShown.fill(std::nullopt);
}

void clsVexaScreenPace::Tick() {
  m_timer->setEnabled(false);
  try {
    if (Live && !Live()) {
      Drop();
      return;
    }
    Flush();
  } catch (...) {
    Drop();
    m_log.LogError(QStringLiteral("clsVexaScreenPace: Tick - ") + modSteps::CaughtReason());
  }
}

void clsVexaScreenPace::Flush() {
  m_timer->setEnabled(false);
  // Taken first: a site call that fails leaves nothing half held.
  const QVector<int> rows = std::exchange(m_dirtyRows, {});
  for (int r : rows) m_rowDirty[r] = false;
  for (int r : rows) {
    if (m_rowIsValue.at(r)) {
      m_rowText[r] = modMain::FormatEngineering(m_rowValue.at(r));
      m_rowIsValue[r] = false;
    }
    const QString& text = m_rowText.at(r);
    const std::optional<QString> shown = m_site.ReadBackRowText(r);
    const bool same = shown ? *shown == text : (m_rowKnown.at(r) && m_rowShown.at(r) == text);
    if (same) continue;
    m_site.SetReadBackRowText(r, text);
    m_rowShown[r] = text;
    m_rowKnown[r] = true;
    ++m_rowsShown;
  }
  if (!m_lampsHeld) return;
  m_lampsHeld = false;
  for (size_t i = 0; i < size_t(Lamps); ++i) {
    const std::optional<quint32> held = std::exchange(m_lampHeld[i], std::nullopt);
    // After Forget nothing is known as shown, so the first colour held always reaches the site.
    if (!held || m_lampShown[i] == held) continue;
    m_site.SetStatusLamp(VexaLamp(i), *held);
    m_lampShown[i] = held;
    ++m_lampsShown;
  }
}
