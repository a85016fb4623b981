// The story pages headless: the cutscene's page list, the floor banner's layout, timer and music, the campfire scripts
// driven by their balloon's clock and the sounds they start, and the intro screen's page flow through real input.
#include "engine/core/AnimationManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/sound/SoundManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/Localization.h"
#include "game/gui/DialogStory.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/rules/Hero.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/screens/IntroScreen.h"
#include "game/screens/StoryEndPage2.h"
#include "support/RecordingSounds.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Records what each line said, to whom and for how long; the balloon's own update is the scripts' clock.
class StoryBalloonRecorder : public DialogStory
{
public:
    // The pointer to the speaker is only compared with the page's own pictures, so a record is
    // good only while the page lives.
    struct Said
    {
        std::string text;
        Orvane::Object2d* speaker;
        float duration_ms;
    };
    void show_story(const std::string& words, Orvane::Object2d* picture, float& duration_ms, float& scale,
                    const Orvane::Color& text_color) override
    {
        // The record is made before the base call because duration_ms is a reference the base
        // could change. The tests compare the value the script passed in.
        said.push_back({words, picture, duration_ms});
        DialogStory::show_story(words, picture, duration_ms, scale, text_color);
    }
    // Grows by one for each line started, so its size tells how far a talk has come and its last
    // entry is the line now showing.
    std::vector<Said> said;
};

// A statistics store that only counts what was added.
class StoryStatsRecorder : public LeaderboardsAPI
{
public:
    // A key that was not there starts at 0, so a test that reads a stat nobody added gets 0 and
    // not an error.
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }
    std::map<std::string, int> added;
};

// A page that counts its draws.
class CountedStoryPage : public Page
{
public:
    // The count lives in the test, not in the page, so the pointed-to int must outlive the page.
    explicit CountedStoryPage(int* draws) : Page(Vector2<float>(640, 480)), draws(draws) {}
    void draw() override { ++*draws; }
    int* draws;
};

// The screen the intro goes to, counting how often it is entered.
class StoryGameScreenStandIn : public Orvane::Screen
{
public:
    StoryGameScreenStandIn() : Orvane::Screen("GameScreen") {}
    bool enter() override
    {
        // Counted before the base runs, so an entry counts whatever the base returns.
        ++entered;
        return Orvane::Screen::enter();
    }
    int entered = 0;
};

// A recording sound manager over the banks "fx" and "music" with the sounds the story pages play.
class StorySounds : public TestSupport::RecordingSounds
{
public:
    // The lists name the sounds per bank. Tests get a started sound back as bank and name, such as
    // "fx/intro_scratch".
    StorySounds()
        : RecordingSounds({{"fx", {"intro_scratch"}}, {"music", {"intro_music", "intro_campfire", "floor_ambient_1"}}})
    {
    }
};

