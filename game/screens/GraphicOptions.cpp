/*
 * Lets the player pick a resolution, fullscreen and the idle-in-background option. The choices
 * live in selected and the two boxes, and reach ConfigManager, the application and the display
 * only through apply. Both constructors go through build, which reduces the display modes to a
 * sorted list, makes the widgets, places them with layout and then selects the stored settings.
 * Mouse and pad change the same state, but the pad works through a focused row while the mouse
 * acts on whatever it hits. An empty list is allowed: the window then shows the current back
 * buffer size and hides the arrows.
 */
#include "game/screens/GraphicOptions.h"
#include "game/screens/GamepadMode.h"
#include "engine/core/Application.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/menus/CheckBox.h"
#include "game/play/Profile.h"
#include "game/screens/MainScreen.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr int MIN_WIDTH = 1024;
constexpr int MIN_HEIGHT = 720;
const Orvane::Color GRAPHIC_OPTIONS_WHITE(255, 255, 255, 255);
const Orvane::Color GRAPHIC_OPTIONS_FOCUS_YELLOW(255, 255, 0, 255);
// The Apply button is widened when its label leaves less than this in total, and then to the label
// plus WIDENED_LABEL_MARGIN. The second margin is larger, so a widened button passes the test.
constexpr float LABEL_MARGIN = 10.0f;
constexpr float WIDENED_LABEL_MARGIN = 20.0f;
constexpr float IDLE_LABEL_WRAP = 200.0f;
// "Only detected WxH" is longer than "WxH": it starts further left to stay on the panel.
constexpr float LONG_TEXT_SHIFT = 80.0f;
constexpr float GRAPHIC_OPTIONS_CLOSE_IN_FRONT = 0.00001f;
constexpr float CHILDREN_IN_FRONT = 0.001f;
constexpr const char* GRAPHIC_OPTIONS_LAYOUT_FILE = "gui/menu_positions.gui";

bool pad_released(Orvane::GamePad* pad, int button)
{
    return pad->is_button_just_released(button);
}

// Takes text that is already translated. The caller owns the label and must release it.
Orvane::Font* make_graphic_options_label(const std::string& text)
{
    auto* label = new Orvane::Font(ui_font_name(), ui_font_size());
    label->set_text(text);
    label->set_scale(1.0f);
    label->refresh_layout();
    return label;
}

// An empty collection without a Gfx instance, which leads to an empty resolution list.
Orvane::DisplayModeCollection device_modes()
{
    if (Orvane::Gfx::instance == nullptr)
        return {};
    return Orvane::Gfx::instance->get_display_modes();
}
} // namespace

std::vector<Resolution> build_resolution_list(const Orvane::DisplayModeCollection& modes)
{
    std::vector<Resolution> list;
    for (const Orvane::DisplayMode& mode : modes)
    {
        // One short side is enough to drop a mode: 1280x600 goes because 600 is below 720, while
        // 1024x768 stays.
        if (mode.width < MIN_WIDTH || mode.height < MIN_HEIGHT)
            continue;
        // The same size at another refresh rate or pixel format is one choice.
        const bool known =
            std::any_of(list.begin(), list.end(),
                        [&](const Resolution& r) { return r.width == mode.width && r.height == mode.height; });
        if (!known)
            list.push_back({mode.width, mode.height});
    }
    // Sorted by width alone. Being stable, the sort keeps equal widths in the order the modes came
    // in, so 1280x1024 listed before 1280x720 stays before it.
    std::stable_sort(list.begin(), list.end(),
                     [](const Resolution& a, const Resolution& b) { return a.width < b.width; });
    return list;
}

GraphicOptions::GraphicOptions(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    // The position must be set before build, which places the widgets relative to it.
    position = at;
    build(device_modes());
}

// The same window over a given set of modes, without asking Gfx for them.
GraphicOptions::GraphicOptions(const Orvane::Vector2<float>& at, const Orvane::DisplayModeCollection& modes)
    : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = at;
    build(modes);
}

GraphicOptions::~GraphicOptions()
{
    // No null checks are needed, since build makes all nine in either constructor. The list names
    // its element type because the pointers have different types.
    for (Orvane::Object2d* child :
         std::initializer_list<Orvane::Object2d*>{panel, resolution_font, left_arrow, right_arrow, apply_button,
                                                  fullscreen_box, fullscreen_label, idle_box, idle_label})
        child->release();
}

