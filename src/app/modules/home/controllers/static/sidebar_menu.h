#pragma once

#include <QVariantList>
#include <QVariantMap>

namespace qemi {

// The sections of the home shell. A menu item is a map with the keys id, title, heading, route,
// iconImage and isSelected, and expands (the entry opens in place) and hidden (the sidebar keeps
// it out of sight). In the sidebar table an item's id equals its position.
namespace SidebarMenu {
inline constexpr int home = 0;
inline constexpr int profile = 1;
inline constexpr int videos = 2;
inline constexpr int quiz = 3;
inline constexpr int assignment = 4;
inline constexpr int files = 5;
inline constexpr int discover = 6;
inline constexpr int courseNotes = 7;
inline constexpr int buyBooks = 9;
inline constexpr int contactUs = 12;
inline constexpr int logout = 13;

// The desktop sidebar: 14 items, Home selected.
const QVariantList& sidebarMenuItems();
// The tiles of the mobile search screen: 12 items (no Profile, no Logout), Home selected.
const QVariantList& mobileMenuItems();
} // namespace SidebarMenu

} // namespace qemi