// Adds to the GUI fixture the pictures the story pages look up, a hero that can be swapped, and
// helpers that replace a page's balloon and run its clock. No real time passes: a line ends only
// when a test gives the balloon or the animations enough milliseconds.
class StoryPagesTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        // The area names must match what the pages ask for, since the seating test compares the
        // player's picture by these very names.
        GuiTestResources::add_sheet(resources, "heroes",
                                    {{"warrior_idle_01", 9, 20, 30},
                                     {"wizard_idle_01", 9, 20, 30},
                                     {"assassin_idle_01", 9, 20, 30},
                                     {"shaman_idle_01", 9, 20, 30},
                                     {"wrenna_idle_01", 9, 20, 30}});
        // The intro shows "death03_01" for a dungeon it does not know, and "boss_a" is the picture
        // the made-up crypt dungeon names.
        GuiTestResources::add_sheet(resources, "enemies", {{"death03_01", 9, 24, 24}, {"boss_a", 9, 24, 24}});
        GuiTestResources::add_sheet(resources, "shadow", {{"shadow", 9, 24, 12}});
    }
    void TearDown() override
    {
        // Runs before the base teardown because it still writes to the profile.
        set_hero(-1);
        // Tests point this at a GameScreen on their own stack, which is gone by now.
        GameScreen::instance = nullptr;
        GuiInputFixture::TearDown();
    }

    // The profile's hero of that class; -1 for none.
    void set_hero(int hero_class)
    {
        // The profile holds a plain pointer, so it is cleared before the hero it points to is
        // destroyed.
        profile->hero = nullptr;
        hero.reset();
        if (hero_class < 0)
            return;
        hero = std::make_unique<Hero>(static_cast<HeroClass>(hero_class));
        profile->hero = hero.get();
    }

    // Swaps the page's balloon for a recording one (the intro page holds it apart, the end page in its list).
    StoryBalloonRecorder* record_balloon(CampfirePage& page)
    {
        auto* recorder = new StoryBalloonRecorder();
        // The loop variable is a reference to the list's pointer, so the recorder takes the old
        // balloon's exact place and the drawing order stays. For a page that holds its balloon
        // apart, nothing matches and the list is left alone.
        for (Orvane::Object2d*& object : page.drawables)
        {
            if (object == page.balloon)
                object = recorder;
        }
        // Released only after the list has stopped pointing to it. Call this helper before show(),
        // or the first line goes to the old balloon and is not recorded.
        page.balloon->release();
        page.balloon = recorder;
        return recorder;
    }

    // Lets the current line's time run out.
    void finish_line(StoryBalloonRecorder* balloon)
    {
        // One millisecond more than the line lasts, so a line of 3000 ms gets 3001 and is surely
        // over. At least one line must have been said, since back() on an empty list is undefined.
        // The local is needed because update takes a reference.
        float ms = balloon->said.back().duration_ms + 1.0f;
        balloon->update(ms);
    }

    std::unique_ptr<Hero> hero;
    GameSound sound; // without a sound manager it only remembers the track
};

// ---- cutscene and banner ----

TEST_F(StoryPagesTest, CutsceneDrawsOnlyItsCurrentPageAndFinishesAfterTheLast)
{
    int first = 0;
    int second = 0;
    struct Counted : Cutscene
    {
        using Cutscene::Cutscene;
        // Replaces the real ending with a count, so the cutscene stays usable for the checks after
        // its last page.
        void finish() override { ++finished; }
        int finished = 0;
    } cutscene(Vector2<float>(640, 480), 0.2f);
    cutscene.pages = {new CountedStoryPage(&first), new CountedStoryPage(&second)};

    cutscene.draw();
    cutscene.next_page();
    cutscene.draw();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    cutscene.next_page();
    EXPECT_EQ(cutscene.finished, 1) << "past the last page the cutscene finishes";
    // With two pages, 2 is the first index past the end, 3 lies further out and -1 lies before the
    // start. None may reach into the page list.
    for (int past : {2, 3, -1})
    {
        cutscene.current_page = past;
        cutscene.draw();
    }
    EXPECT_EQ(first + second, 2) << "nothing is drawn at or past the page count";

    // The current page is -1 here, so the resize has to reach the pages whether or not they are
    // being shown.
    cutscene.resize_pages(800, 600);
    EXPECT_EQ(cutscene.pages[1]->screen_size, Vector2<float>(800, 600));
}

