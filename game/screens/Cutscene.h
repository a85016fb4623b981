#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Object2d.h"

namespace Murkhollow
{
// A full-screen overlay of the in-game screen shown page by page while the screen is in its cutscene state (the
// tutorial, the floor-entry banner). The screen adds it to its interface scene and takes it out again when it
// leaves that state. So far the pages are only counted; their pictures and texts come with the story screens.
class Cutscene : public Orvane::Object2d, public Orvane::AnimationController
{
public:
    Cutscene(const Orvane::Vector2<float>& screen_size, float depth_value);

    // The next page, or finish after the last one.
    void next_page();
    // Every page takes the new screen size.
    void resize_pages(int width, int height);
    // What happens when the last page is left; nothing here.
    virtual void finish();

    int page_count = 1;
    int current_page = 0;
};
} // namespace Murkhollow
