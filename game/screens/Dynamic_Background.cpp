// The main menu's background. Sections: construction, layout and parallax, variants, update, drawing.
#include "game/screens/Dynamic_Background.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/screens/Monster_Eyes.h"
#include "game/world/DungeonLight.h"
#include "game/world/LightMapDrawing.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr const char* BACKGROUND_SHEET = "main_menu_background";
constexpr const char* COMPACT_SHEET = "main_menu_background_compact";
// Unlike the sheet and the layout file, the animation bank has no compact counterpart; the compact
// interface shows the same animations at scale 1 instead of 2.
constexpr const char* PIXEL_BANK = "main_menu_background_pixel_anim";
constexpr const char* PORTRAIT_SHEET = "heroes";
constexpr const char* BACKGROUND_LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* BACKGROUND_COMPACT_LAYOUT_FILE = "gui/menu_positions_compact.gui";
// The number comes from layout_key_number, not straight from the piece index, so piece 5 asks for
// Piece3.
constexpr const char* PIECE_KEY_FORMAT = "Main_Menu_DBackground%s:Piece%i";

constexpr float MONSTERS_SCALE = 2.0f;
// 90 of 255 is about 0.35, so under the blend used in draw an opaque texel of the crowd leaves the
// backdrop about 65% of its brightness.
constexpr int MONSTERS_ALPHA = 90;
constexpr float FOG_SCALE = 1.3f;
constexpr float PIXEL_SCALE = 2.0f;
constexpr float COMPACT_PIXEL_SCALE = 1.0f;
constexpr float PORTRAIT_SCALE = 6.0f;
constexpr float COMPACT_PORTRAIT_SCALE = 4.0f;

constexpr float LIGHT_RADIUS = 600.0f;
constexpr float LIGHT_EXTENT = 10.0f;
constexpr float LIGHT_PULSE_MS = 5100.0f;
constexpr float LIGHT_PULSE_MIN = 400.0f;
constexpr float LIGHT_PULSE_MAX = 550.0f;
constexpr float COMPACT_LIGHT_PULSE_MIN = 200.0f;
constexpr float COMPACT_LIGHT_PULSE_MAX = 250.0f;
// The light map's grey where no light falls: 0.1, about 26/255.
constexpr float AMBIENT_LIGHT = 0.1f;

// How far each piece moves for one pixel of parallax; the fogs' factor is kept but never applied.
constexpr float PARALLAX_FACTOR[Dynamic_Background::PIECE_COUNT] = {0.0f,  -4.0f, -4.0f, -2.0f, 1.0f, 1.0f,
                                                                    -1.0f, -2.0f, -1.0f, 1.0f,  1.0f};
// Largest distance from the base on each axis, in both directions. Read it together with
// PARALLAX_FACTOR: the monsters, at factor -4 and limits 40 and 20, stop after 10 pixels of
// horizontal or 5 of vertical parallax. The backdrop has zero for both and stays on its base.
const Orvane::Vector2<float> OFFSET_LIMIT[Dynamic_Background::PIECE_COUNT] = {
    {0.0f, 0.0f},  {40.0f, 20.0f}, {40.0f, 20.0f}, {10.0f, 5.0f}, {10.0f, 5.0f}, {10.0f, 5.0f},
    {10.0f, 5.0f}, {20.0f, 10.0f}, {10.0f, 5.0f},  {10.0f, 5.0f}, {10.0f, 5.0f}};
constexpr float PIECE_DEPTH[Dynamic_Background::PIECE_COUNT] = {0.9f,  0.88f, 0.87f, 0.68f, 0.68f, 0.5f,
                                                                0.51f, 0.53f, 0.52f, 0.49f, 0.49f};
// The two pixel-art layers have no layout key: fixed bases, halved in the compact layout.
const Orvane::Vector2<float> PIXELS_BASE(-170.0f, 140.0f);
const Orvane::Vector2<float> PIXELS2_BASE(-170.0f, 340.0f);