TEST_F(StoryPagesTest, BannerTextIsOneParagraphWrappedToTheScreen)
{
    CutsceneEnteringFloor banner(Vector2<float>(640, 480), GameScreen::OVERLAY_DEPTH);
    CutsceneEnteringFloor::Page1* page = banner.banner_page();
    banner.show_message("Floor\n3\nreached", 7000.0f);
    // The text is read before any resize, then after widths 640 and 650. A layout that wrapped its
    // own earlier result would leave line breaks in the text, so each one has to start from the
    // joined message.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(page->message->get_text(), "Floor 3 reached");
        banner.resize_pages(640 + 10 * i, 480);
    }

    // Sixty short words make 240 characters, enough to need several lines at each width below.
    std::string long_text;
    for (int i = 0; i < 60; ++i)
        long_text += "abc ";
    struct Case
    {
        int width;
        float limit;
    };
    // The limit is 0.94 of the screen's width, but at most 600. Width 600 gives 564 and 637 gives
    // 598.78, just under the cap, while 1280 would give 1203.2 and is held at 600.
    for (const Case& c : {Case{600, 564.0f}, Case{637, 598.78f}, Case{1280, 600.0f}, Case{1920, 600.0f}})
    {
        // The message is first laid out at the previous case's width, so the resize that follows
        // has to wrap it anew.
        banner.show_message(long_text, 7000.0f);
        banner.resize_pages(c.width, 720);
        SCOPED_TRACE(c.width);
        EXPECT_LE(page->message->get_width(), c.limit);
        // A line breaks between words and so ends a little short of the limit. The 80 units leave
        // room for that but still catch text wrapped far too narrow.
        EXPECT_GT(page->message->get_width(), c.limit - 80.0f) << "the lines fill the width they may take";
        const Orvane::Rectangle<float> text = page->message->get_bounds();
        // The hero hangs 100 below the text's lower edge, so more lines on a narrow screen push it
        // down.
        EXPECT_NEAR(page->hero_sprite->position.y, text.y + text.height + 100.0f, 0.01f);
        // Unlike the text, the backdrop has no cap and spans the whole width.
        EXPECT_EQ(page->backdrop->get_width(), static_cast<float>(c.width));
    }
}

TEST_F(StoryPagesTest, BannerEndsWhenItsTimeRunsOutOrOnTheNextPageAndAgainAfterARestart)
{
    GameScreen screen;
    // The banner is not handed a screen, so the state it changes at its end is found through this
    // pointer.
    GameScreen::instance = &screen;
    CutsceneEnteringFloor banner(Vector2<float>(640, 480), GameScreen::OVERLAY_DEPTH);

    // Both passes use the same banner, so the second also shows that it can start again after its
    // timer ran out.
    for (bool by_input : {false, true})
    {
        SCOPED_TRACE(by_input ? "next_page" : "timer");
        screen.set_state(GameScreen_Cutscene);
        banner.show_message("Floor 2", 7000.0f);
        EXPECT_TRUE(banner.is_enabled());
        if (by_input)
            banner.next_page();
        else
        {
            // Seven frames of 1000 ms use up exactly 7000 and the banner must still be up. Zero
            // time left is not yet the end; the 1 ms after it is.
            float frame = 1000.0f;
            for (int i = 0; i < 7; ++i)
                banner.update(frame);
            EXPECT_EQ(screen.get_state(), GameScreen_Cutscene) << "7000 ms are not yet past";
            frame = 1.0f;
            banner.update(frame);
        }
        EXPECT_EQ(screen.get_state(), GameScreen_Playing);
        EXPECT_FALSE(banner.is_enabled());
    }

    // A second message while shown starts the time over.
    screen.set_state(GameScreen_Cutscene);
    // The second message sets the time back to 7000, and the next 6000 ms leave 1000. Without the
    // restart the two frames would add up to 12000 ms and the banner would have ended.
    banner.show_message("Floor 3", 7000.0f);
    float frame = 6000.0f;
    banner.update(frame);
    banner.show_message("Floor 4", 7000.0f);
    banner.update(frame);
    EXPECT_EQ(screen.get_state(), GameScreen_Cutscene);
    EXPECT_FLOAT_EQ(banner.time_left_ms, 1000.0f);
    EXPECT_EQ(banner.banner_page()->message->get_text(), "Floor 4");
}

