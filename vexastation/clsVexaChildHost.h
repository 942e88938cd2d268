#pragma once
// The VEXA work station's child windows as rows of one table. A row says
// what a child is given while the station loads (its settings section, its
// window name and caption, the menus and toolbar buttons it must not show,
// the order of its first steps), how it comes forward
// when shown, and where it stands in the unload order; its adapter
// (clsVexaChildSlot) creates the child and owns it, and gives the station
// the child's own interface. A new child is one row and one adapter.
//
// Each step runs on its own through the owner's step runner: a child that
// fails one step still gets the others.
#include "vexachildren/IVexaChildWindow.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

class QWidget;

// One child's adapter: it makes the child from its creator and owns it.
class IVexaChildSlot {
 public:
  virtual ~IVexaChildSlot() = default;
  virtual void Create() = 0;
  virtual IVexaChildWindow* Child() const = 0;
  virtual void Release() = 0;
};

template <typename T>
class clsVexaChildSlot final : public IVexaChildSlot {
 public:
  using Creator = std::function<std::unique_ptr<T>()>;
  explicit clsVexaChildSlot(Creator creator = {}) : m_creator(std::move(creator)) {}
  void Create() override {
    if (m_creator) m_child = m_creator();
  }
  IVexaChildWindow* Child() const override { return m_child.get(); }
  void Release() override { m_child.reset(); }
  T* get() const { return m_child.get(); }
  T* operator->() const { return m_child.get(); }
  explicit operator bool() const { return m_child != nullptr; }

 private:
  Creator m_creator;
  std::unique_ptr<T> m_child;
};

struct VexaChildRow {
  enum class FirstSteps { SectionLoadLog, SectionLogLoad, LogSectionLoad };
  QString Section;          // empty: the child keeps its own
  QString Name;             // its window name, for captions and the port status
  bool SetCaption = false;  // the station gives it its caption at load
  QString StickCaption;     // its entry in the station's two Stick to menus
  QStringList HiddenMenus;
  QVector<int> HiddenButtons;  // from 1
  FirstSteps Order = FirstSteps::SectionLoadLog;
  // Shown: un-minimised, raised and activated; else the child's own Restore.
  bool RaiseOnShow = false;
  int UnloadRank = 0;  // lower unloads first
  IVexaChildSlot* Slot = nullptr;
};

// What the host needs of its owner.
class IVexaChildHostSite {
 public:
  virtual ~IVexaChildHostSite() = default;
  virtual bool ChildStep(const std::function<void()>& step, const std::source_location& where) = 0;
  virtual ErrorLogPtr ChildLog() = 0;
  // Just before the child of row intIndex loads (its handlers).
  virtual void ChildLoading(int /*intIndex*/) {}
  // Once its caption, menus and buttons are set: its position, relays.
  virtual void ChildLoaded(int /*intIndex*/, IVexaChildWindow& /*child*/) {}
};

class clsVexaChildHost {
 public:
  explicit clsVexaChildHost(IVexaChildHostSite& site) : m_site(site) {}

  void AddRow(VexaChildRow row) { m_rows.push_back(std::move(row)); }
  int Count() const { return int(m_rows.size()); }
  const VexaChildRow& Row(int intIndex) const { return m_rows.at(size_t(intIndex)); }
  // Null when the index has no row or its child was not made.
  IVexaChildWindow* Child(int intIndex) const;

  // Every row's child is made before any of them loads. A skipped step of
  // CreateAll, Show or UnloadAll is logged at the caller's place.
  void CreateAll(const std::source_location& where = std::source_location::current());
  // One child's load steps, in its row's order.
  void LoadChild(int intIndex);
  // The window shown and brought forward; false without a window.
  bool Show(int intIndex, const std::source_location& where = std::source_location::current());
  // Each child unloads and is released, in unload order.
  void UnloadAll(const std::source_location& where = std::source_location::current());

 private:
  bool Step(const std::function<void()>& step, const std::source_location& where = std::source_location::current()) {
    return m_site.ChildStep(step, where);
  }
  IVexaChildHostSite& m_site;
  std::vector<VexaChildRow> m_rows;
};