// The heroes in piece order (5 to 8), with their animation (and sheet area) names.
struct HeroPiece
{
    // Index into pieces, and so into the factor, limit and depth tables as well.
    int piece;
    // Used twice: as the area of the background sheet in the constructor, and as the animation in
    // PIXEL_BANK when variant 0 is set.
    const char* animation;
    const char* portrait;
    // Applies to the portraits alone; variant 0 clears the flip for all four heroes.
    bool mirrored_portrait;
};
const HeroPiece HEROES[] = {
    {Dynamic_Background::Piece_Warrior, "warrior", "warrior_idle_01", true},
    {Dynamic_Background::Piece_Shaman, "shaman", "shaman_idle_01", false},
    {Dynamic_Background::Piece_Wizard, "wizard", "wizard_idle_01", true},
    {Dynamic_Background::Piece_Assassin, "assassin", "assassin_idle_01", true},
};

// Asked again at each use instead of being stored, so set_variant and place_fog pick the sheet
// that fits the setting at that moment.
const char* background_sheet()
{
    return ConfigManager::compact_interface() ? COMPACT_SHEET : BACKGROUND_SHEET;
}

// A missing configuration counts as effects off, and draw then skips the light map altogether.
bool light_effects_on()
{
    return ConfigManager::instance != nullptr && ConfigManager::instance->light_effects;
}

// The layout key of piece N counts only the pieces that have one: pieces 5 to 10 read Piece3 to Piece8.
int layout_key_number(int piece)
{
    // The two pixel layers must not come through here: 3 and 4 would give 1 and 2, the keys of the
    // monsters and the eyes. load_piece_positions handles them before it asks for a key.
    return piece < Dynamic_Background::Piece_Pixels ? piece : piece - 2;
}

// The origin is worked out from the current source rectangle, so call this again after each
// set_sprite. A 200 by 100 source gives (100, 50).
void centre_origin(Orvane::Sprite* sprite)
{
    const Orvane::Rectangle<float> source = sprite->get_source_rectangle();
    sprite->origin = Orvane::Vector2<float>(source.width / 2.0f, source.height / 2.0f);
}

Orvane::Sprite* sprite_piece(Orvane::Object2d* piece)
{
    // The cast is unchecked. It holds for the backdrop, the monsters, the heroes and the fogs,
    // which the constructor creates as plain sprites; the eyes are a Monster_Eyes and are not
    // passed here.
    return static_cast<Orvane::Sprite*>(piece);
}

// Blending is fixed for a whole batch, so a change means ending the current one and beginning
// another. The batch must already be open when this is called. The camera's view matrix is handed
// over again so that later pieces keep the same placement; without a camera a default matrix is
// used.
void reopen_batch(int blend_mode)
{
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (batch == nullptr)
        return;
    batch->end(0.0f);
    Orvane::Camera2d* camera = gfx != nullptr ? gfx->current_camera : nullptr;
    batch->begin_with_matrix(blend_mode, camera != nullptr ? camera->get_view_matrix() : Orvane::Matrix());
}
} // namespace

// Construction