TEST_F(StoryPagesTest, TheBannerResumesTheMusicPausedForItWhenItEndsEitherWay)
{
    // Has to exist before the first play call, because without a manager the game's sound object
    // only remembers the track and there would be no instance to look at.
    StorySounds sounds;
    GameScreen screen;
    GameScreen::instance = &screen;
    CutsceneEnteringFloor banner(Vector2<float>(640, 480), GameScreen::OVERLAY_DEPTH);
    sound.play_music("floor_ambient_1");
    sound.play_effect("intro_scratch", false);
    Orvane::SoundInstance* music = sounds.play_of("floor_ambient_1");
    Orvane::SoundInstance* effect = sounds.play_of("intro_scratch");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effect, nullptr);
    // Paused by itself, outside the music category, so that a banner which resumed everything
    // would be caught waking it.
    effect->pause();

    for (bool by_input : {false, true})
    {
        SCOPED_TRACE(by_input ? "next_page" : "timer");
        sounds.manager->pause_category("music"); // as entering a new floor does
        banner.show_message("Floor 2", 7000.0f);
        // Leaves 1 ms on the clock. The 2 ms frame further down then takes it below zero.
        float frame = 6999.0f;
        banner.update(frame);
        EXPECT_TRUE(music->is_paused()) << "the music waits while the banner is up";
        if (by_input)
            banner.next_page();
        else
        {
            frame = 2.0f;
            banner.update(frame);
        }
        EXPECT_FALSE(banner.is_enabled());
        EXPECT_TRUE(music->is_playing());
        EXPECT_TRUE(effect->is_paused()) << "only the music category is resumed";
    }
}

// ---- campfire ----

struct SeatingCase
{
    // -1 stands for a profile without a hero.
    int hero_class;
    const char* player_area;
    // One flag for each seat, in the order of the page's speakers; index 2 is the player's hero.
    bool back_row[4];
    const char* weapon;
};

TEST_F(StoryPagesTest, CampfireSeatsThePlayersHeroThirdAndNamesItsWeapon)
{
    // Without a hero the page seats and arms the party as for class 2. Class 4 shares its rows and
    // its weapon with class 0.
    const SeatingCase cases[] = {
        {0, "warrior_idle_01", {true, false, false, true}, "A SWORD"},
        {1, "wizard_idle_01", {false, true, false, true}, "MAGIC"},
        {2, "assassin_idle_01", {false, false, true, true}, "A BOW"},
        {3, "shaman_idle_01", {false, false, true, true}, "A STAFF"},
        {4, "wrenna_idle_01", {true, false, false, true}, "A SWORD"},
        {-1, "assassin_idle_01", {false, false, true, true}, "A BOW"},
    };
    for (const SeatingCase& c : cases)
    {
        SCOPED_TRACE(c.hero_class);
        // The page picks its seating when it is built and weapon_word takes no argument, so the
        // hero must be in the profile before either is used.
        set_hero(c.hero_class);
        IntroScreen::PageStory2 page(Vector2<float>(640, 480));
        ASSERT_EQ(page.speakers.size(), 4u);
        EXPECT_EQ(page.speakers[2]->get_area_name(), c.player_area);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(page.speaker_in_back_row[static_cast<size_t>(i)], c.back_row[i]) << i;
            // Ties the flag to the real place: a seat in the back row has a negative y, one in the
            // front row does not.
            EXPECT_EQ(page.speakers[static_cast<size_t>(i)]->position.y < 0.0f, c.back_row[i]) << i;
        }
        EXPECT_EQ(CampfirePage::weapon_word(), c.weapon);
    }
    // The guest hero takes the warrior's place.
    set_hero(4);
    IntroScreen::PageStory2 page(Vector2<float>(640, 480));
    EXPECT_EQ(page.speakers[2]->position, Vector2<float>(-100, 80));
}

// One run of a talk. The dungeon's name picks the script, the hero's class picks the variant
// lines, and intro picks the page.
struct ScriptCase
{
    const char* dungeon;
    int hero_class;
    bool intro;
};

