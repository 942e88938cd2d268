#pragma once
// The registry of every control of the Pyrance panel by array name and
// index. The shell, the binding, the entry code and the tests address the
// controls here; the window builds one widget per entry and mirrors each
// change both ways. A control's id is its position in the registry, which
// is also the window's control order.
#include "pyrance/PyranceControl.h"

#include <QHash>
#include <QObject>
#include <optional>
#include <vector>

class clsPyranceControls : public QObject {
  Q_OBJECT
 public:
  explicit clsPyranceControls(QObject* parent = nullptr);

  // Adds a control; returns its id. A key that exists already is refused (-1).
  int Add(const PyranceControl& c);

  int Count() const { return int(m_controls.size()); }
  const PyranceControl& At(int id) const { return m_controls.at(size_t(id)); }
  // -1 when the window holds no such control.
  int Find(const QString& array, int index = -1) const;
  int FindKey(const QString& key) const;
  const PyranceControl* Get(const QString& array, int index = -1) const;
  std::vector<int> Children(const QString& parentKey) const;

  // Each setter emits Changed when the value changes.
  void SetText(int id, const QString& v);
  void SetToolTip(int id, const QString& v);
  void SetTag(int id, const QString& v);
  void SetEnabled(int id, bool v);
  void SetVisible(int id, bool v);
  void SetBackColor(int id, uint32_t v);
  void SetFillColor(int id, uint32_t v);
  void SetBorder(int id, uint32_t color, int width);
  void SetChecked(int id, bool v);
  // Sets a combo box's list position (-1 for none). Like the platform the
  // panel was made on, every set runs the combo's click handler, even when
  // the position does not change: ListIndexSet follows each accepted set.
  // A position the list does not have is refused (false) and runs nothing.
  bool SetListIndex(int id, int v);

  // The Tag read as a number; false when it is not one.
  bool TagNumber(int id, int& value) const;
  // The Tag read as a number is 0 or above.
  bool IsBound(int id) const;
  // Counts the changes of any Tag (and the controls added): what was worked
  // out from the Tags holds while it stays the same.
  quint64 TagRevision() const { return m_tagRevision; }

 signals:
  void Changed(int id);
  void ListIndexSet(int id);

 private:
  PyranceControl& Mut(int id) { return m_controls.at(size_t(id)); }
  static std::optional<int> ParseTag(const QString& tag);
  std::vector<PyranceControl> m_controls;
  // Each control's Tag read as a number, parsed when the Tag is set: the
  // read-back display looks every slot's up for every item.
  std::vector<std::optional<int>> m_tagNumbers;
  QHash<QString, int> m_byKey;
  quint64 m_tagRevision = 0;
};
