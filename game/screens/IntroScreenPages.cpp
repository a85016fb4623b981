// The intro's three pages: the boss over the story, the campfire talk, the dungeon's building.
#include "engine/core/AnimationManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteAnimation.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/data/UiFonts.h"
#include "game/gui/DialogStory.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/screens/IntroScreen.h"
#include "game/world/LightMapDrawing.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr float PICTURE_FRONT_STEP = 2e-6f;
constexpr float STORY_SCALE = 1.5f;
constexpr float STORY_BELOW_PICTURE = 15.0f;
// Subtracted from the text's y; y grows downwards, so this moves the story up.
constexpr float COMPACT_STORY_RAISE = 80.0f;
constexpr float PICTURE_Y = -40.0f;
const Orvane::Color STORY_COLOR(207, 207, 207, 255);
constexpr const char* UNKNOWN_PICTURE = "death03_01";
constexpr const char* UNKNOWN_STORY = "Story not found????";
constexpr const char* DEFAULT_TITLE = "Omphar Mansion";

// Returns null when there is no profile or no database. Both callers test the result and keep
// their fallback picture, story or title when it is null.
const DungeonDefinition* profile_dungeon()
{
    if (Profile::instance == nullptr || Database::instance == nullptr)
        return nullptr;
    return Database::instance->find_dungeon(Profile::instance->dungeon_name);
}

// The caller takes over the new font: pages 1 and 3 put it in one of their drawable lists, while
// page 2 keeps its title outside the lists and releases it itself.
Orvane::Font* make_story_font(int size)
{
    auto* font = new Orvane::Font(ui_font_name(), size);
    font->set_alignment(1);
    return font;
}

// The text as one line again, wrapped to `width`, at whole pixels.
void rewrap(Orvane::Font* font, float width)
{
    // Line breaks become spaces first, or the breaks of an earlier, narrower wrap would stay in
    // the text after the window grows. Breaks written into a translation are lost as well.
    font->set_text(Orvane::string_replace_all(font->get_text(), "\n", " "));
    font->refresh_layout();
    font->wrap_to_width(width);
    // Rounds towards positive infinity: 12.3 becomes 13 and -12.3 becomes -12.
    font->position = Orvane::Vector2<float>(std::ceil(font->position.x), std::ceil(font->position.y));
}

// False without a Localization instance, so the campfire title then keeps its normal duration.
bool intro_in_japanese()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}
} // namespace

// ---- page 1 ----

