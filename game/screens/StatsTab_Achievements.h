#pragma once
#include "game/screens/StatsTab.h"

#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// The feats tab: the 26 achievements from 0 at the top, each with its picture, name and progress. Built once when
// the window is made, so feats earned later show in the next main menu's window.
class StatsTab_Achievements : public StatsTab
{
public:
    StatsTab_Achievements(const Orvane::Vector2<float>& tab_size, StatsTable* owner_table);
    ~StatsTab_Achievements() override;

    void update(float elapsed_ms) override;
    void set_depth(float value) override;
    void set_active(bool value) override;
    void move_to(const Orvane::Vector2<float>& at) override;
    void draw() override;

    void build_rows();
    void add_row(int id, const std::string& achievement_name);

    bool loading = true;
    Orvane::Font* loading_label = nullptr;
};
} // namespace Murkhollow
