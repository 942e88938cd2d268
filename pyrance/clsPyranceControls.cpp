/*
 * Holds the panel's controls in one vector, with a hash from key to position and a parallel vector
 * of parsed Tags. Setters compare first, store, then signal, so listeners see the new state. No
 * control is ever removed, which keeps ids stable.
 */
#include "pyrance/clsPyranceControls.h"

QString PyranceControl::Key() const {
  if (index < 0) return array;
  return array + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

clsPyranceControls::clsPyranceControls(QObject* parent) : QObject(parent) {}

// A duplicate is refused before anything is stored. Both vectors must grow together, since an id
// indexes each of them.
int clsPyranceControls::Add(const PyranceControl& c) {
  const QString key = c.Key();
  if (m_byKey.contains(key)) return -1;
  m_controls.push_back(c);
  m_tagNumbers.push_back(ParseTag(c.tag));
  ++m_tagRevision;
  const int id = int(m_controls.size()) - 1;
  m_byKey.insert(key, id);
  return id;
}

int clsPyranceControls::Find(const QString& array, int index) const {
  PyranceControl probe;
  probe.array = array;
  probe.index = index;
  return FindKey(probe.Key());
}

int clsPyranceControls::FindKey(const QString& key) const { return m_byKey.value(key, -1); }

// The pointer leads into the vector's storage, so a later Add may invalidate it.
const PyranceControl* clsPyranceControls::Get(const QString& array, int index) const {
  const int id = Find(array, index);
  return id < 0 ? nullptr : &m_controls[size_t(id)];
}

std::vector<int> clsPyranceControls::Children(const QString& parentKey) const {
  std::vector<int> ids;
  for (int i = 0; i < Count(); ++i)
    if (m_controls[size_t(i)].parent == parentKey) ids.push_back(i);
  return ids;
}

// The return leaves the setter itself, so a change mirrored back with the same value ends here
// without a second signal. An invalid id throws in Mut.
#define PYRANCE_SET(field, value)        \
  do {                                   \
    PyranceControl& c = Mut(id);         \
    if (c.field == (value)) return;      \
    c.field = (value);                   \
    emit Changed(id);                    \
  } while (0)

void clsPyranceControls::SetText(int id, const QString& v) { PYRANCE_SET(text, v); }
void clsPyranceControls::SetToolTip(int id, const QString& v) { PYRANCE_SET(toolTip, v); }
// Written out because the parsed number and the revision must be current before Changed reaches a
// listener.
void clsPyranceControls::SetTag(int id, const QString& v) {
  PyranceControl& c = Mut(id);
  if (c.tag == v) return;
  c.tag = v;
  m_tagNumbers[size_t(id)] = ParseTag(v);
  ++m_tagRevision;
  emit Changed(id);
}
void clsPyranceControls::SetEnabled(int id, bool v) { PYRANCE_SET(enabled, v); }
void clsPyranceControls::SetVisible(int id, bool v) { PYRANCE_SET(visible, v); }
void clsPyranceControls::SetBackColor(int id, uint32_t v) { PYRANCE_SET(backColor, v); }
void clsPyranceControls::SetFillColor(int id, uint32_t v) { PYRANCE_SET(fillColor, v); }
void clsPyranceControls::SetChecked(int id, bool v) { PYRANCE_SET(checked, v); }

#undef PYRANCE_SET

void clsPyranceControls::SetBorder(int id, uint32_t color, int width) {
  PyranceControl& c = Mut(id);
  if (c.borderColor == color && c.borderWidth == width) return;
  c.borderColor = color;
  c.borderWidth = width;
  emit Changed(id);
}

bool clsPyranceControls::SetListIndex(int id, int v) {
  PyranceControl& c = Mut(id);
  // With three items, -1 to 2 are accepted; an empty list takes only -1.
  if (c.kind != PyranceControlKind::ComboBox || v < -1 || v >= c.items.size()) return false;
  if (c.listIndex != v) {
    c.listIndex = v;
    emit Changed(id);
  }
  emit ListIndexSet(id);
  return true;
}

// " 12 " gives 12 and "-1" gives -1; an empty Tag or "1.5" gives no number.
std::optional<int> clsPyranceControls::ParseTag(const QString& tag) {
  bool ok = false;
  const int v = tag.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// On false, value is left as it was. An id of -1 throws, so check the result of Find first.
bool clsPyranceControls::TagNumber(int id, int& value) const {
  const std::optional<int>& v = m_tagNumbers.at(size_t(id));
  if (!v) return false;
  value = *v;
  return true;
}

bool clsPyranceControls::IsBound(int id) const {
  int v = 0;
  return TagNumber(id, v) && v >= 0;
}
