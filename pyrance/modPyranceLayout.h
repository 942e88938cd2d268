#pragma once
// The controls the Pyrance window holds, with their captions, design texts,
// combo items and tool tips, in the window's control order, and where each
// stands: on which page, in which frame, on which line.
class clsPyranceControls;

namespace modPyranceLayout {
inline constexpr int TabCount = 6;
inline constexpr int PageCount = 8;
// The tab a page belongs to: picTab(6) to tab 2, picTab(7) to tab 1.
int TabOfPage(int page);
// The captions of the tabs of tabFeature, by tab.
const char* TabCaption(int tab);
// Fills an empty registry with every control of the window.
void Build(clsPyranceControls& controls);
}  // namespace modPyranceLayout