// Plays a script to its end: every line's text, speaker, duration and the player's walk, driven only by the
// balloon's time running out.
TEST_F(StoryPagesTest, CampfireScriptsRunStepByStepOnTheBalloonsClock)
{
    // Only "rackan" has a script of its own. "mansion" and the unknown name "custom" both get the
    // omphar script.
    for (const ScriptCase& c :
         {ScriptCase{"rackan", 0, true}, ScriptCase{"mansion", 4, true}, ScriptCase{"custom", 1, true},
          ScriptCase{"rackan", 2, false}, ScriptCase{"mansion", 3, false}})
    {
        SCOPED_TRACE(std::string(c.dungeon) + (c.intro ? " intro" : " ending"));
        profile->dungeon_name = c.dungeon;
        set_hero(c.hero_class);
        std::unique_ptr<CampfirePage> page;
        const CampfirePage::Script* script = nullptr;
        const bool rackan = std::string(c.dungeon) == "rackan";
        if (c.intro)
        {
            page = std::make_unique<IntroScreen::PageStory2>(Vector2<float>(640, 480));
            script = rackan ? &IntroScreen::PageStory2::rackan_script() : &IntroScreen::PageStory2::omphar_script();
        }
        else
        {
            page = std::make_unique<VictorySplashScreen::StoryEndPage2>(Vector2<float>(640, 480));
            script = rackan ? &VictorySplashScreen::StoryEndPage2::rackan_script()
                            : &VictorySplashScreen::StoryEndPage2::omphar_script();
        }
        // Swapped in before show(), because the ending says its first line at once.
        StoryBalloonRecorder* balloon = record_balloon(*page);
        page->show();
        if (c.intro)
        {
            EXPECT_EQ(page->line, -1) << "the title comes first";
            page->skip();
        }
        // Each pass checks the line that is up and then ends it, which makes the page say the
        // next. At step i exactly i + 1 lines have therefore been said.
        for (size_t i = 0; i < script->steps.size(); ++i)
        {
            const CampfirePage::ScriptStep& step = script->steps[i];
            SCOPED_TRACE(i);
            ASSERT_EQ(balloon->said.size(), i + 1);
            EXPECT_EQ(page->line, static_cast<int>(i));
            const StoryBalloonRecorder::Said& said = balloon->said.back();
            // The guest hero, class 4, gets the step's other wording where there is one.
            std::string expected = step.text;
            if (step.tombstepper_text != nullptr && c.hero_class == 4)
                expected = step.tombstepper_text;
            // Weapon lines are written out in full here, so the weapon's place in the sentence is
            // tested too. For the wizard, a weapon step with the text OMPHAR_DLG_6 must read "Only
            // with MAGIC? Bold."
            if (step.weapon_format)
                expected = (expected == "OMPHAR_DLG_6" ? "Only with " : "Trust me, ") + CampfirePage::weapon_word() +
                           (expected == "OMPHAR_DLG_6" ? "? Bold." : " never fails.");
            EXPECT_EQ(said.text, expected);
            EXPECT_EQ(said.speaker, page->speakers[static_cast<size_t>(step.speaker)]);
            EXPECT_FLOAT_EQ(said.duration_ms, step.duration_ms);
            if (step.action == CampfirePage::Step_PlayerWalksOff || step.action == CampfirePage::Step_AllWalkOff)
            {
                // Only a change in x is asked for, since the direction and speed of the walk are
                // not part of this check.
                const float before = page->speakers[2]->position.x;
                balloon->set_enabled(false); // only the walk runs here; the line's time is run out below
                animation->update(500.0f);
                EXPECT_NE(page->speakers[2]->position.x, before) << "the player's hero walks off";
            }
            else
            {
                // The balloon's side follows the speaker's row. It is checked only on steps where
                // nobody walks off.
                EXPECT_EQ(balloon->text_over_picture, page->speaker_in_back_row[static_cast<size_t>(step.speaker)]);
            }
            if (step.action == CampfirePage::Step_CampfireMusic ||
                step.action == CampfirePage::Step_ScratchAndCampfireMusic)
            {
                EXPECT_EQ(sound.current_music, "intro_campfire");
            }
            // The page may not count as finished while its last line is still up, only after that
            // line's time has run out.
            EXPECT_FALSE(page->finished);
            finish_line(balloon);
        }
        EXPECT_TRUE(page->finished);
        EXPECT_FALSE(balloon->is_visible());
        EXPECT_EQ(balloon->on_expired, nullptr) << "the last step binds nothing that could fire";
        // Runs the clock out once more after the end. The number of lines must stay the same, so a
        // callback left behind would show up here.
        finish_line(balloon);
        EXPECT_EQ(balloon->said.size(), script->steps.size());
        // A marker track, set so that the effect of hide() can be seen: the intro replaces it with
        // its own music, the ending must leave it as it is.
        sound.current_music = "end_music";
        page->hide();
        EXPECT_EQ(sound.current_music, c.intro ? "intro_music" : "end_music") << "only the intro's music comes back";
    }
}