Dynamic_Background::Dynamic_Background()
{
    for (int k = 0; k < PIECE_COUNT; ++k)
    {
        piece_max[k] = OFFSET_LIMIT[k];
        piece_min[k] = -OFFSET_LIMIT[k];
    }
    const std::string sheet = background_sheet();

    auto* backdrop = new Orvane::Sprite(sheet, "main_menu_1");
    centre_origin(backdrop);
    pieces[Piece_Backdrop] = backdrop;

    auto* monsters = new Orvane::Sprite(sheet, "monsters");
    centre_origin(monsters);
    monsters->set_scale(MONSTERS_SCALE);
    monsters->color.a = MONSTERS_ALPHA;
    pieces[Piece_Monsters] = monsters;

    pieces[Piece_Eyes] = new Monster_Eyes(1.0f, sheet, PIECE_DEPTH[Piece_Eyes]);

    const char* layers[] = {"background", "background_2"};
    // The layer name is found by k - Piece_Pixels, which relies on the two pixel pieces being
    // neighbours in the enumeration.
    for (int k = Piece_Pixels; k <= Piece_Pixels2; ++k)
    {
        auto* layer = new Orvane::Sprite();
        layer->set_scale(PIXEL_SCALE);
        layer->play_animation(PIXEL_BANK, layers[k - Piece_Pixels], true);
        pieces[k] = layer;
    }
    // The heroes start on their sheet pictures; set_variant below puts the animations or portraits in their place.
    for (const HeroPiece& hero : HEROES)
        pieces[hero.piece] = new Orvane::Sprite(sheet, hero.animation);

    auto* fog = new Orvane::Sprite(sheet, "fog");
    fog->set_scale(FOG_SCALE);
    pieces[Piece_Fog] = fog;
    auto* fog2 = new Orvane::Sprite(sheet, "fog");
    fog2->origin.x = fog2->get_width() / 2.0f;
    fog2->set_scale(FOG_SCALE);
    fog2->set_flip_x(true);
    pieces[Piece_Fog2] = fog2;

    // Every slot must be filled by now, since this loop and the layout and variant code after it
    // use the pieces without a null check.
    for (int k = 0; k < PIECE_COUNT; ++k)
        pieces[k]->depth = PIECE_DEPTH[k];

    // The fogs start in opposite directions, the first to the right and the second to the left.
    fog_moving_right = {true, false};
    load_piece_positions();

    light_map = make_light_map_texture("Main menu light map");
    light_target = make_light_map_target(light_map);
    Orvane::ResourceManager* resources = Orvane::ResourceManager::instance;
    // Without a resource manager the mesh is made with a null shader, and the light below with a
    // null texture.
    light_mesh = make_textured_mesh(resources != nullptr ? resources->get_shader("base_sprite") : nullptr);
    // Updated from this object's own update, so it is not registered with the animation manager.
    light =
        new DungeonLight(nullptr, Orvane::Vector2<float>(0.0f, 0.0f), Orvane::Color(255, 255, 255, 255), LIGHT_RADIUS,
                         LIGHT_EXTENT, resources != nullptr ? resources->get_texture("light2.png") : nullptr);
    if (ConfigManager::compact_interface())
        light->set_pulse(LIGHT_PULSE_MS, COMPACT_LIGHT_PULSE_MIN, COMPACT_LIGHT_PULSE_MAX);
    else
        light->set_pulse(LIGHT_PULSE_MS, LIGHT_PULSE_MIN, LIGHT_PULSE_MAX);

    variant = 0;
    // Comes after all pieces exist, because it changes the backdrop, monsters, heroes and fogs. It
    // also corrects the scale of the pixel layers for the compact interface.
    set_variant(0);
    set_enabled(true);
}

Dynamic_Background::~Dynamic_Background()
{
    set_enabled(false);
    // The target was made from the light map, so it goes before the map it draws into.
    delete light_target;
    light_target = nullptr;
    delete light_map;
    light_map = nullptr;
    if (light != nullptr)
        light->release();
    light = nullptr;
    for (Orvane::Object2d*& piece : pieces)
    {
        if (piece != nullptr)
            piece->release();
        piece = nullptr;
    }
    if (light_mesh != nullptr)
        light_mesh->release();
    light_mesh = nullptr;
}

// Layout and parallax

void Dynamic_Background::load_piece_positions()
{
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : std::string();
    Orvane::INI_Reader* layout = GlobalIniReader::get(Orvane::join_path(
        root, ConfigManager::compact_interface() ? BACKGROUND_COMPACT_LAYOUT_FILE : BACKGROUND_LAYOUT_FILE));
    // In the compact interface the first pixel layer's base (-170, 140) becomes (-85, 70).
    const float fixed_scale = ConfigManager::compact_interface() ? 0.5f : 1.0f;
    for (int k = 0; k < PIECE_COUNT; ++k)
    {
        if (k == Piece_Pixels)
            piece_base[k] = PIXELS_BASE * fixed_scale;
        else if (k == Piece_Pixels2)
            piece_base[k] = PIXELS2_BASE * fixed_scale;
        else if (layout != nullptr)
            piece_base[k] = layout->get_vector2(Orvane::format_string(PIECE_KEY_FORMAT, "", layout_key_number(k)),
                                                Orvane::Vector2<float>(0.0f, 0.0f));
        else
            piece_base[k] = Orvane::Vector2<float>(0.0f, 0.0f);
    }
    // Places the pieces on their bare bases, the fogs included; piece_offset is left alone and
    // shows again at the next add_parallax.
    for (int k = 0; k < PIECE_COUNT; ++k)
        pieces[k]->position = Orvane::Vector2<float>(0.0f, 0.0f) + piece_base[k];
}

