/*
 * Click and the timer's tick share one timer, whose enabled state is the only record of a pending
 * first click; whichever comes next switches it off before emitting its signal.
 */
#include "common/clsClickEvents.h"

#include "common/clsXTimer.h"

#include <QGuiApplication>
#include <QStyleHints>

clsClickEvents::clsClickEvents(QObject* parent) : QObject(parent) {
  tmrDoubleClickTimer = new clsXTimer(this);
  int ms = 500;
  // The style hints belong to QGuiApplication, so under a plain QCoreApplication, or with no
  // application object, the 500 ms stands.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  tmrDoubleClickTimer->setInterval(ms > 0 ? ms : 500);
  connect(tmrDoubleClickTimer, &clsXTimer::Tick, this, &clsClickEvents::tmrDoubleClickTimer_Tick);
}

clsClickEvents::~clsClickEvents() { tmrDoubleClickTimer->setEnabled(false); }

int clsClickEvents::DoubleClickTime() const { return tmrDoubleClickTimer->Interval(); }

void clsClickEvents::Click() {
  if (tmrDoubleClickTimer->Enabled()) {
    tmrDoubleClickTimer->setEnabled(false);
    emit DoubleClick();
  } else {
    tmrDoubleClickTimer->setEnabled(true);
  }
}

void clsClickEvents::tmrDoubleClickTimer_Tick() {
  tmrDoubleClickTimer->setEnabled(false);
  emit SingleClick();
}
