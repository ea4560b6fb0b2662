// Which picture mode the terminal gets. The environment decides when it
// can: the setting KELO_GRAPHICS ("kitty", "sixels", "symbols" or "none")
// first, then what the terminal's environment tells (tmux and the Linux
// console: symbols; kitty, iTerm2 or a terminal known to draw sixels). When it does not settle it,
// the terminal is asked, once at start-up before the display is taken: the
// kitty graphics query and the primary device attributes (attribute 4 means
// sixels), with a short timeout.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace kelo::platform {

// KELO_GRAPHICS: the words in any letter case; anything else is Detect.
enum class GraphicsSetting { Detect, Kitty, Sixels, Symbols, None };
GraphicsSetting GraphicsSettingOf(std::string_view value);

// The two queries, in the order sent: the kitty graphics query (a 1 x 1
// image that is only checked, never shown), then the primary device
// attributes, which every terminal answers, and answers last.
inline constexpr std::string_view kGraphicsQueries = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

struct TerminalAnswers {
  bool kitty = false;     // the graphics query was answered OK
  bool sixels = false;    // the device attributes include 4
  bool complete = false;  // the device attributes have arrived
  std::string keys;       // the bytes that answer nothing: keys typed meanwhile, in order
};

// Reads the answers out of the bytes the terminal sent back. The answers
// (the device attributes, and any application program command such as
// kitty's "ESC _ G ... ESC \") are taken out whole; one cut short at the
// end stays with the keys, where the key decoder drops it once the rest
// has come.
TerminalAnswers ParseTerminalAnswers(std::string_view bytes);

// Sends the queries to the terminal on `out` and reads from `in` until the
// device attributes have arrived or `timeoutMs` has passed, with echo off
// so that nothing of the answers reaches the screen, then clears the
// cursor's line. Returns the bytes read; empty when `in` is no terminal.
std::string AskTerminal(int in, int out, int timeoutMs);

struct PictureChoice {
  bool canShow = true;  // false: the setting "none", no pictures at all
  PictureMode mode = PictureMode::Symbols;
  std::string typedAhead;  // keys that came while the terminal was asked (TerminalAnswers::keys)
};

// The choice for an environment ("NAME=value" entries); `ask` asks the
// terminal and is called only when the environment does not settle it, and
// what it reads besides the answers is kept as typed-ahead keys.
PictureChoice ChoosePictureMode(const std::vector<std::string>& environment, const std::function<std::string()>& ask);

// The same for this process and its terminal (standard input and output).
PictureChoice ChoosePictureMode();

}  // namespace kelo::platform
