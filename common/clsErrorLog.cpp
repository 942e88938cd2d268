#include "common/clsErrorLog.h"

#include "common/frmErrorLog.h"
#include "common/modClock.h"
#include "common/modMain.h"

#include <QApplication>

clsErrorLog::clsErrorLog() : m_slots(SlotCount) {}

clsErrorLog::~clsErrorLog() { delete frmMessage.data(); }

void clsErrorLog::ClearErrorLog() {
  m_write = 0;
  m_oldest = 0;
}

void clsErrorLog::LogError(const QString& strError) {
  // A line that quotes what a peer sent could be as long as the peer likes.
  QString text = strError.size() <= MaxLineLength ? strError : strError.left(MaxLineLength);
  if (strError.size() > MaxLineLength)
    text += QStringLiteral(" ... (") + QString::number(strError.size() - MaxLineLength) +
            QStringLiteral(" Characters Not Logged)");
  m_slots[m_write] = modMain::GeneralDate(modClock::Clock().Now()) + QStringLiteral(", ") + text;
  m_write = (m_write + 1) % SlotCount;
  if (m_write == m_oldest) m_oldest = (m_oldest + 1) % SlotCount;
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
  return out;
}

frmErrorLog* clsErrorLog::Window() {
  if (!frmMessage && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    frmMessage = new frmErrorLog();
    connect(frmMessage, &frmErrorLog::ClearClick, this, &clsErrorLog::frmMessage_ClearClick);
    connect(frmMessage, &frmErrorLog::RefreshClick, this, &clsErrorLog::frmMessage_RefreshClick);
  }
  return frmMessage;
}

void clsErrorLog::PrintMessageBoxErrorLog() {
  frmErrorLog* w = Window();
  if (!w) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  w->setMessage(GetErrorLog());
  w->show();
  w->raise();
  QApplication::restoreOverrideCursor();
}

void clsErrorLog::frmMessage_ClearClick() {
  ClearErrorLog();
  if (frmMessage) frmMessage->setMessage(QString());
}

void clsErrorLog::frmMessage_RefreshClick() {
  if (frmMessage) frmMessage->setMessage(GetErrorLog());
}
