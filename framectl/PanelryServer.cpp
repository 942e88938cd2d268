/*
 * Gives a host that loads the library at run time a frame factory by class name, and tells it
 * through the live frame count whether frames still exist.
 */
#include "framectl/PanelryServer.h"

#include "framectl/Panelry.h"

#include <QString>

namespace {

QWidget* CreateFrame(QWidget* parent, const char* name) {
  return new Panelry(parent, name ? QString::fromUtf8(name) : QString());
}

bool NamesFrameClass(const char* classId) {
  QString id = QString::fromLatin1(classId).trimmed();
  if (id.compare(QLatin1String(PanelryProgId), Qt::CaseInsensitive) == 0) return true;
  // Only a missing opening brace adds the pair, so "{929C..." without its closing brace matches
  // nothing.
  if (!id.startsWith(QLatin1Char('{'))) id = QLatin1Char('{') + id + QLatin1Char('}');
  return id.compare(QLatin1String(PanelryClassId), Qt::CaseInsensitive) == 0;
}

}  // namespace

extern "C" {

int32_t DllGetClassObject(const char* classId, PanelryFactory* factory) {
  if (!factory) return PanelryInvalidArgument;
  *factory = nullptr;
  // The caller's pointer is already null here, so neither failure below leaves a stale factory.
  if (!classId) return PanelryInvalidArgument;
  if (!NamesFrameClass(classId)) return PanelryClassNotAvailable;
  *factory = &CreateFrame;
  return PanelryOk;
}

int32_t DllCanUnloadNow(void) { return Panelry::LiveCount() == 0 ? PanelryOk : PanelryFalse; }

int32_t DllRegisterServer(void) { return PanelryOk; }

int32_t DllUnregisterServer(void) { return PanelryOk; }

}
