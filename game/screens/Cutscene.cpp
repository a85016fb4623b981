#include "game/screens/Cutscene.h"

namespace Murkhollow
{
Cutscene::Cutscene(const Orvane::Vector2<float>& screen_size, float depth_value)
{
    name = "Cutscene";
    size = screen_size;
    depth = depth_value;
}

void Cutscene::next_page()
{
    if (current_page + 1 < page_count)
    {
        ++current_page;
        return;
    }
    finish();
}

void Cutscene::resize_pages(int width, int height)
{
    size = Orvane::Vector2<float>(static_cast<float>(width), static_cast<float>(height));
}

void Cutscene::finish()
{
}
} // namespace Murkhollow
