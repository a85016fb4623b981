#include "game/screens/DeathSplashScreen.h"
#include "engine/core/ScreenManager.h"

namespace Murkhollow
{
DeathSplashScreen::DeathSplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size)
{
    name = "DeathScreen";
    depth = depth_value;
    size = screen_size;
}

void DeathSplashScreen::show_page(int i)
{
    if (i >= page_count)
    {
        if (Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
        return;
    }
    current_page = i;
}

void DeathSplashScreen::resize(int width, int height)
{
    size = Orvane::Vector2<float>(static_cast<float>(width), static_cast<float>(height));
}
} // namespace Murkhollow
