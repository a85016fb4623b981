#pragma once
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class Object2d;
}

namespace Murkhollow
{
// One full-screen story or information panel (the floor banner, the intro's pages, the campfire scene). A page is
// no scene object: an owner keeps a list of pages and the index of the current one and draws, lays out, shows,
// hides and skips it. The page owns the objects of both lists and releases them when it goes.
class Page
{
public:
    explicit Page(const Orvane::Vector2<float>& size);
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Every object of drawables, then of late_drawables.
    virtual void draw();
    virtual void update(float& elapsed_ms);
    // Lays the page out for screen_size, which the owner writes first.
    virtual void resize(int width, int height);
    virtual void set_depth(float depth);
    virtual void show();
    virtual void hide();
    // The player wants to move on; the base page is done at once.
    virtual void skip();

    std::vector<Orvane::Object2d*> drawables;
    std::vector<Orvane::Object2d*> late_drawables;
    Orvane::Vector2<float> screen_size;
    bool finished = false;
};
} // namespace Murkhollow