struct CampfireSoundCase
{
    const char* dungeon;
    // Index of the one script line that may start sounds; all the others must stay silent.
    int line;
    std::vector<std::string> started;
};

// The record scratch belongs to one line of the default story's talk, just before the campfire track.
TEST_F(StoryPagesTest, TheIntroCampfireScratchesTheRecordOnlyWhereItsMusicChanges)
{
    StorySounds sounds;
    const CampfireSoundCase cases[] = {
        {"mansion", 2, {"fx/intro_scratch", "music/intro_campfire"}},
        {"rackan", 0, {"music/intro_campfire"}},
    };
    for (const CampfireSoundCase& c : cases)
    {
        SCOPED_TRACE(c.dungeon);
        profile->dungeon_name = c.dungeon;
        IntroScreen::PageStory2 page(Vector2<float>(640, 480));
        StoryBalloonRecorder* balloon = record_balloon(page);
        page.show();
        // Throws away what show() started, so that only the talk's own sounds are counted.
        sounds.take_started();
        page.skip();
        std::map<int, std::vector<std::string>> started_by_line;
        while (!page.finished)
        {
            std::vector<std::string> started = sounds.take_started();
            if (!started.empty())
                started_by_line[page.line] = started;
            finish_line(balloon);
        }
        // Comparing the whole map also proves that no other line started anything, since a stray
        // sound would add a second key.
        EXPECT_EQ(started_by_line, (std::map<int, std::vector<std::string>>{{c.line, c.started}}));
        page.hide();
    }
}

TEST_F(StoryPagesTest, SkippingTheTitleStartsTheTalkAtOnceAndASecondSkipFinishes)
{
    IntroScreen::PageStory2 page(Vector2<float>(640, 480));
    StoryBalloonRecorder* balloon = record_balloon(page);
    page.show();
    ASSERT_NE(page.title, nullptr);
    EXPECT_FALSE(page.speakers[0]->is_visible()) << "the title stands alone on black";
    page.skip();
    EXPECT_EQ(page.line, 0);
    EXPECT_TRUE(page.speakers[0]->is_visible());
    EXPECT_FALSE(page.title->is_visible());
    EXPECT_FALSE(page.finished);
    // The title's tween would have ended here; its callback must not run the script a second time.
    balloon->set_enabled(false);
    // With the balloon disabled, these 5000 ms reach the title's tween but do not run out the
    // first line, so a second line could only come from the title's callback.
    animation->update(5000.0f);
    EXPECT_EQ(balloon->said.size(), 1u);
    page.skip();
    EXPECT_TRUE(page.finished);
    page.hide();
}

TEST_F(StoryPagesTest, AHiddenPageStopsItsTalkAndGoesOnWhereItStoppedWhenShownAgain)
{
    VictorySplashScreen::StoryEndPage2 page(Vector2<float>(640, 480));
    StoryBalloonRecorder* balloon = record_balloon(page);
    page.show();
    finish_line(balloon);
    ASSERT_EQ(page.line, 1);
    page.hide();
    finish_line(balloon);
    EXPECT_EQ(page.line, 2) << "the pending line's end still counts once";
    EXPECT_EQ(balloon->on_expired, nullptr);
    finish_line(balloon);
    EXPECT_EQ(page.line, 2);
    EXPECT_EQ(balloon->said.size(), 2u) << "nothing is said while hidden";
    page.show();
    EXPECT_EQ(page.line, 3);
    EXPECT_EQ(balloon->said.back().text, VictorySplashScreen::StoryEndPage2::omphar_script().steps[3].text);
}

