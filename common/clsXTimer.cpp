#include "common/clsXTimer.h"

#include "common/modClock.h"
#include "common/modSteps.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

uint64_t clsXTimer::s_nextRun = 0;

clsXTimer::clsXTimer(QObject* parent) : QObject(parent) {}

clsXTimer::~clsXTimer() { StopRun(); }

void clsXTimer::setEnabled(bool NewValue) {
  if (NewValue == m_enabled) return;
  m_enabled = NewValue;
  if (m_interval == 0) return;
  if (NewValue)
    StartRun();
  else
    StopRun();
}

void clsXTimer::setInterval(int NewInterval) {
  if (NewInterval == m_interval) return;
  m_interval = NewInterval;
  StopRun();
  if (NewInterval > 0 && m_enabled) StartRun();
}

void clsXTimer::StartRun() {
  StopRun();
  if (m_interval <= 0) return;
  m_run = ++s_nextRun;
  if (clsTestClock* tc = modClock::TestClock()) {
    tc->Register(this, m_run, m_interval);
    return;
  }
  if (!m_qtimer) {
    m_qtimer = new QTimer(this);
    m_qtimer->setTimerType(Qt::PreciseTimer);
    // One connection for the timer's life: owners restart their timers for
    // every wait, and a new connection each time costs more than the start.
    connect(m_qtimer, &QTimer::timeout, this, [this] { SystemTick(m_run); });
  }
  m_qtimer->start(m_interval);
}

void clsXTimer::StopRun() {
  if (m_run == 0) return;
  m_run = 0;
  if (m_qtimer) m_qtimer->stop();
  if (clsTestClock* tc = modClock::TestClock()) tc->Unregister(this);
}

void clsXTimer::SystemTick(uint64_t run) {
  if (run == 0 || run != m_run) return;  // a tick of a run that has ended
  if (m_busyRun == run) return;          // dropped, not queued
  const uint64_t outer = m_busyRun;
  m_busyRun = run;
  bool failed = false;
  QPointer<clsXTimer> self(this);  // a handler may destroy its own timer
  try {
    emit Tick();
  } catch (...) {
    failed = true;
    // The owner holds no log here; the stop is written where Qt's warnings go.
    qWarning().noquote() << QStringLiteral("clsXTimer: %1 - Tick Failed, Timer Stopped: %2")
                                .arg(objectName().isEmpty() ? QStringLiteral("(unnamed)") : objectName(),
                                     modSteps::CaughtReason());
  }
  if (!self) return;
  if (m_busyRun == run) m_busyRun = outer;
  if (failed && m_run == run) {
    // Stopped for good. Enabled reads false, so an owner that arms the
    // timer again really restarts it instead of setting a value it has.
    StopRun();
    m_enabled = false;
  }
}
