#pragma once
#include "support/GuiTestResources.h"

// Stand-ins for the options panel's art on "game_menus": the frame (block 0, stretched by the panel), the box
// (block 1, 24 x 24), its mark (block 2, 16 x 16), the buttons (blocks 3 and 4, 100 x 30) and the close button.
inline void add_options_panel_art(Orvane::ResourceManager& resources)
{
    GuiTestResources::add_sheet(resources, "game_menus",
                                {{"menu_pause", 0, 100, 100},
                                 {"checkbox_ticked", 1, 24, 24},
                                 {"checkbox", 2, 16, 16},
                                 {"props_label_action_btn", 3, 100, 30},
                                 {"props_label_action_btn_hover", 4, 100, 30},
                                 {"close_btn", 7, 20, 20},
                                 {"close_btn_over", 8, 20, 20}});
}
