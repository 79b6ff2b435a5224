/// @file
/// The menu model in one include: TPopupMenu, TMenuItem and the shortcuts
/// of menu items.
#pragma once

#include <brix/vcl/MenuItem.h>
#include <brix/vcl/PopupMenu.h>
#include <brix/vcl/ShortCut.h>