// Changes only the stored bases and offsets. The sprites stay where they are until add_parallax
// runs, which then measures the limits from the new bases.
void Dynamic_Background::move_base(const Orvane::Vector2<float>& d)
{
    for (int k = 0; k < PIECE_COUNT; ++k)
    {
        piece_base[k] += d;
        piece_offset[k] = Orvane::Vector2<float>(0.0f, 0.0f);
    }
}

// As with move_base, nothing moves on screen until the next add_parallax; a call with a zero
// vector is enough to apply it.
void Dynamic_Background::reset_parallax()
{
    for (Orvane::Vector2<float>& offset : piece_offset)
        offset = Orvane::Vector2<float>(0.0f, 0.0f);
}

void Dynamic_Background::add_parallax(const Orvane::Vector2<float>& d)
{
    // Offsets add up over calls, so d is the movement since the last call, not an absolute
    // position.
    for (int k = 0; k < PIECE_COUNT; ++k)
        piece_offset[k] += d * PARALLAX_FACTOR[k];
    // Copied before clamping. Both pieces have the same limits, so they end on the same offset and
    // the eyes stay in place on the crowd.
    piece_offset[Piece_Eyes] = piece_offset[Piece_Monsters];
    // The fogs drift on their own (update) and are never placed here.
    for (int k = 0; k <= Piece_Wizard; ++k)
    {
        // A reference, so the clamped value is what gets stored and excess movement is not saved
        // up. With the monsters at -12, a d.x of 10 gives -52, stored as -40; a following d.x of
        // -1 moves them back to -36 at once.
        Orvane::Vector2<float>& offset = piece_offset[k];
        offset.x = std::min(std::max(offset.x, piece_min[k].x), piece_max[k].x);
        offset.y = std::min(std::max(offset.y, piece_min[k].y), piece_max[k].y);
        pieces[k]->position = piece_base[k] + offset;
    }
    // Done after the loop has moved the pieces. This is where the light gets its place: the
    // constructor leaves it at (0, 0) until the first call.
    const Orvane::Rectangle<float> assassin = pieces[Piece_Assassin]->get_bounds();
    light->position = Orvane::Vector2<float>(assassin.x + assassin.width / 2.0f, assassin.y + assassin.height / 2.0f);
}

// Variants

void Dynamic_Background::toggle_variant()
{
    variant = (variant + 1) % 2;
    set_variant(variant);
}

void Dynamic_Background::set_variant(int v)
{
    // 0 means animated heroes with the pixel layers, 1 means still portraits without them. Keep to
    // these two values: the code below tests for 0, while draw tests for 1.
    variant = v;
    const std::string sheet = background_sheet();
    auto* backdrop = sprite_piece(pieces[Piece_Backdrop]);
    backdrop->set_sprite(sheet, "main_menu_1");
    centre_origin(backdrop);
    auto* monsters = sprite_piece(pieces[Piece_Monsters]);
    monsters->set_scale(1.0f);
    monsters->set_sprite(sheet, "monsters");
    centre_origin(monsters);
    monsters->set_scale(MONSTERS_SCALE);

    // Needed for both variants: the portraits are still pictures, and variant 0 starts the
    // animations anew below.
    for (const HeroPiece& hero : HEROES)
        sprite_piece(pieces[hero.piece])->stop_animation();
    if (v == 0)
    {
        const float scale = ConfigManager::compact_interface() ? COMPACT_PIXEL_SCALE : PIXEL_SCALE;
        for (const HeroPiece& hero : HEROES)
        {
            auto* sprite = sprite_piece(pieces[hero.piece]);
            sprite->play_animation(PIXEL_BANK, hero.animation, true);
            sprite->set_scale(scale);
            sprite->set_flip_x(false);
        }
        // Set in this branch alone because variant 1 does not draw the two layers.
        pieces[Piece_Pixels]->set_scale(scale);
        pieces[Piece_Pixels2]->set_scale(scale);
    }
    else
    {
        const float scale = ConfigManager::compact_interface() ? COMPACT_PORTRAIT_SCALE : PORTRAIT_SCALE;
        for (const HeroPiece& hero : HEROES)
        {
            auto* sprite = sprite_piece(pieces[hero.piece]);
            sprite->set_sprite(PORTRAIT_SHEET, hero.portrait);
            sprite->set_scale(scale);
            sprite->set_flip_x(hero.mirrored_portrait);
        }
    }

    place_fog(sprite_piece(pieces[Piece_Fog]), false);
    place_fog(sprite_piece(pieces[Piece_Fog2]), true);
}

