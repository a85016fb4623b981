/*
 * Shows one save slot as a question box over a darkened window, with a picture and five lines of
 * text added to the base dialog. show_slot lets the base open first, then builds the texts from
 * the slot, loads the picture and hands the placing to set_position; draw only reads what those
 * steps left. A texture made for one slot is dropped before the next is loaded and again on
 * destruction. One static pointer holds the dialog: the constructor sets it, and
 * release_load_instance or the destructor clears it.
 */
#include "game/screens/LoadGameDialog.h"
#include "engine/core/LogManager.h"
#include "engine/core/RegularFile.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/ovImage.h"
#include "game/data/ConfigManager.h"
#include "game/data/Difficulty.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Profile.h"
#include "game/rules/HeroClass.h"
#include "game/screens/PlayTimeText.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr float FRAME_WIDTH = 420.0f;
constexpr float FRAME_HEIGHT = 230.0f;
constexpr float BACKDROP_DEPTH = 0.45f;
const Orvane::Color BACKDROP_COLOUR(0, 0, 0, 180);
// Lower depth is nearer. For a box at 0.3 the text lies at 0.29, picture and answers at 0.29998,
// the marker at 0.29999 and the backdrop at 0.30001, so the marker stays under the labels but over
// the box.
constexpr float PARTS_IN_FRONT = 0.00002f;
constexpr float MARKER_IN_FRONT = 0.00001f;
constexpr float BACKDROP_BEHIND = 0.00001f;
constexpr float INFO_IN_FRONT = 0.01f;
constexpr float MARKER_LABEL_MARGIN = 15.0f;
// The thumbnail shows the top 128 x 72 of its picture (a 16:9 screen), stretched to 135 x 75.
constexpr float THUMB_SHOWN_HEIGHT = 72.0f;
const Orvane::Vector2<float> THUMB_BOX(135.0f, 75.0f);
const Orvane::Vector2<float> THUMB_OFFSET(30.0f, 40.0f);
constexpr float COMPACT_THUMB_SHIFT = 20.0f;
constexpr float NARROW_WINDOW = 400.0f;
// The five lines, left-aligned from the frame's top-left corner.
constexpr float INFO_X = 175.0f;
constexpr float COMPACT_INFO_X = 160.0f;
// Heights below the frame's top, in the order draw lists its texts: level, class, time,
// difficulty, floor.
constexpr float INFO_LINE_Y[5] = {42.0f, 62.0f, 82.0f, 102.0f, 122.0f};

float window_width()
{
    return Orvane::Gfx::instance ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width()) : 0.0f;
}

void set_label(Orvane::Font* font, const std::string& text)
{
    font->set_text(text);
    font->refresh_layout();
}

// Asked once, when the constructor makes info_font, so an existing dialog keeps its size after a
// language change.
int info_font_size()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese" ? 14 : 15;
}
} // namespace

LoadGameDialog* LoadGameDialog::instance = nullptr;

LoadGameDialog* LoadGameDialog::get_load_instance()
{
    // The constructor stores itself in instance, so the result of new needs no assignment.
    if (instance == nullptr)
        new LoadGameDialog();
    return instance;
}

void LoadGameDialog::release_load_instance()
{
    // The pointer is cleared before the release, so nothing that runs during it can find the dying
    // dialog here. A second call does nothing.
    LoadGameDialog* dialog = instance;
    instance = nullptr;
    if (dialog != nullptr)
        dialog->release();
}

LoadGameDialog::LoadGameDialog()
{
    name = "LoadGameDialog";
    set_label(yes_label, translated("Load"));
    set_label(no_label, translated("Cancel"));
    set_size(FRAME_WIDTH, FRAME_HEIGHT);
    thumbnail = new Orvane::Sprite();
    info_font = new Orvane::Font(ui_font_name(), info_font_size());
    message->set_visible(false);
    backdrop = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        backdrop->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    backdrop->depth = BACKDROP_DEPTH;
    backdrop->color = BACKDROP_COLOUR;
    selected = DialogBox_Yes;
    instance = this;
}

