#include "game/screens/VictorySplashScreen.h"
#include "engine/core/ScreenManager.h"

namespace Murkhollow
{
VictorySplashScreen::VictorySplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size)
{
    name = "VictoryScreen";
    depth = depth_value;
    size = screen_size;
}

void VictorySplashScreen::show_page(int i)
{
    if (i >= page_count)
    {
        if (Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
        return;
    }
    current_page = i;
}

void VictorySplashScreen::resize(int width, int height)
{
    size = Orvane::Vector2<float>(static_cast<float>(width), static_cast<float>(height));
}
} // namespace Murkhollow
