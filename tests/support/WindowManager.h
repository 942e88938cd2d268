#pragma once
// Openbox for the tests that need a window manager on their X server:
// started, and ready once it has announced itself on the root window.
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

inline bool WindowManagerManages() {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
  return p.waitForFinished(5000) && p.readAllStandardOutput().contains("window id");
}

inline bool StartWindowManager(QProcess& wm, int timeoutMs = 20000) {
  wm.start(QStringLiteral("openbox"), {});
  if (!wm.waitForStarted()) return false;
  return QTest::qWaitFor([] { return WindowManagerManages(); }, timeoutMs);
}

inline void StopWindowManager(QProcess& wm) {
  if (wm.state() == QProcess::NotRunning) return;
  wm.terminate();
  wm.waitForFinished(5000);
}
