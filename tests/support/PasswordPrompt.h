#pragma once
// Answers the next password prompt once it is shown modally: types the
// entry, ticks the save box if asked, presses OK (Cancel when entry is
// null). Header-only: only tests that link the widgets include it.
#include "common/frmPassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

inline void AnswerPasswordPrompt(const QString& entry, bool save = false) {
  QTimer::singleShot(0, [entry, save] {
    auto* p = qobject_cast<frmPassword*>(QApplication::activeModalWidget());
    if (!p) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmPassword*>(w); c && c->isVisible()) p = c;
    }
    QVERIFY(p);
    if (entry.isNull()) {
      p->cmdCancel_Click();
      return;
    }
    p->findChild<QLineEdit*>()->setText(entry);
    if (QCheckBox* box = p->findChild<QCheckBox*>()) box->setChecked(save);
    p->cmdOK_Click();
  });
}
