#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Color.h"
#include "game/screens/Page.h"

#include <string>
#include <vector>

namespace Orvane
{
class Mesh;
class Object2d;
class RenderTarget;
class Sprite;
class Texture;
} // namespace Orvane

namespace Murkhollow
{
class DialogStory;
class DungeonLight;

// The four heroes around a campfire in the dark, talking in a speech balloon line after line: the scene of the
// intro's second page and of the victory's end page. The page owns its heroes, fire and shadow (in drawables), both
// balloons, the fire's light and the light map's texture and mesh. Its script runs one step per balloon line: each
// step raises `line`, says the line and binds itself to run again when the line's time is up. The dungeon named
// "rackan" has a script of its own; every other dungeon gets the omphar script.
class CampfirePage : public Page
{
public:
    // What a script step does besides its line.
    enum StepAction
    {
        Step_Line = 0,
        Step_CampfireMusic,           // the campfire track starts
        Step_ScratchAndCampfireMusic, // a record scratch, then the campfire track
        Step_PlayerWalksOff,          // speaker 2 leaves; the balloon stays where it was put
        Step_AllWalkOff,              // every speaker leaves, in speaking order
    };
    // What the weapon word fills; the tombstepper's lines of their own.
    struct ScriptStep
    {
        const char* text; // translated, "" for a pause
        int speaker;
        float duration_ms;
        StepAction action = Step_Line;
        const char* tombstepper_text = nullptr; // said instead by a tombstepper hero
        bool weapon_format = false;             // text is a format filled with the weapon word
    };
    struct Script
    {
        std::vector<ScriptStep> steps;
        bool counts_full_ending = false; // the last step counts the achievement and the statistic
    };

    static constexpr float LINE_SCALE = 1.5f;
    static constexpr int PLAYER_SPEAKER = 2;
    static constexpr float WALK_MS_PER_PIXEL = 800.0f / 220.0f;
    static constexpr float AMBIENT_LIGHT = 0.1f;
    static const Orvane::Color LINE_COLOR;

    // start_line: -2 on the intro page (its title comes first), -1 on the end page.
    CampfirePage(const Orvane::Vector2<float>& size, int start_line);
    ~CampfirePage() override;

    // Lays out, keeps the clear colour and clears to black, and runs the script's next step.
    void show() override;
    void hide() override;
    // One step of the dungeon's script.
    virtual void next_line();
    // The word the omphar script fills in for the hero's weapon.
    static std::string weapon_word();
    // The profile's hero class, or -1 without a hero.
    static int profile_hero_class();
    static bool rackan_dungeon();

    Orvane::Color saved_clear_colour = Orvane::Color(255, 255, 255, 255);
    std::vector<Orvane::Sprite*> speakers;
    std::vector<bool> speaker_in_back_row;
    DialogStory* balloon = nullptr;
    DialogStory* spare_balloon = nullptr;
    int line = -1;
    DungeonLight* fire_light = nullptr;
    Orvane::Texture* light_target = nullptr;
    Orvane::RenderTarget* light_render_target = nullptr; // null: drawn on the back buffer and copied
    bool shown = false;
    Orvane::Mesh* light_mesh = nullptr;

protected:
    // One step of `script`; the steps past its end do nothing.
    void run_script(const Script& script);
    // Draws the fire's light into the light map, through the current camera.
    void render_light_map();
    // The balloon's time is up: it stops counting and the script moves on, once.
    void on_line_expired();
    virtual void on_shown_again() {}
    void walk_off(Orvane::Sprite* speaker);
    void bind_next_line();

    cb::Callback0<void> line_expired;
};
} // namespace Murkhollow
