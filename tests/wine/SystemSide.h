// What a test does to a program's windows from the system's side, in plain
// types (SystemSide.cpp includes only the system's headers).
#pragma once

#include <cstdint>
#include <string>

namespace systemside {

/// The client size of the top-level window with this title; false when none.
bool ClientSize(const std::string& title, int& width, int& height);
/// The pixel (0x00RRGGBB) the system shows at client (x, y) of that window.
std::uint32_t PixelAt(const std::string& title, int x, int y);
/// Presses and releases a key (a VK_ value) through the system's input.
void TypeKey(unsigned vk);
/// Moves the pointer to client (x, y) of the window through the system's input.
void MovePointer(const std::string& title, int x, int y);
/// Whether the system's current cursor is its sizing shape (north-west to south-east).
bool CursorIsSizeNWSE();
/// Maximises the window as its title bar's button would.
void Maximize(const std::string& title);
/// Asks the window to close as its title bar's button would.
void RequestClose(const std::string& title);

}  // namespace systemside