IntroScreen::PageStory1::PageStory1(float depth, const Orvane::Vector2<float>& size) : Page(size)
{
    std::string area = UNKNOWN_PICTURE;
    std::string text = UNKNOWN_STORY;
    if (const DungeonDefinition* dungeon = profile_dungeon())
    {
        area = dungeon->final_boss_img;
        text = translated(dungeon->story);
    }
    boss_picture = new Orvane::Sprite("enemies", area);
    // Set to the full scale for the layout, so that resize() below places the story under the
    // picture as it will stand once it has grown.
    boss_picture->set_scale(PICTURE_SCALE);
    boss_picture->depth = depth - PICTURE_FRONT_STEP;
    boss_picture->position = screen_size / 2.0f;
    drawables.push_back(boss_picture);

    story_text = make_story_font(ui_font_size());
    story_text->set_text(text);
    story_text->color = STORY_COLOR;
    story_text->set_scale(STORY_SCALE);
    story_text->depth = boss_picture->depth;
    story_text->position = boss_picture->position + Orvane::Vector2<float>(0.0f, boss_picture->get_height());
    late_drawables.push_back(story_text);

    // Replaces the provisional positions above with the ones around world (0, 0) and wraps the
    // story; both objects must exist by now.
    resize(static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
    time_left = SHOWN_MS;
    // Only after the layout does the picture drop to scale 1, from where the tween takes it to 7
    // in one second. Without an animation manager it stays at 1.
    boss_picture->set_scale(1.0f);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_scale_to(
            boss_picture, Orvane::Vector2<float>(PICTURE_SCALE, PICTURE_SCALE), GROW_MS, false, false, nullptr);
    // The 13 seconds count from construction, not from show(). The two agree because
    // IntroScreen::enter() shows this page right after building it.
    set_enabled(true);
}

IntroScreen::PageStory1::~PageStory1()
{
    // Pairs with set_enabled(true) in the constructor, so a page deleted before its time is up
    // gets no more updates.
    set_enabled(false);
}

void IntroScreen::PageStory1::update(float& elapsed_ms)
{
    // This only raises the flag; IntroScreen::update() polls it and changes the page. Exactly 0 is
    // not finished yet: thirteen steps of 1000 ms leave 0 and the next step ends the page.
    time_left -= elapsed_ms;
    if (time_left < 0.0f)
        finished = true;
}

void IntroScreen::PageStory1::resize(int width, int height)
{
    (void)width;
    (void)height;
    const bool compact = ConfigManager::compact_interface();
    boss_picture->position = Orvane::Vector2<float>(0.0f, PICTURE_Y);
    // With a picture height of 200 the story's y is -40 + 200 + 15 = 175, or 95 in the compact
    // interface.
    story_text->position =
        boss_picture->position + Orvane::Vector2<float>(0.0f, boss_picture->get_height() + STORY_BELOW_PICTURE);
    if (compact)
        story_text->position.y -= COMPACT_STORY_RAISE;
    // The cap decides on all but narrow screens: a width of 1280 gives min(1216, 509) = 509, while
    // 500 gives 475. In the compact interface a width of 400 gives 520, and the cap of 590 applies
    // from about 454 upwards.
    rewrap(story_text, compact ? std::min(screen_size.x * 1.3f, 590.0f) : std::min(screen_size.x * 0.95f, 509.0f));
}

// ---- page 2: the campfire ----

IntroScreen::PageStory2::PageStory2(const Orvane::Vector2<float>& size) : CampfirePage(size, -2)
{
}

IntroScreen::PageStory2::~PageStory2()
{
    // A title released mid-tween may still have its tween's callback called: it must find the talk past its title.
    line = CLOSED_LINE;
    if (title != nullptr)
        title->release();
    if (balloon != nullptr)
    {
        // Cleared before the release so that the balloon cannot call back into a page that is
        // being destroyed.
        balloon->on_expired = nullptr;
        balloon->release();
    }
    if (spare_balloon != nullptr)
        spare_balloon->release();
    // The base class destructor runs after this one and must not find pointers to the released
    // balloons.
    balloon = nullptr;
    spare_balloon = nullptr;
}

const CampfirePage::Script& IntroScreen::PageStory2::rackan_script()
{
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid. An entry with an empty key has no text of its own; here both such entries carry
    // a step instead.
    static const Script script{{
        {"", 3, 500.0f, Step_CampfireMusic},
        {"RACKAN_DLG_1", 3, 2500.0f},
        {"RACKAN_DLG_2", 2, 2300.0f},
        {"RACKAN_DLG_3", 0, 2000.0f},
        {"RACKAN_DLG_4", 2, 3000.0f},
        {"RACKAN_DLG_5", 1, 3000.0f},
        {"RACKAN_DLG_6", 2, 2800.0f},
        {"RACKAN_DLG_7", 0, 3000.0f},
        {"RACKAN_DLG_8", 2, 2100.0f},
        {"", 2, 2500.0f, Step_PlayerWalksOff},
        {"RACKAN_DLG_9", 1, 2200.0f},
        {"RACKAN_DLG_10", 3, 2400.0f},
    }};
    return script;
}

const CampfirePage::Script& IntroScreen::PageStory2::omphar_script()
{
    // Differs from the other script in its opening: the first entry carries no step, and the
    // campfire music step comes with the third entry.
    static const Script script{{
        {"", 3, 500.0f},
        {"OMPHAR_DLG_1", 3, 2500.0f, Step_Line, "OMPHAR_DLG_1_F"},
        {"OMPHAR_DLG_2", 2, 2300.0f, Step_ScratchAndCampfireMusic},
        {"OMPHAR_DLG_3", 0, 2000.0f},
        {"OMPHAR_DLG_4", 2, 3000.0f},
        {"OMPHAR_DLG_5", 1, 3000.0f},
        {"OMPHAR_DLG_6", 0, 1500.0f, Step_Line, nullptr, true},
        {"OMPHAR_DLG_7", 3, 2800.0f},
        {"OMPHAR_DLG_8", 2, 2800.0f, Step_Line, nullptr, true},
        {"OMPHAR_DLG_9", 0, 3000.0f},
        {"OMPHAR_DLG_10", 3, 2000.0f},
        {"OMPHAR_DLG_11", 2, 2100.0f},
        {"", 2, 2500.0f, Step_PlayerWalksOff},
        {"OMPHAR_DLG_12", 1, 1800.0f, Step_Line, "OMPHAR_DLG_12_F"},
        {"OMPHAR_DLG_13", 3, 2000.0f},
    }};
    return script;
}

void IntroScreen::PageStory2::next_line()
{
    if (rackan_dungeon())
        next_line_rackan();
    else
        next_line_omphar();
}

void IntroScreen::PageStory2::next_line_rackan()
{
    run(rackan_script());
}

void IntroScreen::PageStory2::next_line_omphar()
{
    run(omphar_script());
}

// `line` steers the start of the page. At -2 the first call moves to -1, puts up the title if the
// page is shown, and returns. At -1 the next call brings the scene back, hides the title and goes
// on into the script. Later calls go straight to run_script().
void IntroScreen::PageStory2::run(const Script& script)
{
    if (line == -2)
    {
        ++line;
        if (shown)
            show_title();
        return;
    }
    if (line == -1 && shown)
    {
        for (Orvane::Object2d* object : drawables)
            object->set_visible(true);
        if (title != nullptr)
            title->set_visible(false);
    }
    run_script(script);
}

void IntroScreen::PageStory2::show_title()
{
    // run() makes these visible again when the talk starts. The title is not in this list, so it
    // is not hidden with them.
    for (Orvane::Object2d* object : drawables)
        object->set_visible(false);
    if (title != nullptr)
        title->release();
    title = make_story_font(ui_font_size());
    title->set_scale(1.5f);
    title->position = Orvane::Vector2<float>(0.0f, 0.0f);
    const bool rackan = rackan_dungeon();
    title->set_text(translated(rackan ? "RACKAN_INTRO" : "OMPHAR_INTRO"));
    title->color = Orvane::Color(255, 255, 255, 255);
    // The longer time needs both conditions: Japanese text and a dungeon other than the Rackan
    // one. Otherwise the title lasts 2000 ms.
    const float duration = !rackan && intro_in_japanese() ? TITLE_MS_JAPANESE_OMPHAR : TITLE_MS;
    const cb::Callback1<void, Orvane::Object2d*> done(this, &PageStory2::on_title_done);
    // The tween serves as a timer: alpha only goes from 255 to 250, which is hardly visible, and
    // its end calls on_title_done(). Without an animation manager no tween is started, and skip()
    // can still start the talk.
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_color_lerp(title, Orvane::Color(255, 255, 255, 250), duration, false,
                                                             &done, false);
    bind_next_line();
}

void IntroScreen::PageStory2::on_title_done(Orvane::Object2d* object)
{
    (void)object;
    // Only the title's own end moves on: a skip may have started the talk already.
    if (line == -1)
        next_line();
}

void IntroScreen::PageStory2::draw()
{
    render_light_map();
    Page::draw();
    apply_light_map(light_mesh, light_target);
    // Balloons and title come after the light map has been applied, so the firelight does not
    // darken them and the text keeps its own colours.
    balloon->draw();
    spare_balloon->draw();
    if (title != nullptr && title->is_visible())
        title->draw();
}

void IntroScreen::PageStory2::hide()
{
    // On a page change this runs before the next page's show(), so the last page plays under the
    // intro music again. IntroScreen::shutdown() stops the music after calling this.
    CampfirePage::hide();
    if (GameSound::instance != nullptr)
    {
        GameSound::instance->stop_music();
        GameSound::instance->play_music("intro_music");
    }
}

void IntroScreen::PageStory2::skip()
{
    // Only -1, the title phase, is skipped without ending the page: `finished` stays false there
    // and advance() keeps the page up. At any other value the whole talk is dropped.
    if (line != -1)
    {
        finished = true;
        return;
    }
    // Telling the title's listeners drops its running tween; the tween pool may still call the tween's callback
    // then, which starts the talk itself.
    if (title != nullptr)
        title->notify_listeners();
    // Tested again because the callback may have moved `line` on already; a second next_line()
    // would then pass over the start of the talk.
    if (line == -1)
        next_line();
}

// ---- page 3 ----

IntroScreen::PageStory3::PageStory3(const Orvane::Vector2<float>& size) : Page(size)
{
    const std::string dungeon_name = Profile::instance != nullptr ? Profile::instance->dungeon_name : "";
    mansion = new Orvane::Sprite();
    // The dungeon's name doubles as the name of the picture set; an empty name, or no profile,
    // falls back to "mansion".
    mansion->play_animation(dungeon_name.empty() ? "mansion" : dungeon_name, "intro", true);
    mansion->set_scale(4.0f);
    mansion->depth = 0.9f;
    mansion->position = Orvane::Vector2<float>(0.0f, 0.0f);
    drawables.push_back(mansion);

    const Hero* hero = Profile::instance != nullptr ? Profile::instance->hero : nullptr;
    hero_sprite = new Orvane::Sprite();
    hero_sprite->set_flip_x(true);
    // The animation name is built from the class name plus "_idle". Without a profile or hero the
    // warrior stands in.
    hero_sprite->play_animation(
        "heroes", hero_class_name(hero != nullptr ? static_cast<int>(hero->hero_class) : HeroClass_Warrior) + "_idle",
        true);
    // The speed can only be set after play_animation(), and only if that left the sprite with an
    // animation.
    if (hero_sprite->animation != nullptr)
        hero_sprite->animation->speed_factor = 2.0f;
    hero_sprite->set_scale(2.0f);
    hero_sprite->position = Orvane::Vector2<float>(15.0f, 60.0f);
    hero_sprite->color = Orvane::Color(120, 120, 120, 255);
    drawables.push_back(hero_sprite);

    std::string dungeon_title = DEFAULT_TITLE;
    if (const DungeonDefinition* dungeon = profile_dungeon())
    {
        dungeon_title = translated(dungeon->label);
        // A label whose translation comes back empty is shown untranslated, so the title is not
        // left without a name.
        if (dungeon_title.empty())
            dungeon_title = dungeon->label;
    }
    title_text = make_story_font(ui_font_size());
    title_text->set_text(fill_text(TextId_StoryTitle, {TextValue(dungeon_title)}));
    title_text->set_scale(STORY_SCALE);
    // Wrapped before the position is worked out, since the number of lines decides the height used
    // there.
    title_text->wrap_to_width(TEXT_WIDTH);
    title_text->color = STORY_COLOR;
    // Puts the title above the building by its own height, the building's origin and a gap of 80.
    // With a text height of 60 and an origin of 50, y is -(60 + 50 + 80) = -190.
    title_text->position =
        mansion->position - Orvane::Vector2<float>(0.0f, title_text->get_height() + mansion->origin.y + 80.0f);
    late_drawables.push_back(title_text);

    closing_text = make_story_font(ui_font_size());
    closing_text->set_text(translated("STORY_PAGE_3_2"));
    closing_text->set_scale(STORY_SCALE);
    closing_text->wrap_to_width(TEXT_WIDTH);
    closing_text->color = STORY_COLOR;
    closing_text->position = mansion->position + Orvane::Vector2<float>(0.0f, mansion->get_height());
    drawables.push_back(closing_text);

    // Comes last because resize() uses both texts. It only rewraps them; the positions set above
    // stay, apart from rounding to whole pixels.
    resize(static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
}

void IntroScreen::PageStory3::resize(int width, int height)
{
    (void)height;
    // A width of 500 gives 500, or min(650, 590) = 590 in the compact interface; from 590 upwards
    // the cap applies in both. Unlike page 1, this uses the width passed in and not screen_size.
    const float limit =
        std::min(static_cast<float>(width) * (ConfigManager::compact_interface() ? 1.3f : 1.0f), TEXT_WIDTH);
    rewrap(title_text, limit);
    rewrap(closing_text, limit);
}
} // namespace Murkhollow