LoadGameDialog::~LoadGameDialog()
{
    if (visible || listening)
        close();
    // Needs the thumbnail sprite still alive, since it first takes the texture away from it.
    drop_thumbnail_texture();
    for (Orvane::Object2d* owned : {static_cast<Orvane::Object2d*>(thumbnail), static_cast<Orvane::Object2d*>(backdrop),
                                    static_cast<Orvane::Object2d*>(info_font)})
        owned->release();
    thumbnail = backdrop = nullptr;
    info_font = nullptr;
    if (instance == this)
        instance = nullptr;
}

void LoadGameDialog::drop_thumbnail_texture()
{
    // The sprite lets go first, and the resource list next, so neither is left pointing at the
    // deleted texture. A picture owned by someone else is only detached: thumbnail_texture is null
    // then.
    if (thumbnail != nullptr)
        thumbnail->clear_texture();
    if (thumbnail_texture == nullptr)
        return;
    if (Orvane::ResourceManager::instance != nullptr)
        Orvane::ResourceManager::instance->remove_resource(Orvane::ResourceType_Texture, thumbnail_texture);
    delete thumbnail_texture;
    thumbnail_texture = nullptr;
}

void LoadGameDialog::show_slot(const Orvane::Vector2<float>& at, float box_depth, const SaveSlotInfo& slot,
                               const AnswerCallback& callback)
{
    // The base shows, stores the callback and starts listening; the preview then takes over its texts and
    // selection.
    GameDialogBox::show(at, box_depth, "", callback);
    set_label(yes_label, translated("Load"));
    set_label(no_label, translated("Cancel"));
    // The marker only widens: at 90 wide with a label of 100 it becomes 115, while a marker of 100
    // or more stays.
    if (no_label->get_width() > marker->get_width())
        marker->set_width(no_label->get_width() + MARKER_LABEL_MARGIN);

    backdrop->set_size(window_width(), Orvane::Gfx::instance
                                           ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height())
                                           : 0.0f);
    backdrop->depth = box_depth + BACKDROP_BEHIND;

    // Must come before load_thumbnail. Otherwise showing the same path again would find this
    // dialog's own old texture in the list and keep its picture, even if the file had changed.
    drop_thumbnail_texture();
    name = slot.hero_name;

    level_text = Orvane::format_string("%s %i", translated("Level").c_str(), slot.level);
    // Floors are stored from zero, so floor 0 reads as 1.
    floor_text = Orvane::format_string("%s %i", translated("Floor").c_str(), slot.floor + 1);
    difficulty_text = Orvane::capitalize_first(difficulty_name(slot.difficulty));
    class_text = Orvane::capitalize_first(translated(hero_class_name(slot.hero_class)));
    time_text = Orvane::format_string("%s: %s", translated("Time Played").c_str(),
                                      play_time_text(static_cast<double>(slot.play_time)).c_str());

    load_thumbnail(slot.thumb_path);

    thumbnail->depth = yes_label->depth = no_label->depth = box_depth - PARTS_IN_FRONT;
    marker->depth = box_depth - MARKER_IN_FRONT;
    // Set before set_position, which puts the marker on the selected label.
    selected = DialogBox_Yes;
    set_position(at);
}

