#pragma once
// Key codes of hot keys and accelerators: a character key is its character code, a
// function or other virtual key is 65536 + its virtual-key code; Alt adds 262144,
// Ctrl 524288 and Shift 131072.
namespace gui {

inline constexpr int K_VK = 65536;
inline constexpr int K_SHIFT_FLAG = 131072;
inline constexpr int K_ALT_FLAG = 262144;
inline constexpr int K_CTRL_FLAG = 524288;

// Virtual-key codes.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F1 = 0x70;

inline constexpr int K_BS = 8;
inline constexpr int K_TAB = 9;
inline constexpr int K_ENTER = 13;
inline constexpr int K_ESC = 27;
inline constexpr int K_F1 = K_VK + VK_F1;      // 65648
inline constexpr int K_F2 = K_F1 + 1;
inline constexpr int K_F3 = K_F1 + 2;
inline constexpr int K_F4 = K_F1 + 3;
inline constexpr int K_F5 = K_F1 + 4;
inline constexpr int K_F6 = K_F1 + 5;
inline constexpr int K_F7 = K_F1 + 6;
inline constexpr int K_F8 = K_F1 + 7;
inline constexpr int K_F9 = K_F1 + 8;
inline constexpr int K_F10 = K_F1 + 9;
inline constexpr int K_F11 = K_F1 + 10;
inline constexpr int K_F12 = K_F1 + 11;
inline constexpr int K_ALT_F11 = K_ALT_FLAG + K_F11;          // 327802
inline constexpr int K_ALT_F12 = K_ALT_FLAG + K_F12;          // 327803
inline constexpr int K_ALT_DEL = K_ALT_FLAG + K_VK + VK_DELETE;   // 327726
inline constexpr int K_CTRL_PGDN = K_CTRL_FLAG + K_VK + VK_NEXT;  // 589858

} // namespace gui
