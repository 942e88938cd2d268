#include "common/clsErrorLog.h"

#include "common/modClock.h"
#include "common/modMain.h"

namespace {
void (*g_viewer)(clsErrorLog&) = nullptr;
}  // namespace

clsErrorLog::clsErrorLog() : m_slots(SlotCount) {}

void clsErrorLog::SetViewer(void (*viewer)(clsErrorLog&)) { g_viewer = viewer; }

void clsErrorLog::PrintMessageBoxErrorLog() {
  if (g_viewer) g_viewer(*this);
}

clsErrorLog::~clsErrorLog() = default;

void clsErrorLog::ClearErrorLog() {
  m_write = 0;
  m_oldest = 0;
  m_anyLine = false;
  m_repeats = 0;
  emit Cleared();
}

void clsErrorLog::LogError(const QString& strError) {
  // A line that quotes what a peer sent could be as long as the peer likes.
  QString text = strError.size() <= MaxLineLength ? strError : strError.left(MaxLineLength);
  if (strError.size() > MaxLineLength)
    text += QStringLiteral(" ... (") + QString::number(strError.size() - MaxLineLength) +
            QStringLiteral(" Characters Not Logged)");
  const IClock& clock = modClock::Clock();
  const int64_t now = clock.MonotonicNs();
  if (m_anyLine && text == m_lastText && now - m_lastCopyNs <= int64_t(RepeatWindowMs) * 1000000) {
    ++m_repeats;
    m_lastCopyNs = now;
    m_lastCopyTime = clock.Now();
    if (now - m_countSinceNs >= int64_t(RepeatReportMs) * 1000000) WriteRepeats();
    return;
  }
  WriteRepeats();
  m_lastText = text;
  m_anyLine = true;
  m_lastCopyNs = now;
  m_countSinceNs = now;
  Write(text, clock.Now());
}

void clsErrorLog::Write(const QString& text, const QDateTime& when) {
  const QString entry = modMain::GeneralDate(when) + QStringLiteral(", ") + text;
  m_slots[m_write] = entry;
  m_write = (m_write + 1) % SlotCount;
  if (m_write == m_oldest) m_oldest = (m_oldest + 1) % SlotCount;
  emit LineLogged(entry);
}

QString clsErrorLog::RepeatsText() const {
  return m_lastText + QStringLiteral(" ... (Repeated ") + QString::number(m_repeats) + QStringLiteral(" Times)");
}

void clsErrorLog::WriteRepeats() {
  if (m_repeats == 0) return;
  const QString text = RepeatsText();
  m_repeats = 0;
  m_countSinceNs = m_lastCopyNs;
  Write(text, m_lastCopyTime);
}

QString clsErrorLog::GetErrorLog() const {
  QString out;
  auto take = [&](int from, int to) {  // slots from..to-1
    for (int i = from; i < to; ++i) {
      out += m_slots[i];
      out += QStringLiteral("\r\n");
    }
  };
  if (m_write < m_oldest) {
    take(m_oldest, SlotCount);
    take(0, m_write);
  } else if (m_write > m_oldest) {
    take(m_oldest, m_write);
  }
  // The copies counted and not yet written.
  if (m_repeats > 0) out += modMain::GeneralDate(m_lastCopyTime) + QStringLiteral(", ") + RepeatsText() +
                            QStringLiteral("\r\n");
  return out;
}
