#pragma once

namespace Murkhollow
{
// The hidden mode: two input sequences watched by the press-start screen; entering either one sets
// hidden_mode_unlocked for the rest of the program run (the pause menu reads it).
//
// The sequences are the build's own choice: the keyboard spells the game's name, M U R K H O L L O W, and the
// pad plays LB RB LB RB, d-pad up, down, left, right, Y, X.
constexpr int HIDDEN_SEQUENCE_LENGTH = 10;
constexpr int hidden_key_sequence[HIDDEN_SEQUENCE_LENGTH] = {77, 85, 82, 75, 72, 79, 76, 76, 79, 87};
constexpr int hidden_pad_sequence[HIDDEN_SEQUENCE_LENGTH] = {8, 9, 8, 9, 0, 1, 2, 3, 13, 12};

// Keys or buttons of each sequence entered so far.
extern int hidden_key_sequence_pos;
extern int hidden_pad_sequence_pos;
// Set when either sequence is completed; never cleared.
extern bool hidden_mode_unlocked;
} // namespace Murkhollow
