/*
 * Draws a page's two object lists in order, releases their objects at destruction, and gives the
 * other hooks empty bodies so that a derived page overrides just what it needs.
 */
#include "game/screens/Page.h"
#include "engine/core/Object2d.h"

namespace Murkhollow
{
Page::Page(const Orvane::Vector2<float>& size) : screen_size(size)
{
}

Page::~Page()
{
    for (std::vector<Orvane::Object2d*>* list : {&drawables, &late_drawables})
    {
        for (Orvane::Object2d* object : *list)
        {
            // Null entries are skipped here, so a slot may be empty when the page goes.
            if (object != nullptr)
                object->release();
        }
        list->clear();
    }
}

void Page::draw()
{
    for (Orvane::Object2d* object : drawables)
        object->draw();
    for (Orvane::Object2d* object : late_drawables)
        object->draw();
}

void Page::update(float& elapsed_ms)
{
    (void)elapsed_ms;
}

void Page::resize(int width, int height)
{
    (void)width;
    (void)height;
}

void Page::set_depth(float depth)
{
    (void)depth;
}

void Page::show()
{
}

void Page::hide()
{
}

void Page::skip()
{
    // Only raises the flag; the page stays as it is until its owner reads it.
    finished = true;
}
} // namespace Murkhollow
