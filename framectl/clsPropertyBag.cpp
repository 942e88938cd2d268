/*
 * Reads and writes named values against a default the caller passes each time.
 */
#include "framectl/clsPropertyBag.h"

QVariant clsPropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const auto it = m_values.constFind(name);
  return it == m_values.constEnd() ? defaultValue : it.value();
}

void clsPropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                   const QVariant& defaultValue) {
  // Without the removal, an earlier stored value would come back after a return to default.
  if (value == defaultValue)
    m_values.remove(name);
  else
    m_values.insert(name, value);
}
