#pragma once
#include "engine/core/Sprite.h"
#include "game/screens/Page.h"

#include <vector>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// One row of the statistics page: a small page mark (the sprite itself) left of its text.
class StatisticLine : public Orvane::Sprite
{
public:
    StatisticLine(const std::string& font_name, int font_size);
    ~StatisticLine() override;
    StatisticLine(const StatisticLine&) = delete;
    StatisticLine& operator=(const StatisticLine&) = delete;

    void draw() override;

    Orvane::Font* text = nullptr; // owned
};

// The run's figures, one row each: adventure points, time played, the run's counters and the monsters killed.
// The last page of both the death and the victory overlay. The figures are read once, when the page is built.
class StatisticsPage : public Page
{
public:
    // A won run's page shows no gravestone: only a lost one (lost = true) does.
    StatisticsPage(float depth, const Orvane::Vector2<float>& size, bool lost = true);

    void resize(int width, int height) override;
    void build_rows();
    void layout_rows();

    Orvane::Sprite* picture = nullptr;
    // Not owned: every row is also in drawables or late_drawables.
    std::vector<StatisticLine*> rows;
};

// The first page after a death: a red sentence in the middle and the game-over picture in the corner.
class DeathSplashPage1 : public Page
{
public:
    DeathSplashPage1(float depth, const Orvane::Vector2<float>& size);

    void resize(int width, int height) override;

    Orvane::Font* message = nullptr;
    Orvane::Sprite* picture = nullptr;
};

// The pages shown over the floor when the hero has died, on a dark grey veil (the sprite itself): the death
// sentence, then the run's statistics; the input after the last page goes back to the main menu. The in-game
// screen adds it to its interface scene, where it is found by its name "DeathScreen", and routes input to it.
class DeathSplashScreen : public Orvane::Sprite
{
public:
    DeathSplashScreen(float depth_value, const Orvane::Vector2<float>& screen_size);
    ~DeathSplashScreen() override;
    DeathSplashScreen(const DeathSplashScreen&) = delete;
    DeathSplashScreen& operator=(const DeathSplashScreen&) = delete;

    // The veil, then the current page.
    void draw() override;
    // Page i; past the last page the main menu. Pages are neither shown nor hidden: they have nothing to start.
    void show_page(int i);
    void resize(int width, int height);

    static DeathSplashScreen* instance;

    std::vector<Page*> pages; // owned
    int current_page = -1;
};
} // namespace Murkhollow
