#pragma once
#include "engine/input/GamePad.h"

#include <SDL.h>

namespace Orvane
{
// A game controller opened through SDL's game-controller interface. Owns the opened controller and closes it
// when deleted. Rumble goes through SDL_GameControllerRumble: the older haptic interface sees no device for
// many pads.
//
// The static handlers are what the application's event pump calls for the controller events; they create,
// feed and delete the pads held by GamePadManager::instance, and do nothing without one.
class GamePad_SDL : public GamePad
{
public:
    // Axis values inside these bounds read as 0.
    static constexpr int LEFT_STICK_DEAD_ZONE = 7849;
    static constexpr int RIGHT_STICK_DEAD_ZONE = 8689;
    static constexpr int TRIGGER_DEAD_ZONE = 30;
    // The right trigger counts as a button only past this share of the trigger's range.
    static constexpr float RIGHT_TRIGGER_BUTTON_THRESHOLD = 0.3f;
    // Motors are started for this long and stopped by the engine when the rumble's own duration has run out.
    static constexpr Uint32 MOTOR_RUN_MS = 20000;

    GamePad_SDL(int slot, SDL_GameController* controller, SDL_JoystickID instance_id);
    ~GamePad_SDL() override;

    bool is_connected() const override { return connected; }
    void set_motors(float left, float right) override;
    void update(float elapsed_ms) override;

    // SDL_CONTROLLERDEVICEADDED: opens the controller and gives it the lowest free slot. A fifth controller gets
    // no pad (and is closed again). Returns the new pad or nullptr.
    static GamePad_SDL* on_controller_added(int device_index);
    // SDL_CONTROLLERDEVICEREMOVED: deletes the pad of that instance id; the other pads keep their slots.
    static void on_controller_removed(SDL_JoystickID instance_id);
    // SDL_CONTROLLERAXISMOTION and SDL_CONTROLLERBUTTONDOWN/UP: write the pad's incoming state. Events for an
    // instance id that no pad has are ignored.
    static void on_controller_axis(const SDL_ControllerAxisEvent& event);
    static void on_controller_button(const SDL_ControllerButtonEvent& event);
    // SDL_GameControllerButton to PadButton; unknown buttons act as A.
    static int translate_pad_button(int sdl_button);
    static GamePad_SDL* find_by_instance_id(SDL_JoystickID instance_id);

    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance_id = -1;
    bool connected = false;
};
} // namespace Orvane
