/*
 * Creates the placeholder window for the Zephrel station and lends it out through Window(), with
 * none of its signals connected here.
 */
#include "terminal/standins/clsZephrelWorkStationStandIn.h"

#include "terminal/standins/clsStandInWindow.h"

clsZephrelWorkStationStandIn::clsZephrelWorkStationStandIn()
    : m_window(std::make_unique<clsStandInWindow>(QStringLiteral("Zephrel Work Station"))) {}

clsZephrelWorkStationStandIn::~clsZephrelWorkStationStandIn() = default;

QWidget* clsZephrelWorkStationStandIn::Window() { return m_window.get(); }
