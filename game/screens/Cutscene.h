#pragma once
#include "engine/core/Object2d.h"

#include <vector>

namespace Murkhollow
{
class Page;

// A full-screen overlay of the in-game screen shown page by page while the screen is in its cutscene state (the
// tutorial, the floor-entry banner). The screen adds it to its interface scene, which draws its current page, and
// takes it out again when it leaves that state. Owns its pages.
class Cutscene : public Orvane::Object2d
{
public:
    Cutscene(const Orvane::Vector2<float>& screen_size, float depth_value);
    ~Cutscene() override;

    // The current page; nothing at or past the page count.
    void draw() override;
    // The next page, or finish after the last one.
    void next_page();
    // Every page takes the new screen size and lays itself out again.
    void resize_pages(int width, int height);
    // What happens when the last page is left; nothing here.
    virtual void finish();

    std::vector<Page*> pages;
    int current_page = 0;
};
} // namespace Murkhollow
