#pragma once
#include "engine/core/Sprite.h"
#include "game/screens/Page.h"

#include <vector>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// The pages shown over the floor when the run is won, on the dark grey veil of the death overlay (the sprite
// itself): the lantern with the congratulation, then the campfire epilogue (not for the "custom" and "rothar"
// dungeons), then the run's statistics; the input after the last page goes back to the main menu. The in-game
// screen names it "VictoryScreen", adds it to its interface scene, starts the ending's music and routes a click or
// the pad's Start or A to it: the keyboard does not advance it, so a key still held from play skips nothing.
class VictorySplashScreen : public Orvane::Sprite
{
public:
    class StoryEndPage;  // the lantern in its glow, with the congratulation under it
    class StoryEndPage2; // the heroes' talk at the campfire after the win

    VictorySplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size);
    ~VictorySplashScreen() override;
    VictorySplashScreen(const VictorySplashScreen&) = delete;
    VictorySplashScreen& operator=(const VictorySplashScreen&) = delete;

    // The veil, then the current page.
    void draw() override;
    // Hides the current page and shows page i (which starts or stops the campfire talk); past the last page the
    // main menu.
    void show_page(int i);
    void resize(int width, int height);

    static VictorySplashScreen* instance;

    std::vector<Page*> pages; // owned
    int current_page = 0;
};

class VictorySplashScreen::StoryEndPage : public Page
{
public:
    static constexpr float LANTERN_SCALE = 7.0f;
    static constexpr float LANTERN_GROW_MS = 1000.0f;
    static constexpr float GLOW_SCALE = 6.0f;
    static constexpr float GLOW_SWELL_SCALE = 8.0f;
    static constexpr float GLOW_SWELL_MS = 25000.0f;
    static constexpr float LANTERN_ABOVE_CENTRE = 30.0f;
    static constexpr float TEXT_GAP = 20.0f;
    static constexpr float TEXT_GAP_COMPACT = 10.0f;
    static constexpr float TEXT_WRAP_SHARE = 0.8f;
    static const Orvane::Color GLOW_COLOR;

    StoryEndPage(float depth, const Orvane::Vector2<float>& size);
    ~StoryEndPage() override;

    // The lantern and its glow, then the text.
    void draw() override;
    // The lantern a little above the centre of the visible screen and the text under the lantern as tall as it is
    // now, so that text laid out while the lantern still grows stands nearer to it.
    void resize(int width, int height) override;

    Orvane::Font* congrats_text = nullptr; // owned, in neither list
    Orvane::Sprite* lantern = nullptr;
    Orvane::Sprite* glow = nullptr;
};
} // namespace Murkhollow
