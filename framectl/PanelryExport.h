#pragma once
// Symbols of libpanelry are hidden unless marked; the control's classes and
// the loader entry points are the library's whole public face.
#include <QtCore/qglobal.h>

#if defined(PANELRY_LIBRARY)
#define PANELRY_EXPORT Q_DECL_EXPORT
#else
#define PANELRY_EXPORT Q_DECL_IMPORT
#endif