void Dynamic_Background::place_fog(Orvane::Sprite* fog, bool mirrored)
{
    // The position is not touched, so a fog keeps drifting from where it was when the variant
    // changes.
    fog->set_sprite(background_sheet(), "fog");
    if (mirrored)
    {
        // Measured at the scale the fog still has, as the fog has always been placed.
        fog->origin.x = fog->get_width() / 2.0f;
    }
    // Set after the measurement above. The constructor has already scaled the fog to 1.3, so a
    // picture 100 wide gives an origin of 65, and the same again at each later variant change.
    fog->set_scale(FOG_SCALE);
    if (mirrored)
        fog->set_flip_x(true);
}

// Update

void Dynamic_Background::update(float& elapsed_ms)
{
    // FOG_SPEED is distance per millisecond, which keeps the drift independent of the frame rate.
    const float step = elapsed_ms * FOG_SPEED;
    for (int j = 0; j < 2; ++j)
    {
        // Relies on Piece_Fog2 following Piece_Fog directly, so that j picks both the piece and
        // its direction flag.
        Orvane::Vector2<float>& at = pieces[Piece_Fog + j]->position;
        if (fog_moving_right[j])
        {
            at.x += step;
            // The turn is noticed after the limit is passed, so a fog can overshoot by up to one
            // step. It does not jitter there, because while moving left only the left limit is
            // tested.
            if (at.x > FOG_RIGHT_TURN)
                fog_moving_right[j] = false;
        }
        else
        {
            at.x -= step;
            if (at.x < FOG_LEFT_TURN)
                fog_moving_right[j] = true;
        }
    }
    light->update(elapsed_ms);
}

// Drawing

void Dynamic_Background::draw()
{
    // Read once per draw, so the map is applied exactly when it was rendered in this same call.
    const bool lit = light_effects_on();
    if (lit)
        render_light_map();
    pieces[Piece_Backdrop]->draw();

    // The crowd darkens the backdrop by its own alpha: with the window's alpha read as 1 the source adds nothing
    // and the destination keeps (1 - source alpha) of itself.
    reopen_batch(Orvane::BlendMode_InverseDestAlpha);
    // Drawn in a batch of its own, since the special blend must affect neither the backdrop before
    // it nor the pieces after it.
    pieces[Piece_Monsters]->draw();
    reopen_batch(Orvane::BlendMode_Alpha);

    // The remaining pieces are drawn in index order, from the eyes up to the second fog.
    for (int k = Piece_Eyes; k < PIECE_COUNT; ++k)
    {
        if (variant == 1 && (k == Piece_Pixels || k == Piece_Pixels2))
            continue;
        pieces[k]->draw();
    }
    // Ending the batch sends out the pieces still queued, so the light map applied next falls on
    // the finished picture.
    reopen_batch(Orvane::BlendMode_Alpha);
    if (lit)
        apply_light_map();
}

void Dynamic_Background::render_light_map()
{
    begin_light_map(AMBIENT_LIGHT, light_map, light_target);
    draw_light(light_mesh, light);
    end_light_map(light_map, light_target, Orvane::Color(0, 0, 0, 255));
}

void Dynamic_Background::apply_light_map()
{
    // The namespace must be spelled out: inside the class the bare name finds this method, which
    // takes no arguments and hides the free function.
    Murkhollow::apply_light_map(light_mesh, light_map);
}
} // namespace Murkhollow
