#pragma once
#include "game/screens/CampfirePage.h"
#include "game/screens/VictorySplashScreen.h"

namespace Orvane
{
class Camera2d;
}

namespace Murkhollow
{
// The campfire after the win: the heroes talk over the victory overlay's veil with a camera of their own (world
// (0, 0) at the screen centre), then all walk off; the page stays until the player moves on. The scene is drawn
// unlit: its light map would have to clear the back buffer in the middle of the in-game screen's frame.
class VictorySplashScreen::StoryEndPage2 : public CampfirePage
{
public:
    static constexpr float COMPACT_ZOOM = 0.75f;

    explicit StoryEndPage2(const Orvane::Vector2<float>& size);
    ~StoryEndPage2() override;

    // The scene through its own camera, then the batch goes back to the current camera's view.
    void draw() override;
    // The camera takes the new size.
    void resize(int width, int height) override;
    void next_line() override;
    void next_line_rackan();
    void next_line_omphar();
    static const Script& rackan_script();
    static const Script& omphar_script();

    Orvane::Camera2d* camera = nullptr;
};
} // namespace Murkhollow
