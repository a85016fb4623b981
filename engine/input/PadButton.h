#pragma once

namespace Orvane
{
// Game-pad button numbers: indexes into a pad's button arrays. The settings file stores controller bindings as
// these numbers, so they must not change.
enum PadButton : int
{
    PadButton_DPadUp = 0,
    PadButton_DPadDown = 1,
    PadButton_DPadLeft = 2,
    PadButton_DPadRight = 3,
    PadButton_Start = 4, // SDL's start and guide buttons
    PadButton_Back = 5,
    PadButton_LeftStick = 6,
    PadButton_RightStick = 7,
    PadButton_LeftShoulder = 8,
    PadButton_RightShoulder = 9,
    PadButton_A = 10,
    PadButton_B = 11,
    PadButton_X = 12,
    PadButton_Y = 13,
    PadButton_LeftTrigger = 14,  // set from the trigger axis
    PadButton_RightTrigger = 15, // set from the trigger axis
};

constexpr int PAD_BUTTON_COUNT = 16;

// Stick y grows downwards, as SDL reports it.
enum StickDirection : int
{
    StickDirection_Up = 1,
    StickDirection_Down = 2,
    StickDirection_Left = 3,
    StickDirection_Right = 4,
};
} // namespace Orvane
