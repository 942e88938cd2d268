#pragma once
// Shared by the tests that play recipes over a pseudo-terminal.
#include "tests/support/PtyPair.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

// Reads from the master side while the event loop runs, until count bytes
// are in or limitMs has passed.
inline QByteArray ReadWhileRunning(PtyPair& pty, int count, int limitMs) {
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (got.size() < count && t.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    got += pty.read(count - int(got.size()), 1);
  }
  return got;
}