TEST_F(StoryPagesTest, TheFullEndingCountsOnlyWhenItsLastStepRanWhileShown)
{
    Achievements achievements(temp.path() + "/stats.sav");
    StoryStatsRecorder stats;
    // Both passes share one set of counters, read only after the loop. A total of 1 means that
    // just one of the two endings counted.
    for (bool hidden_before_end : {true, false})
    {
        SCOPED_TRACE(hidden_before_end);
        VictorySplashScreen::StoryEndPage2 page(Vector2<float>(640, 480));
        StoryBalloonRecorder* balloon = record_balloon(page);
        page.show();
        // Stops when the last line has been started but is still running, which is the moment
        // where hiding makes the difference.
        while (balloon->said.size() < VictorySplashScreen::StoryEndPage2::omphar_script().steps.size())
            finish_line(balloon);
        if (hidden_before_end)
            page.hide();
        finish_line(balloon);
        // A second expiry after the end, which must not count the ending again.
        finish_line(balloon);
    }
    EXPECT_EQ(achievements.get_counter(17).current, 1);
    EXPECT_EQ(stats.added["WatchedFullEnding"], 1);

    // The stats recorder is the same one as above, so its count has to stay at 1 through the whole
    // rackan ending.
    profile->dungeon_name = "rackan";
    VictorySplashScreen::StoryEndPage2 page(Vector2<float>(640, 480));
    StoryBalloonRecorder* balloon = record_balloon(page);
    page.show();
    while (!page.finished)
        finish_line(balloon);
    EXPECT_EQ(stats.added["WatchedFullEnding"], 1) << "the other ending counts nothing";
}

TEST_F(StoryPagesTest, HidingTheIntroCampfireGivesBackTheClearColour)
{
    // A colour that is not black, so that taking it away and giving it back can both be seen.
    gfx.clear_color = Orvane::Color(10, 20, 30, 255);
    IntroScreen::PageStory2 page(Vector2<float>(640, 480));
    page.show();
    EXPECT_EQ(gfx.clear_color, Orvane::Color(0, 0, 0, 255));
    page.hide();
    EXPECT_EQ(gfx.clear_color, Orvane::Color(10, 20, 30, 255));
}

// ---- intro screen ----

class IntroScreenFlowTest : public StoryPagesTest
{
protected:
    // The base comes first because the intro's pages need its pictures and profile when the screen
    // is entered. Each test then begins on the intro's first page.
    void SetUp() override
    {
        StoryPagesTest::SetUp();
        screens.add_screen(intro);
        screens.add_screen(game);
        screens.go_to_screen("IntroScreen");
        screens.start();
    }
    void TearDown() override
    {
        // The screens go before the base teardown, while the resources their pages use are still
        // there.
        screens.clear_all();
        StoryPagesTest::TearDown();
    }
    // One frame of input, then the animations with its time.
    void step(float ms = 16.0f)
    {
        pump_and_frame(ms);
        animation->update(ms);
    }

    Orvane::ScreenManager screens;
    // Plain pointers, handed to the screen manager in SetUp and cleared by it in TearDown; tests
    // must not delete them.
    IntroScreen* intro = new IntroScreen();
    StoryGameScreenStandIn* game = new StoryGameScreenStandIn();
};

TEST_F(IntroScreenFlowTest, FourAdvancesReachTheLabelAndTheGameIsEnteredOnceAtTheSecondPollAfter)
{
    EXPECT_EQ(intro->current_page, 0);
    click(10, 10);
    EXPECT_EQ(intro->current_page, 1);
    click(10, 10); // the campfire's title
    EXPECT_EQ(intro->current_page, 1);
    // The keyboard advances the story just like a click, here ending the talk and turning to the
    // last page.
    tap_key(SDLK_RETURN); // the talk
    EXPECT_EQ(intro->current_page, 2);
    EXPECT_FALSE(intro->generating);
    // The fourth advance only raises the flag. The game is entered by polling on_input: the first
    // poll lets the label be drawn, the second changes the screen.
    intro->advance();
    EXPECT_TRUE(intro->generating);
    EXPECT_EQ(game->entered, 0);

    intro->on_input();
    EXPECT_EQ(game->entered, 0) << "one frame shows the label";
    // Input and resizes now change nothing.
    intro->on_mouse_released();
    // Would go back to the first page if the intro still listened; the page must stay at 2.
    intro->show_page(0);
    intro->on_resolution_changed(320, 200);
    EXPECT_TRUE(intro->generating);
    EXPECT_EQ(intro->current_page, 2);
    intro->on_input();
    EXPECT_EQ(game->entered, 1);
    EXPECT_EQ(screens.get_current(), game);
    // Further polls after the change must not enter the game a second time.
    intro->on_input();
    intro->on_input();
    EXPECT_EQ(game->entered, 1);
}

