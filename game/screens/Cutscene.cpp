/*
 * Draws one page at a time from an owned list and steps forward through it, handing over to the
 * overridable finish when no page follows the current one.
 */
#include "game/screens/Cutscene.h"
#include "game/screens/Page.h"

namespace Murkhollow
{
Cutscene::Cutscene(const Orvane::Vector2<float>& screen_size, float depth_value)
{
    name = "Cutscene";
    size = screen_size;
    depth = depth_value;
}

Cutscene::~Cutscene()
{
    for (Page* page : pages)
        delete page;
    pages.clear();
}

void Cutscene::draw()
{
    if (current_page >= 0 && static_cast<size_t>(current_page) < pages.size())
        pages[static_cast<size_t>(current_page)]->draw();
}

void Cutscene::next_page()
{
    // With two pages, index 0 gives 1 < 2 and advances, while index 1 goes to finish.
    if (static_cast<size_t>(current_page) + 1 < pages.size())
    {
        ++current_page;
        return;
    }
    finish();
}

void Cutscene::resize_pages(int width, int height)
{
    size = Orvane::Vector2<float>(static_cast<float>(width), static_cast<float>(height));
    for (Page* page : pages)
    {
        page->screen_size = size;
        page->resize(width, height);
    }
}

void Cutscene::finish()
{
}
} // namespace Murkhollow
