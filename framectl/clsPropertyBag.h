#pragma once
// The store a host keeps a frame's properties in: a map from property name
// to value. A value equal to its default is left out, so a store holds only
// what differs from a fresh frame. Hosts keep it as a QVariantMap (Values())
// and may persist that map however they like, e.g. in a QSettings group.
#include "framectl/PanelryExport.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class PANELRY_EXPORT clsPropertyBag {
 public:
  clsPropertyBag() = default;
  explicit clsPropertyBag(QVariantMap values) : m_values(std::move(values)) {}

  // The stored value, or defaultValue when the store has none.
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const;
  // Stores value, or removes the entry when value equals defaultValue.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

  bool Contains(const QString& name) const { return m_values.contains(name); }
  const QVariantMap& Values() const { return m_values; }

 private:
  QVariantMap m_values;
};
