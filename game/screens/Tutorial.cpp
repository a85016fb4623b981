/*
 * Builds the one-page controls overlay, for keyboard and mouse or for the game pad. Each page is
 * driven by a constant table: its constructor turns the rows into text labels in table order, and
 * resize looks up each label's offset under the row's layout key. Row index, label index and
 * layout key therefore have to stay in step. The texts are worked out once, at construction, while
 * positions are worked out again at each resize.
 */
#include "game/screens/Tutorial.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/ControllerGlyphs.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"

#include <string>

namespace Murkhollow
{
namespace
{
constexpr float TUTORIAL_FRONT_STEP = 1e-4f;
const Orvane::Color MOUSE_PAGE_VEIL(0, 0, 0, 195);
const Orvane::Color PAD_PAGE_VEIL(33, 33, 33, 220);
// A row with this value needs a text, because the constructor then passes the text to translated()
// and never asks for a binding.
constexpr int NO_PAD_BUTTON = -1;
constexpr const char* SAVE_KEY_TEXT = "SAVE_KEY_RESERVED";

// One label of the pad page: the action bound to a pad button, or a fixed text for the buttons whose use the
// player cannot rebind.
struct PadLabel
{
    // A pointer to member, so that one loop can fill the page's separately named label fields and
    // label() can read them back by index.
    Orvane::Font* Tutorial::Page1_GamePad::* field;
    int pad_button;         // NO_PAD_BUTTON: `text` instead
    const char* text;       // translated
    int alignment;          // labels left of the picture end at their offset
    const char* layout_key; // in the layout section
};

// The row order is the index order of label() and label_key(). A new row needs a higher
// LABEL_COUNT; a count above the number of rows would leave zeroed rows with a null field pointer,
// which must not be followed.
const PadLabel PAD_LABELS[Tutorial::Page1_GamePad::LABEL_COUNT] = {
    {&Tutorial::Page1_GamePad::select_ability_label, Orvane::PadButton_RightTrigger, nullptr,
     Orvane::TextAlignment_Left, "selectAbility"},
    {&Tutorial::Page1_GamePad::show_buffs_label, Orvane::PadButton_LeftTrigger, nullptr, Orvane::TextAlignment_Right,
     "show_buffs"},
    {&Tutorial::Page1_GamePad::previous_enemy_label, Orvane::PadButton_LeftShoulder, nullptr,
     Orvane::TextAlignment_Right, "previousEnemy"},
    {&Tutorial::Page1_GamePad::next_enemy_label, Orvane::PadButton_RightShoulder, nullptr, Orvane::TextAlignment_Left,
     "nextEnemy"},
    {&Tutorial::Page1_GamePad::minimap_label, NO_PAD_BUTTON, "MINIMAP", Orvane::TextAlignment_Left, "minimap"},
    {&Tutorial::Page1_GamePad::ability_attack_label, Orvane::PadButton_A, nullptr, Orvane::TextAlignment_Left,
     "abilityAttack"},
    {&Tutorial::Page1_GamePad::weapon_attack_label, Orvane::PadButton_B, nullptr, Orvane::TextAlignment_Left,
     "weaponAttack"},
    {&Tutorial::Page1_GamePad::pick_label, Orvane::PadButton_X, nullptr, Orvane::TextAlignment_Left, "pick"},
    {&Tutorial::Page1_GamePad::inventory_label, Orvane::PadButton_Y, nullptr, Orvane::TextAlignment_Left,
     "inventory"},
    {&Tutorial::Page1_GamePad::pause_menu_label, NO_PAD_BUTTON, "PAUSE MENU", Orvane::TextAlignment_Left,
     "pause_menu"},
    {&Tutorial::Page1_GamePad::movement_label, NO_PAD_BUTTON, "MOVEMENT_WEAPON ATTACK", Orvane::TextAlignment_Left,
     "movement"},
    {&Tutorial::Page1_GamePad::help_label, NO_PAD_BUTTON, "HELP MENU", Orvane::TextAlignment_Left, "help"},
};

// One key label of the keyboard page. The keys of the picture's caps show only the key; the keys the picture has no
// cap for also say what they do.
enum KeyLabelText
{
    KeyLabel_Bound,       // the key bound to `action`
    KeyLabel_BoundAndUse, // that key and the action's name
    KeyLabel_Movement,    // the four walking keys
    KeyLabel_Pause,       // the fixed pause key
    KeyLabel_Save,        // the fixed save key and its use
};

struct KeyLabel
{
    // Decides whether action is read at all: the movement, pause and save rows just hold 0 there.
    KeyLabelText text;
    int action; // KeyAction of the bound kinds
    int alignment;
    const char* layout_key;
};

// A row's index is also its label's index in key_labels. LABEL_COUNT has to match the number of
// rows, since a zeroed row would have a null layout_key, which resize cannot append to a string.
const KeyLabel KEY_LABELS[Tutorial::Page1::LABEL_COUNT] = {
    {KeyLabel_Movement, 0, Orvane::TextAlignment_Center, "movement"},
    {KeyLabel_Pause, 0, Orvane::TextAlignment_Center, "pause_menu"},
    {KeyLabel_Bound, KeyAction_Inventory, Orvane::TextAlignment_Center, "inventory"},
    {KeyLabel_Bound, KeyAction_Quests, Orvane::TextAlignment_Center, "quests"},
    {KeyLabel_Bound, KeyAction_Map, Orvane::TextAlignment_Center, "map"},
    {KeyLabel_Bound, KeyAction_PickItem, Orvane::TextAlignment_Center, "pick"},
    {KeyLabel_Bound, KeyAction_WaitTurn, Orvane::TextAlignment_Center, "wait"},
    {KeyLabel_Bound, KeyAction_ToggleAttack, Orvane::TextAlignment_Right, "toggleAttack"},
    {KeyLabel_BoundAndUse, KeyAction_SelectEnemy, Orvane::TextAlignment_Left, "selectEnemy"},
    {KeyLabel_BoundAndUse, KeyAction_RangedAttack, Orvane::TextAlignment_Left, "rangedAttack"},
    {KeyLabel_Save, 0, Orvane::TextAlignment_Left, "save"},
};

std::string bound_key_name(int action)
{
    // Guards the index into the key array. The empty result lets callers join it without a check:
    // a bound-and-use label then shows two spaces and the action's name.
    if (ConfigManager::instance == nullptr || action < 0 || action >= KEY_ACTION_COUNT)
        return std::string();
    return Orvane::Keyboard::key_name(ConfigManager::instance->keys[action]);
}

std::string key_label_text(const KeyLabel& wanted)
{
    switch (wanted.text)
    {
    case KeyLabel_Bound:
        return bound_key_name(wanted.action);
    case KeyLabel_BoundAndUse:
        return bound_key_name(wanted.action) + "  " + keyboard_action_label(wanted.action);
    case KeyLabel_Movement:
        // In the order players say them: up, left, down, right.
        return bound_key_name(KeyAction_Up) + " " + bound_key_name(KeyAction_Left) + " " +
               bound_key_name(KeyAction_Down) + " " + bound_key_name(KeyAction_Right);
    case KeyLabel_Pause:
        return Orvane::Keyboard::key_name(Orvane::KeyCode_Escape);
    case KeyLabel_Save:
        return translated(SAVE_KEY_TEXT);
    }
    // Reached only by a value outside the enum; each case above returns.
    return std::string();
}

// Tints a plain white texture, so one image serves veils of any colour. The size is left to the
// page's resize, and the origin at (0, 0) lets it stretch from the top-left corner.
Orvane::Sprite* make_veil(const Orvane::Color& colour, float depth)
{
    auto* veil = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        veil->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    veil->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    veil->color = colour;
    veil->depth = depth;
    return veil;
}

std::string tutorial_layout_path()
{
    const std::string root =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
    return Orvane::join_path(root, Tutorial::LAYOUT_FILE);
}
} // namespace

Tutorial::Tutorial(const Orvane::Vector2<float>& screen_size, float depth_value) : Cutscene(screen_size, depth_value)
{
    name = "Tutorial";
    // Without a profile the keyboard page is chosen.
    const bool pad_mode = Profile::instance != nullptr && Profile::instance->gamepad_mode;
    if (pad_mode)
        pages.push_back(new Page1_GamePad(depth_value, screen_size));
    else
        pages.push_back(new Page1(depth_value, screen_size));
}

Tutorial::~Tutorial() = default;

void Tutorial::finish()
{
    // Playing again takes the overlay out of the interface scene; the screen, listening, forgets it on release.
    if (GameScreen::instance != nullptr)
        GameScreen::instance->set_state(GameScreen_Playing);
    // Stays last: the object may be gone after its release, so no member may be touched below.
    release();
}

Tutorial::Page1::Page1(float depth, const Orvane::Vector2<float>& size) : Page(size)
{
    backdrop = make_veil(MOUSE_PAGE_VEIL, depth);
    picture = new Orvane::Sprite("tutorial", "page1");
    picture->depth = depth - TUTORIAL_FRONT_STEP;
    drawables = {backdrop, picture};
    for (const KeyLabel& wanted : KEY_LABELS)
    {
        auto* text = new Orvane::Font(ui_font_name(), ui_font_size());
        text->set_alignment(wanted.alignment);
        text->set_text(key_label_text(wanted));
        text->depth = depth - TUTORIAL_FRONT_STEP;
        // The same pointer goes into both lists: key_labels gives access by row, drawables gets it
        // drawn.
        key_labels.push_back(text);
        drawables.push_back(text);
    }
    // Needs the veil, the picture and the labels to exist, as resize places them all.
    resize(static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
}

Orvane::Font* Tutorial::Page1::label(int index) const
{
    if (index < 0 || index >= static_cast<int>(key_labels.size()))
        return nullptr;
    return key_labels[static_cast<size_t>(index)];
}

const char* Tutorial::Page1::label_key(int index)
{
    if (index < 0 || index >= LABEL_COUNT)
        return "";
    return KEY_LABELS[index].layout_key;
}

// Lays out from screen_size and not from the arguments, so the result follows the size the page
// holds at the time of the call.
void Tutorial::Page1::resize(int width, int height)
{
    (void)width;
    (void)height;
    backdrop->set_size(screen_size);
    // The sheet's pivot of the picture is its bottom-right corner.
    picture->position = screen_size;
    // Read after the picture is placed, because the corner depends on its position. On a 1280 by
    // 720 screen a 1000 by 600 picture has its corner at (280, 120), and a label with the offset
    // (50, 40) lands at (330, 160).
    const Orvane::Rectangle<float> bounds = picture->get_bounds();
    const Orvane::Vector2<float> corner(bounds.x, bounds.y);
    Orvane::INI_Reader* layout = GlobalIniReader::get(tutorial_layout_path());
    for (int i = 0; i < static_cast<int>(key_labels.size()); ++i)
    {
        // Section and name are joined by a colon, as in "Tutorial_Keyboard:movement".
        const std::string key = std::string(Tutorial::KEYBOARD_LAYOUT_SECTION) + ":" + label_key(i);
        key_labels[static_cast<size_t>(i)]->position =
            corner + layout->get_vector2(key, Orvane::Vector2<float>(0.0f, 0.0f));
    }
}

Tutorial::Page1_GamePad::Page1_GamePad(float depth, const Orvane::Vector2<float>& size) : Page(size)
{
    backdrop = make_veil(PAD_PAGE_VEIL, depth);
    std::string area;
    std::string sheet;
    controller_tutorial_images(&area, &sheet, nullptr);
    // The sheet comes first here, but second in the call that fills the two names.
    picture = new Orvane::Sprite(sheet, area);
    drawables = {backdrop, picture};

    for (const PadLabel& wanted : PAD_LABELS)
    {
        auto* text = new Orvane::Font(ui_font_name(), ui_font_size());
        text->set_alignment(wanted.alignment);
        text->set_text(wanted.pad_button == NO_PAD_BUTTON ? translated(wanted.text)
                                                          : gamepad_action_label(wanted.pad_button));
        // Stores the label in the field its row names. All the rows have to be filled before
        // resize, which uses label(i) without a null check.
        this->*wanted.field = text;
        drawables.push_back(text);
    }
    for (Orvane::Object2d* drawable : drawables)
        drawable->depth = depth - TUTORIAL_FRONT_STEP;
    // The loop above moved the veil forward with the rest, so it is put back behind them here; the
    // order of the two matters.
    backdrop->depth = depth;
    resize(static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
}

Orvane::Font* Tutorial::Page1_GamePad::label(int index) const
{
    if (index < 0 || index >= LABEL_COUNT)
        return nullptr;
    return this->*PAD_LABELS[index].field;
}

const char* Tutorial::Page1_GamePad::label_key(int index)
{
    if (index < 0 || index >= LABEL_COUNT)
        return "";
    return PAD_LABELS[index].layout_key;
}

void Tutorial::Page1_GamePad::draw()
{
    Page::draw();
}

void Tutorial::Page1_GamePad::resize(int width, int height)
{
    (void)width;
    (void)height;
    backdrop->set_size(screen_size);
    Orvane::Rectangle<float> visible;
    // The picture and labels centre on the visible rectangle, while the veil covers the whole of
    // screen_size.
    visible_screen_rectangle(&visible, 1.0f);
    const Orvane::Vector2<float> centre = visible.get_center();
    picture->position = centre;
    // The normal layout also with the compact interface: the picture is not shrunk either.
    layout = GlobalIniReader::get(tutorial_layout_path());
    for (int i = 0; i < LABEL_COUNT; ++i)
    {
        const std::string key = std::string(Tutorial::GAMEPAD_LAYOUT_SECTION) + ":" + label_key(i);
        // Offsets count from the centre, not from the picture's corner as on the keyboard page:
        // with the centre at (640, 360), an offset of (-200, 30) gives (440, 390). A label without
        // an entry stands at the centre itself.
        label(i)->position = centre + layout->get_vector2(key, Orvane::Vector2<float>(0.0f, 0.0f));
    }
}
} // namespace Murkhollow
