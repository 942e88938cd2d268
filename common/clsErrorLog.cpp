#include "common/clsErrorLog.h"

#include "common/modClock.h"
#include "common/modMain.h"

#include <algorithm>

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
  m_recent.clear();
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
  auto it = std::find_if(m_recent.begin(), m_recent.end(), [&](const Recent& r) { return r.text == text; });
  const bool recent = it != m_recent.end() && now - it->lastCopyNs <= int64_t(RepeatWindowMs) * 1000000;
  // The line just written is counted at once; one that comes back in turn
  // with others is written a few times (a short run of retries reads in
  // order) and counted after that.
  if (recent && (it == m_recent.end() - 1 || it->written >= RepeatWrites)) {
    ++it->repeats;
    it->lastCopyNs = now;
    it->lastCopyTime = clock.Now();
    if (now - it->countSinceNs >= int64_t(RepeatReportMs) * 1000000) WriteRepeats(*it);
    return;
  }
  const int written = recent ? it->written + 1 : 1;
  // A line written anew: the counts waiting go first, so the log stays in
  // the order things happened.
  for (int i : Waiting()) WriteRepeats(m_recent[i]);
  if (it != m_recent.end()) {
    m_recent.erase(it);
  } else if (m_recent.size() >= RepeatTexts) {
    // The text whose last copy is oldest makes room (its count is written).
    m_recent.erase(std::min_element(m_recent.begin(), m_recent.end(), [](const Recent& a, const Recent& b) {
      return a.lastCopyNs < b.lastCopyNs;
    }));
  }
  const QDateTime when = clock.Now();
  m_recent.append(Recent{text, now, now, when, 0, written});
  Write(text, when);
}

void clsErrorLog::Write(const QString& text, const QDateTime& when) {
  const QString entry = modMain::GeneralDate(when) + QStringLiteral(", ") + text;
  m_slots[m_write] = entry;
  m_write = (m_write + 1) % SlotCount;
  if (m_write == m_oldest) m_oldest = (m_oldest + 1) % SlotCount;
  emit LineLogged(entry);
}

QString clsErrorLog::RepeatsText(const Recent& r) {
  return r.text + QStringLiteral(" ... (Repeated ") + QString::number(r.repeats) + QStringLiteral(" Times)");
}

QVector<int> clsErrorLog::Waiting() const {
  QVector<int> waiting;
  for (int i = 0; i < m_recent.size(); ++i)
    if (m_recent[i].repeats > 0) waiting.append(i);
  std::stable_sort(waiting.begin(), waiting.end(),
                   [this](int a, int b) { return m_recent[a].lastCopyNs < m_recent[b].lastCopyNs; });
  return waiting;
}

void clsErrorLog::WriteRepeats(Recent& r) {
  if (r.repeats == 0) return;
  const QString text = RepeatsText(r);
  r.repeats = 0;
  r.countSinceNs = r.lastCopyNs;
  Write(text, r.lastCopyTime);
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
  for (int i : Waiting())
    out += modMain::GeneralDate(m_recent[i].lastCopyTime) + QStringLiteral(", ") + RepeatsText(m_recent[i]) +
           QStringLiteral("\r\n");
  return out;
}
