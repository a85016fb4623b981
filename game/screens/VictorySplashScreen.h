#pragma once
#include "engine/core/Object2d.h"

namespace Murkhollow
{
// The pages shown over the floor when the run is won; leaving the last one goes back to the main menu.
// The in-game screen adds it to its interface scene, named "VictoryScreen". So far the pages are only counted; their
// pictures and texts come with the story screens.
class VictorySplashScreen : public Orvane::Object2d
{
public:
    class StoryEndPage2; // the heroes' talk at the campfire after the win

    VictorySplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size);

    // Page i; past the last page the main menu.
    void show_page(int i);
    void resize(int width, int height);

    int page_count = 1;
    int current_page = 0;
};
} // namespace Murkhollow