TEST_F(IntroScreenFlowTest, TheFirstPageEndsAloneAfterThirteenSeconds)
{
    // Twelve seconds leave the page up, and 1001 ms more make 13001, just past the limit. The
    // extra short step after that gives the page change a frame to take effect.
    for (int i = 0; i < 12; ++i)
        step(1000.0f);
    EXPECT_EQ(intro->current_page, 0);
    step(1001.0f);
    step();
    EXPECT_EQ(intro->current_page, 1);
}

TEST_F(IntroScreenFlowTest, AnUnknownDungeonTellsTheDefaultStory)
{
    // The casts are unchecked and rely on the fixed order of the intro's pages.
    auto* first = static_cast<IntroScreen::PageStory1*>(intro->pages[0]);
    auto* third = static_cast<IntroScreen::PageStory3*>(intro->pages[2]);
    EXPECT_EQ(first->boss_picture->get_area_name(), "death03_01");
    EXPECT_EQ(first->boss_picture->get_sheet_name(), "enemies");
    EXPECT_EQ(first->story_text->get_text(), "Story not found????");
    EXPECT_EQ(third->title_text->get_text(), "Before you stands Omphar Mansion.");
}

TEST_F(IntroScreenFlowTest, ALabelWithoutTranslationShowsItself)
{
    const std::string lang = temp.path() + "/test.lang";
    // Only the sentence is translated, not the dungeon's label put into it. The temporary stream
    // closes at the end of this statement, so the file is complete before it is loaded.
    std::ofstream(lang) << "<lines><line original=\"STORY_PAGE_3_1\">Here: %s!</line></lines>";
    Localization localization;
    ASSERT_TRUE(localization.load_translation_file(lang));
    Database database(Database::EMPTY);
    auto* dungeon = new DungeonDefinition("crypt");
    dungeon->label = "DUNGEON_CRYPT";
    dungeon->final_boss_img = "boss_a";
    database.dungeons.push_back(dungeon);
    profile->dungeon_name = "crypt";
    // SetUp entered the intro under another dungeon, so it is entered again to pick up "crypt".
    // The pages are fetched only after that.
    screens.go_to_screen("IntroScreen");
    auto* first = static_cast<IntroScreen::PageStory1*>(intro->pages[0]);
    auto* third = static_cast<IntroScreen::PageStory3*>(intro->pages[2]);
    EXPECT_EQ(first->boss_picture->get_area_name(), "boss_a");
    EXPECT_EQ(third->title_text->get_text(), "Here: DUNGEON_CRYPT!");
    // Leaves the intro while the localization and the database, both local to this test, still
    // exist.
    screens.go_to_screen("GameScreen");
}

TEST_F(IntroScreenFlowTest, AClickAtOnceStartsTheCampfireAndThePageTwoEntryNeedsOneAdvance)
{
    click(5, 5);
    EXPECT_EQ(intro->current_page, 1);
    EXPECT_EQ(static_cast<IntroScreen::PageStory2*>(intro->pages[1])->line, -1) << "the campfire's title is up";

    // Leaving and coming back starts the intro afresh. Jumping straight to the last page then
    // shows that one click is enough there, without the campfire having run.
    screens.go_to_screen("GameScreen");
    screens.go_to_screen("IntroScreen");
    intro->show_page(2);
    EXPECT_EQ(intro->current_page, 2);
    click(5, 5);
    EXPECT_TRUE(intro->generating);
}
} // namespace
