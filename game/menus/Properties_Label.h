#pragma once
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

namespace Murkhollow
{
class StatusEffect;

// The framed panel that tells the player what a thing is. One panel, Properties_Label::instance, serves the mouse
// interface; the game-pad windows and the effect row's icons own panels of their own. So far it describes status
// effects only by name: it remembers the effect it was asked to show and where, takes its place there and shows
// its background. The rows, texts and action buttons join with the in-game menus.
class Properties_Label : public Orvane::Sprite
{
public:
    static Properties_Label* instance;
    static constexpr const char* SHEET = "game_menus";
    static constexpr const char* BACKGROUND = "props_label_bkg";
    // The background lies this far behind everything the panel draws over it.
    static constexpr float BACKGROUND_BEHIND = 0.000001f;

    // With owns_instance the panel becomes Properties_Label::instance until it goes.
    Properties_Label(bool owns_instance, float depth_value);
    ~Properties_Label() override;
    Properties_Label(const Properties_Label&) = delete;
    Properties_Label& operator=(const Properties_Label&) = delete;

    // Hides and forgets what it showed.
    virtual void clear();
    // Shows the panel for the effect with its top-left corner at `at`.
    void add_status_effect_rows(StatusEffect* effect, const Orvane::Vector2<float>& at);
    // Everything at d, the background just behind it.
    void set_depth(float d);
    // The background, while visible.
    void draw() override;

    StatusEffect* shown_effect = nullptr; // the last effect asked for; not owned
    Orvane::Vector2<float> requested_at;  // where it was asked for
    int fills = 0;                        // how many times a panel was filled
    float content_depth = 0.0f;           // the depth last given to set_depth
    bool keep_width = false;              // the layout leaves the size alone (the pad panel)
    bool keep_height = false;
    bool owns_instance = false;
};
} // namespace Murkhollow