void GraphicOptions::build(const Orvane::DisplayModeCollection& modes)
{
    panel = new Orvane::Sprite("main_menu", "sub_menu");
    panel->position = position;
    // Filled before layout runs, because the place of the resolution text depends on whether the
    // list is empty.
    resolutions = build_resolution_list(modes);

    resolution_font = new Orvane::Font(ui_font_name(), ui_font_size());
    left_arrow = new ImageButton("main_menu", "left_arrow_inactive", "left_arrow_active");
    right_arrow = new ImageButton("main_menu", "right_arrow_inactive", "right_arrow_active");
    // Only a first place; layout moves both arrows to their own spots below.
    left_arrow->set_button_position(position);
    right_arrow->set_button_position(position);

    // Decided once, when the window is built: switching gamepad mode later does not change the
    // kind of Apply button here. The pad version shows X, the button on_pad_button_pressed answers
    // with apply.
    if (gamepad_mode_on())
    {
        auto* pad_button = new ImageButtonGamePadButton();
        pad_button->bind_button(Orvane::PadButton_X, false);
        apply_button = pad_button;
    }
    else
    {
        apply_button = new ImageButton("main_menu", "resolution_apply_btn", "resolution_apply_btn_hover");
    }
    apply_button->set_label(translated("Apply"), ui_font_name(), ui_font_size(), GRAPHIC_OPTIONS_WHITE, 1.0f,
                            Orvane::TextAlignment_Center);
    if (!gamepad_mode_on() && apply_button->get_label() != nullptr)
    {
        const float label_width = apply_button->get_label()->get_width();
        const float button_width = apply_button->get_width();
        // The width test also guards the division below against a button with no width.
        if (button_width > 0.0f && label_width + LABEL_MARGIN > button_width)
        {
            // Only the horizontal scale changes. A label 115 wide on a button 120 wide needs 125,
            // so the scale becomes 135 / 120 = 1.125.
            apply_button->set_scale((label_width + WIDENED_LABEL_MARGIN) / button_width, apply_button->scale.y);
            const float growth = apply_button->get_width() - button_width;
            apply_button->set_button_position(apply_button->position + Orvane::Vector2<float>(growth / 2.0f, 0.0f));
        }
    }

    fullscreen_box = new CheckBox("main_menu", "check_box", "check_mark");
    fullscreen_label = make_graphic_options_label(translated("Fullscreen"));
    idle_box = new CheckBox("main_menu", "check_box", "check_mark");
    idle_label = make_graphic_options_label(translated("Idle on BKGND"));
    idle_label->wrap_to_width(IDLE_LABEL_WRAP);

    // Needs every widget above to exist, as it places them without checking.
    layout();

    // The first entry stays selected when there is no ConfigManager or its resolution is not in
    // the list. That keeps the index valid for any list that is not empty.
    selected = 0;
    if (const ConfigManager* config = ConfigManager::instance)
    {
        const Orvane::Vector2<int> stored = config->get_resolution();
        // Both sides must match exactly; no nearest size is looked for.
        for (size_t i = 0; i < resolutions.size(); ++i)
            if (resolutions[i].width == stored.x && resolutions[i].height == stored.y)
            {
                selected = static_cast<int>(i);
                update_arrows();
                break;
            }
        fullscreen_box->set_checked(config->fullscreen);
        idle_box->set_checked(config->disable_in_background);
    }
    focus = ROW_FULLSCREEN;
}

void GraphicOptions::layout()
{
    // Without a ResourceManager the path is joined to an empty root.
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : std::string();
    // Read from the normal file also in the compact interface: the window has one layout.
    const Orvane::INI_Reader* ini = GlobalIniReader::get(Orvane::join_path(root, GRAPHIC_OPTIONS_LAYOUT_FILE));
    const Orvane::Vector2<float> none(0.0f, 0.0f);
    // A missing key or a missing file gives (0, 0), which puts the widget on the window's own
    // position. The lambda adds the window's position, so the file holds offsets.
    auto at = [&](const char* key) { return position + (ini ? ini->get_vector2(key, none) : none); };

    left_arrow->set_button_position(at("Main_Menu:GraphicOptions_Menu_PrevRes_Pos"));
    right_arrow->set_button_position(at("Main_Menu:GraphicOptions_Menu_NextRes_Pos"));
    apply_button->set_button_position(at("Main_Menu:GraphicOptions_Menu_Apply_Btn_Pos"));
    fullscreen_box->position = at("Main_Menu:GraphicOptions_Menu_FullScreen_Ckb_Pos");
    idle_box->position = at("Main_Menu:GraphicOptions_Menu_DisableInBackground_Ckb_Pos");
    resolution_font->position = at("Main_Menu:GraphicOptions_Menu_Resolution_Pos");
    if (resolutions.empty())
        resolution_font->position.x -= LONG_TEXT_SHIFT;
    fullscreen_label->position = at("Main_Menu:GraphicOptions_Menu_FullScreen_LBL");
    idle_label->position = at("Main_Menu:GraphicOptions_Menu_DisableInBackground_LBL");
    // Passed as a bare offset, unlike the places above, which already include the window's
    // position.
    add_close_button("main_menu", "close_volume_btn", "close_volume_btn_over",
                     ini ? ini->get_vector2("Main_Menu:OptionsGraphicsCloseBtn_Pos", none) : none);
}

