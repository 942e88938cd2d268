/*
 * Takes the station's child windows through their life: they are created together, loaded one at a
 * time by table index, shown on demand, then unloaded and released at the end. CreateAll has to
 * come first, since LoadChild and Show find nothing to work on for a child that was not made. The
 * calls on a child run as separate steps through the owner, which also supplies the log and is
 * told before and after each load.
 */
#include "vexastation/clsVexaChildHost.h"

#include "common/modProgram.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

IVexaChildWindow* clsVexaChildHost::Child(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  const VexaChildRow& r = m_rows.at(size_t(i));
  return r.Slot ? r.Slot->Child() : nullptr;
}

void clsVexaChildHost::CreateAll(const std::source_location& where) {
  for (const VexaChildRow& r : m_rows)
    Step(
        [&] {
          if (r.Slot) r.Slot->Create();
        },
        where);
}

void clsVexaChildHost::LoadChild(int i) {
  IVexaChildWindow* c = Child(i);
  if (!c) return;
  const VexaChildRow& t = Row(i);
  auto section = [&] {
    Step([&] {
      if (!t.Section.isEmpty()) c->setWinRegistrySection(t.Section);
    });
  };
  auto load = [&] {
    Step([&] { m_site.ChildLoading(i); });
    Step([&] { c->Load(); });
  };
  auto log = [&] { Step([&] { c->setErrorLogObj(m_site.ChildLog()); }); };
  using F = VexaChildRow::FirstSteps;
  switch (t.Order) {
    case F::SectionLoadLog:
      section();
      load();
      log();
      break;
    case F::SectionLogLoad:
      section();
      log();
      load();
      break;
    case F::LogSectionLoad:
      log();
      section();
      load();
      break;
  }
  Step([&] {
    if (t.SetCaption)
      c->setCaption(t.Name + QStringLiteral(" - ") + modProgram::ProgramTitle + QStringLiteral(" - ") +
                    modProgram::CompanyName);
  });
  Step([&] {
    for (const QString& m : t.HiddenMenus) c->setMenuVisible(m, false);
  });
  Step([&] {
    for (int b : t.HiddenButtons) c->setToolbarButtonVisible(b, false);
  });
  m_site.ChildLoaded(i, *c);
}

// False means only that there is no window; a step that failed still gives true.
bool clsVexaChildHost::Show(int i, const std::source_location& where) {
  IVexaChildWindow* c = Child(i);
  QWidget* w = c ? c->Window() : nullptr;
  if (!w) return false;
  Step([&] { w->show(); }, where);
  Step(
      [&] {
        if (Row(i).RaiseOnShow) {
          w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
          w->raise();
          w->activateWindow();
        } else {
          c->Restore();
        }
      },
      where);
  return true;
}

void clsVexaChildHost::UnloadAll(const std::source_location& where) {
  std::vector<size_t> order(m_rows.size());
  std::iota(order.begin(), order.end(), size_t(0));
  // Sorts indices, not the rows, because callers name a child by its row index. Equal ranks keep
  // table order: ranks 2, 0, 0 unload as rows 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return m_rows[a].UnloadRank < m_rows[b].UnloadRank; });
  for (size_t k : order) {
    IVexaChildSlot* s = m_rows[k].Slot;
    if (!s) continue;
    Step(
        [&] {
          if (IVexaChildWindow* c = s->Child()) c->Unload();
        },
        where);
    // A step of its own, so a child whose Unload fails is still released.
    Step([&] { s->Release(); }, where);
  }
}
