#pragma once
// Loader entry points of libpanelry, for hosts that load the library at run
// time (dlopen/dlsym) instead of linking it. Results are 32-bit status codes:
// 0 success, 1 "false", negative values failures.
#include "framectl/PanelryExport.h"

#include <cstdint>

class QWidget;

// Makes a new frame (a Panelry) inside parent; name is its instance name and
// first caption.
using PanelryFactory = QWidget* (*)(QWidget* parent, const char* name);

inline constexpr int32_t PanelryOk = 0;
inline constexpr int32_t PanelryFalse = 1;
inline constexpr int32_t PanelryClassNotAvailable = int32_t(0x80040111u);
inline constexpr int32_t PanelryInvalidArgument = int32_t(0x80070057u);

// The class identifier and program identifier the frame answers to.
inline constexpr const char* PanelryClassId = "{929C5F79-8CB9-4899-AFCB-DF4397B1F49A}";
inline constexpr const char* PanelryProgId = "PanelryProject.Panelry";

extern "C" {
// Hands out the factory of the class named by classId (its class identifier,
// braces optional, any letter case, or its program identifier).
PANELRY_EXPORT int32_t DllGetClassObject(const char* classId, PanelryFactory* factory);
// PanelryOk when no frame made by this library is alive, else PanelryFalse.
PANELRY_EXPORT int32_t DllCanUnloadNow(void);
// Nothing to register on this platform: a host finds the library by path.
PANELRY_EXPORT int32_t DllRegisterServer(void);
PANELRY_EXPORT int32_t DllUnregisterServer(void);
}