std::string GraphicOptions::resolution_text() const
{
    // Also protects the index below: with no entries selected is still 0, and there would be
    // nothing to read.
    if (resolutions.empty())
    {
        const Orvane::Gfx* gfx = Orvane::Gfx::instance;
        return Orvane::format_string("Only detected %ix%i", gfx ? gfx->get_back_buffer_width() : 0,
                                     gfx ? gfx->get_back_buffer_height() : 0);
    }
    // Relies on selected staying within the list, which every place that changes it ensures by
    // clamping.
    const Resolution& shown = resolutions[static_cast<size_t>(selected)];
    return Orvane::format_string("%ix%i", shown.width, shown.height);
}

void GraphicOptions::draw()
{
    if (!visible)
        return;
    if (close_button != nullptr && !sliding)
        close_button->draw();
    panel->draw();
    fullscreen_box->draw();
    // The text is made anew on every draw, so a changed selection shows without any refresh call.
    resolution_font->draw_text(resolution_font->position, resolution_text());
    // With no choices the arrows are skipped whatever their own visibility says.
    if (!resolutions.empty())
    {
        if (right_arrow->is_visible())
            right_arrow->draw();
        if (left_arrow->is_visible())
            left_arrow->draw();
    }
    apply_button->draw();
    fullscreen_label->draw();
    idle_box->draw();
    idle_label->draw();
}

void GraphicOptions::set_depth(float value)
{
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - GRAPHIC_OPTIONS_CLOSE_IN_FRONT);
    panel->depth = value;
    // Lower depth is nearer, so the children end up in front of the panel, and by a larger step
    // than the close button.
    const float children = value - CHILDREN_IN_FRONT;
    for (Orvane::Object2d* child : std::initializer_list<Orvane::Object2d*>{resolution_font, fullscreen_box,
                                                                            fullscreen_label, idle_box, idle_label})
        child->depth = children;
    for (ImageButton* button : {left_arrow, right_arrow, apply_button})
        button->set_button_depth(children);
}

void GraphicOptions::set_visible(bool value)
{
    // Boxes and selection are not read again from the settings here, so choices that were not
    // applied are not reset by this method when the window is hidden and shown.
    BaseMenu::set_visible(value);
    // Clears a highlight left from the click that closed the window, so it does not come back
    // highlighted.
    if (close_button != nullptr)
        close_button->set_highlighted(false);
    // Focus means nothing to the mouse, so the labels are recoloured only in gamepad mode.
    if (gamepad_mode_on())
        set_focus(ROW_FULLSCREEN);
}

void GraphicOptions::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    // Tested on every move, so a button loses its highlight as soon as the pointer leaves it.
    for (ImageButton* button : {apply_button, left_arrow, right_arrow})
        button->set_highlighted(button->contains(at));
}

void GraphicOptions::on_mouse_up(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_up(at);
    // The close button may just have closed the window.
    if (!visible)
        return;
    // A hidden arrow stands at its end of the list: clicking where it was changes nothing either way.
    if (left_arrow->is_visible() && left_arrow->contains(at))
        previous_resolution();
    // Does its own step instead of calling next_resolution, which works only with the focus on the
    // resolution row, and a mouse player does not move the focus.
    if (right_arrow->is_visible() && right_arrow->contains(at))
    {
        // On the last of three entries this is min(2, 3) = 2, so nothing moves. With an empty list
        // it gives -1, which the next line raises to 0.
        selected = std::min(static_cast<int>(resolutions.size()) - 1, selected + 1);
        selected = std::max(selected, 0);
        update_arrows();
    }
    if (fullscreen_box->contains(at))
        fullscreen_box->set_checked(!fullscreen_box->checked);
    if (idle_box->contains(at))
        idle_box->set_checked(!idle_box->checked);
    if (apply_button->is_visible() && apply_button->contains(at))
        apply();
}

