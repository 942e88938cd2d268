#pragma once
// Test doubles for the VEXA work station's children: a plain window that
// raises Activated when it becomes active and only hides when the user
// closes it (raising Closing), recording every call the station makes, in
// order, in a journal shared by all fakes of one station
// ("StripChart.Load", "StripChart.setWinRegistrySection VexaStripChart").
#include "common/clsChildWindowEvents.h"
#include "common/clsChildWindowNotices.h"
#include "common/modProgram.h"
#include "vexachildren/IVexaChartWindows.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

using clsVexaChildJournal = std::shared_ptr<QStringList>;

class clsFakeChildWindow : public QMainWindow {
 public:
  explicit clsFakeChildWindow(const QString& strName) {
    setObjectName(strName);
    setWindowTitle(modProgram::Caption(strName));
    resize(480, 240);
  }
  std::function<void()> OnActivated, OnClosing;

 protected:
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && OnActivated) OnActivated();
  }
  void closeEvent(QCloseEvent* event) override {
    if (event->spontaneous()) {
      event->ignore();
      hide();
      if (OnClosing) OnClosing();
      return;
    }
    event->accept();
  }
};

// What a test reads back from any fake child.
struct clsFakeVexaChildRecord {
  virtual ~clsFakeVexaChildRecord() = default;
  QString Section;
  QString Caption;
  ErrorLogPtr Log;
  bool Loaded = false;
  QSet<QString> HiddenMenus;
  QSet<int> HiddenButtons;
};

template <typename Interface = IVexaChildWindow>
class clsFakeVexaChild : public Interface, public clsFakeVexaChildRecord {
 public:
  clsFakeVexaChild(const QString& strName, clsVexaChildJournal journal)
      : m_name(strName), m_journal(std::move(journal)), m_window(std::make_unique<clsFakeChildWindow>(strName)) {
    m_window->OnActivated = [this] { m_events.Raise(ChildWindowEvent::Activated); };
    m_window->OnClosing = [this] { m_events.Raise(ChildWindowEvent::Closing); };
  }

  QWidget* Window() override { return m_window.get(); }
  clsChildWindowEvents* Events() override { return &m_events; }
  clsChildWindowNotices* Notices() override { return &m_notices; }
  void setWinRegistrySection(const QString& s) override {
    Section = s;
    Note(QStringLiteral("setWinRegistrySection ") + s);
  }
  void setErrorLogObj(ErrorLogPtr log) override {
    Log = std::move(log);
    Note(QStringLiteral("setErrorLogObj"));
  }
  void Load() override {
    Loaded = true;
    Note(QStringLiteral("Load"));
  }
  void Unload() override {
    Loaded = false;
    Note(QStringLiteral("Unload"));
  }
  void setCaption(const QString& s) override {
    Caption = s;
    m_window->setWindowTitle(s);
    Note(QStringLiteral("setCaption ") + s);
  }
  void setMenuVisible(const QString& name, bool visible) override {
    if (visible) {
      HiddenMenus.remove(name);
    } else {
      HiddenMenus.insert(name);
    }
  }
  void setToolbarButtonVisible(int index, bool visible) override {
    if (visible) {
      HiddenButtons.remove(index);
    } else {
      HiddenButtons.insert(index);
    }
  }

  QString Name() const { return m_name; }
  // The notices a test raises as the child would.
  clsChildWindowNotices* FakeNotices() { return &m_notices; }

 protected:
  void Note(const QString& what) {
    if (m_journal) m_journal->append(m_name + QLatin1Char('.') + what);
  }

 private:
  QString m_name;
  clsVexaChildJournal m_journal;
  std::unique_ptr<clsFakeChildWindow> m_window;
  clsChildWindowEvents m_events;
  clsChildWindowNotices m_notices;
};