void LoadGameDialog::set_position(const Orvane::Vector2<float>& at)
{
    position = at;
    // A box wider than the window draws its answers closer in and higher: 420 in a 400 window puts
    // Load at (-80, 55) from the centre position instead of (-115, 70).
    const bool wider_than_window = Orvane::Gfx::instance != nullptr && get_width() > window_width();
    yes_label->position =
        at + (wider_than_window ? Orvane::Vector2<float>(-80.0f, 55.0f) : Orvane::Vector2<float>(-115.0f, 70.0f));
    no_label->position =
        at + (wider_than_window ? Orvane::Vector2<float>(90.0f, 55.0f) : Orvane::Vector2<float>(115.0f, 70.0f));
    // The bounds follow from the position assigned above. The picture starts 30 right and 40 down
    // from their corner, or 50 right on a compact interface under 400 wide.
    const Orvane::Rectangle<float> bounds = get_bounds();
    Orvane::Vector2<float> corner(bounds.x, bounds.y);
    corner = corner + THUMB_OFFSET;
    if (ConfigManager::compact_interface() && window_width() < NARROW_WINDOW)
        corner.x += COMPACT_THUMB_SHIFT;
    thumbnail->position = corner;
    marker->position = label_of(selected)->position;
}

bool LoadGameDialog::read_thumbnail_pixels(const std::string& path, std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes;
    // The limit of 128 x 128 x 4 = 65536 bytes is what keeps the copy below inside pixels.
    if (!Orvane::read_regular_file(path, THUMB_BYTES, bytes))
        return false;
    // A short preview leaves the rest of the picture white.
    pixels.assign(THUMB_BYTES, 0xFF);
    std::copy(bytes.begin(), bytes.end(), pixels.begin());
    return true;
}

void LoadGameDialog::load_thumbnail(const std::string& path)
{
    Orvane::ResourceManager* resources = Orvane::ResourceManager::instance;
    Orvane::Texture* texture = nullptr;
    // A texture of that name made by someone else is shown as it is, and left to its owner.
    if (resources != nullptr)
        texture = dynamic_cast<Orvane::Texture*>(resources->find_loaded(Orvane::ResourceType_Texture, path));
    // The file is read only when no texture of that path is loaded and there is a graphics device
    // to make one.
    std::vector<uint8_t> pixels;
    if (texture == nullptr && Orvane::Gfx::instance != nullptr && read_thumbnail_pixels(path, pixels))
    {
        Orvane::Texture2D* made = Orvane::Gfx::instance->create_texture();
        if (made != nullptr)
        {
            made->create(THUMB_SIZE, THUMB_SIZE, true);
            made->update_pixels(pixels.data(), THUMB_SIZE, THUMB_SIZE);
            made->name = path;
            if (resources != nullptr)
                resources->add_resource(Orvane::ResourceType_Texture, made);
            // Only a texture made here is remembered, because drop_thumbnail_texture deletes
            // whatever this points to.
            thumbnail_texture = made;
            texture = made;
        }
    }
    // Null when nothing could be found or made; the dialog then shows its texts without a picture.
    thumbnail->set_texture(texture);
    if (texture == nullptr)
        return;
    thumbnail->source = Orvane::Rectangle<float>(0.0f, 0.0f, static_cast<float>(THUMB_SIZE), THUMB_SHOWN_HEIGHT);
    thumbnail->update_texture_coords();
    thumbnail->set_size(THUMB_BOX);
    // With the origin at the top left, the sprite's position is the corner that set_position works
    // out.
    thumbnail->origin = Orvane::Vector2<float>(0.0f, 0.0f);
}

void LoadGameDialog::draw()
{
    if (!visible)
        return;
    // Drawn from back to front: backdrop, box with its answers, picture, then the texts.
    backdrop->draw();
    GameDialogBox::draw();
    thumbnail->draw();
    const Orvane::Rectangle<float> bounds = get_bounds();
    const float x = bounds.x + (ConfigManager::compact_interface() ? COMPACT_INFO_X : INFO_X);
    const std::string* lines[5] = {&level_text, &class_text, &time_text, &difficulty_text, &floor_text};
    for (int line = 0; line < 5; ++line)
        info_font->draw_text_full(Orvane::Vector2<float>(x, bounds.y + INFO_LINE_Y[line]), *lines[line],
                                  info_font->color, 0.0f, depth - INFO_IN_FRONT);
}
} // namespace Murkhollow