bool GraphicOptions::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return true;
    // One chain, so a call carries out at most one action, the first that matches. Buttons count
    // on release, the stick when it is pushed.
    if (pad_released(pad, Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        set_focus(focus - 1);
    else if (pad_released(pad, Orvane::PadButton_DPadDown) || pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        set_focus(focus + 1);
    else if (pad_released(pad, Orvane::PadButton_DPadLeft) || pad->is_left_stick_pushed(Orvane::StickDirection_Left))
    {
        // The row is checked here because previous_resolution does not check it; next_resolution
        // does so itself.
        if (focus == ROW_RESOLUTION)
            previous_resolution();
    }
    else if (pad_released(pad, Orvane::PadButton_DPadRight) || pad->is_left_stick_pushed(Orvane::StickDirection_Right))
        next_resolution();
    else if (pad_released(pad, Orvane::PadButton_Y))
    {
    }
    else if (pad_released(pad, Orvane::PadButton_B))
    {
        // Leaves without calling apply, so changed boxes or a new selection are not put into
        // effect by B.
        set_visible(false);
        close();
    }
    else if (pad_released(pad, Orvane::PadButton_A))
        toggle_focused();
    else if (pad_released(pad, Orvane::PadButton_X))
        apply();
    return true;
}

void GraphicOptions::set_focus(int row)
{
    // Stops at both ends instead of wrapping: up from the first row and down from the last keep
    // the focus where it is.
    focus = std::clamp(row, ROW_FULLSCREEN, ROW_RESOLUTION);
    fullscreen_label->color = focus == ROW_FULLSCREEN ? GRAPHIC_OPTIONS_FOCUS_YELLOW : GRAPHIC_OPTIONS_WHITE;
    idle_label->color = focus == ROW_IDLE ? GRAPHIC_OPTIONS_FOCUS_YELLOW : GRAPHIC_OPTIONS_WHITE;
    resolution_font->color = focus == ROW_RESOLUTION ? GRAPHIC_OPTIONS_FOCUS_YELLOW : GRAPHIC_OPTIONS_WHITE;
}

void GraphicOptions::previous_resolution()
{
    // Works from any row, because the mouse handler calls it too.
    selected = std::max(0, selected - 1);
    update_arrows();
}

void GraphicOptions::next_resolution()
{
    // Keeps right on the pad from changing the resolution while one of the box rows is focused.
    if (focus != ROW_RESOLUTION)
        return;
    // The inner min stops at the last entry; the outer max turns the -1 of an empty list back into
    // 0.
    selected = std::max(0, std::min(static_cast<int>(resolutions.size()) - 1, selected + 1));
    update_arrows();
}

// Used for A on the pad. The resolution row has nothing to toggle, so A does nothing there.
void GraphicOptions::toggle_focused()
{
    if (focus == ROW_FULLSCREEN)
        fullscreen_box->set_checked(!fullscreen_box->checked);
    else if (focus == ROW_IDLE)
        idle_box->set_checked(!idle_box->checked);
}

// Has to follow every change of selected. With three entries, index 0 shows only the right arrow,
// 1 shows both and 2 only the left. The mouse handler takes clicks only on visible arrows, so this
// also decides what can be clicked.
void GraphicOptions::update_arrows()
{
    const int count = static_cast<int>(resolutions.size());
    if (selected <= 0)
    {
        left_arrow->set_visible(false);
        right_arrow->set_visible(true);
    }
    else if (selected < count - 1)
    {
        left_arrow->set_visible(true);
        right_arrow->set_visible(true);
    }
    else
    {
        left_arrow->set_visible(true);
        right_arrow->set_visible(false);
    }
}

void GraphicOptions::apply()
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // The current size is the fallback for an empty list, so that Apply can still change
    // fullscreen and the idle option.
    int width = gfx ? gfx->get_back_buffer_width() : 0;
    int height = gfx ? gfx->get_back_buffer_height() : 0;
    if (!resolutions.empty())
    {
        width = resolutions[static_cast<size_t>(selected)].width;
        height = resolutions[static_cast<size_t>(selected)].height;
    }
    const bool fullscreen = fullscreen_box->checked;
    if (ConfigManager* config = ConfigManager::instance)
    {
        // All three go into the settings before write_config below, so that one write saves them
        // together.
        config->fullscreen = fullscreen;
        config->resolution = Orvane::Vector2<int>(width, height);
        config->disable_in_background = idle_box->checked;
    }
    // Now, not only from the next start.
    if (Orvane::Application::instance)
        Orvane::Application::instance->pause_when_inactive = idle_box->checked;
    if (ConfigManager::instance)
        ConfigManager::instance->write_config();
    // A zero size, as when there is neither a list nor a Gfx, never reaches the display. The
    // settings are already written by this point.
    if (gfx != nullptr && width > 0 && height > 0)
        gfx->set_resolution(width, height, fullscreen);
    // The question box keeps the fonts and sizes of the old display: the next question builds it anew.
    if (GameDialogBox::instance != nullptr)
        GameDialogBox::release_instance();
    Orvane::ScreenManager* screens = Orvane::ScreenManager::instance;
    // Asks for the graphics page only if the current screen is the main screen. The cast gives
    // null for any other screen and for none at all, so nothing is requested then.
    if (auto* menu = dynamic_cast<MainScreen*>(screens ? screens->get_current() : nullptr))
        menu->request_page(MainMenuPage_Graphics);
}
} // namespace Murkhollow
