// The tutorial headless: the keyboard-and-mouse page by its pivot, the pad page's labels from the layout file and
// the player's bindings, the page chosen by the mode when the tutorial is made, and the in-game screen's tutorial
// finished by a key other than Escape and released.
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/screens/Tutorial.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::Tutorial;
using Orvane::Vector2;

// Fixture for the tutorial tests. A tutorial picks its page and takes its label texts and offsets
// when it is made, so a test first sets gamepad_mode, writes the layout file and rebinds keys, and
// only then makes the tutorial. To check a changed setting it makes another one.
class TutorialTest : public GuiInputFixture
{
protected:
    // Smaller than the 640 by 480 screen, so the picture's top-left corner falls at (340, 330) and
    // can't be mistaken for the screen's origin or its centre.
    static constexpr float PICTURE_WIDTH = 300.0f;
    static constexpr float PICTURE_HEIGHT = 150.0f;

    // The base class goes first because it provides the resources and the temporary folder used
    // below.
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        // The keyboard page's picture hangs from its bottom-right corner, as the committed sheet has it.
        auto* sheet = new Orvane::SpriteSheet("tutorial");
        auto* area = new Orvane::SpriteSheetArea();
        area->name = "page1";
        area->texture_name = "blocks";
        area->source = Orvane::Rectangle<float>(0.0f, 0.0f, PICTURE_WIDTH, PICTURE_HEIGHT);
        // With the origin equal to the full size, the sprite's position is its bottom-right
        // corner: placed at (640, 480), the picture spans (340, 330) to (640, 480).
        area->origin = Vector2<float>(PICTURE_WIDTH, PICTURE_HEIGHT);
        sheet->add_area(area);
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        GuiTestResources::add_sheet(resources, "gamepad", {{"xbox_one_tutorial", 1, 240.0f, 160.0f}});
        resources.set_root_folder(temp.path());
        config = std::make_unique<Murkhollow::ConfigManager>();
        layouts = std::make_unique<Murkhollow::GlobalIniReader>();
    }
    void TearDown() override
    {
        // Released in the reverse order of their making and before the base class takes down what
        // it set up.
        layouts.reset();
        config.reset();
        GuiInputFixture::TearDown();
    }

    // Replaces the whole layout file. The folder is made first because an ofstream doesn't create
    // one, and the temporary stream closes at the end of its statement, so the text is on disk
    // before the caller makes a tutorial.
    void write_layout(const std::string& text)
    {
        std::filesystem::create_directories(temp / "gui");
        std::ofstream(temp / Tutorial::LAYOUT_FILE) << text;
    }
    // Needs a tutorial made while gamepad_mode was true. The check is an EXPECT because an ASSERT
    // returns without a value and can't stand in a function that returns a reference.
    static Tutorial::Page1_GamePad& pad_page(Tutorial& tutorial)
    {
        auto* page = dynamic_cast<Tutorial::Page1_GamePad*>(tutorial.pages.front());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A tutorial made by new, as the in-game screen makes it: it releases itself when finished.
    static Tutorial* make_tutorial() { return new Tutorial(Vector2<float>(640.0f, 480.0f), 0.16f); }

    // A new one for each test, so a key rebound in one test doesn't reach the next.
    std::unique_ptr<Murkhollow::ConfigManager> config;
    // Made in SetUp before a test writes its file. The layout therefore has to be on disk by the
    // time the first tutorial is made, not by the time this is.
    std::unique_ptr<Murkhollow::GlobalIniReader> layouts;
};

TEST_F(TutorialTest, TheMousePageHangsThePictureFromTheBottomRightCornerOverAVeil)
{
    profile->gamepad_mode = false;
    Tutorial* tutorial = make_tutorial();
    // An ASSERT, since front() on an empty list would be undefined.
    ASSERT_EQ(tutorial->pages.size(), 1u);
    auto* page = dynamic_cast<Tutorial::Page1*>(tutorial->pages.front());
    ASSERT_NE(page, nullptr);
    const Orvane::Rectangle<float> bounds = page->picture->get_bounds();
    EXPECT_FLOAT_EQ(bounds.x + bounds.width, 640.0f);
    EXPECT_FLOAT_EQ(bounds.y + bounds.height, 480.0f);
    EXPECT_FLOAT_EQ(bounds.width, PICTURE_WIDTH);
    EXPECT_EQ(page->backdrop->get_scaled_size(), Vector2<float>(640.0f, 480.0f));
    EXPECT_EQ(page->backdrop->color, Orvane::Color(0, 0, 0, 195));
    EXPECT_LT(page->picture->depth, page->backdrop->depth) << "the picture lies in front of the veil";

    // The page and the call get the same size, so the page and its caller agree on the screen
    // being laid out.
    page->screen_size = Vector2<float>(1000.0f, 600.0f);
    tutorial->resize_pages(1000, 600);
    EXPECT_EQ(page->picture->get_bounds().bottom_right(), Vector2<float>(1000.0f, 600.0f));
    EXPECT_EQ(page->backdrop->get_scaled_size(), Vector2<float>(1000.0f, 600.0f));
    // No key finishes this tutorial, so the test releases it itself.
    tutorial->release();
}

// The layout gives offsets for only two of the labels, so the others show where a label without
// one stands.
TEST_F(TutorialTest, TheMousePageWritesTheBoundKeysBesideThePictureAtTheirLayoutOffsets)
{
    profile->gamepad_mode = false;
    write_layout("[Tutorial_Keyboard]\ninventory=123,166\nrangedAttack=258,44\n");
    struct LabelCase
    {
        const char* key;
        const char* text;
    };
    // In label order: the index in this table is the index passed to label(), so inventory is 2,
    // quests 3 and rangedAttack 9 in the checks below. Movement joins four keys into one text.
    const LabelCase defaults[] = {
        {"movement", "W A S D"},
        {"pause_menu", "Escape"},
        {"inventory", "I"},
        {"quests", "Q"},
        {"map", "M"},
        {"pick", "P"},
        {"wait", "Enter"},
        {"toggleAttack", "Space"},
        {"selectEnemy", "X  Select Enemy"},
        {"rangedAttack", "C  Ranged Attack"},
        {"save", "SAVE_KEY_RESERVED"},
    };
    // Guards the loop below, which runs to LABEL_COUNT: a shorter table would be read past its
    // end, a longer one would leave rows unchecked.
    ASSERT_EQ(std::size(defaults), static_cast<size_t>(Tutorial::Page1::LABEL_COUNT));
    {
        Tutorial* tutorial = make_tutorial();
        auto* page = dynamic_cast<Tutorial::Page1*>(tutorial->pages.front());
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < Tutorial::Page1::LABEL_COUNT; ++i)
        {
            SCOPED_TRACE(defaults[i].key);
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(Tutorial::Page1::label_key(i), defaults[i].key);
            EXPECT_EQ(page->label(i)->get_text(), defaults[i].text);
            EXPECT_LT(page->label(i)->depth, page->backdrop->depth) << "in front of the veil";
        }
        // The picture's top-left corner, where the offsets start and where a label without one stands.
        const Vector2<float> corner(640.0f - PICTURE_WIDTH, 480.0f - PICTURE_HEIGHT);
        EXPECT_EQ(page->label(2)->position, corner + Vector2<float>(123.0f, 166.0f));
        // (340, 330) plus (258, 44) gives (598, 374).
        EXPECT_EQ(page->label(9)->position, corner + Vector2<float>(258.0f, 44.0f));
        EXPECT_EQ(page->label(3)->position, corner);
        page->screen_size = Vector2<float>(1000.0f, 600.0f);
        tutorial->resize_pages(1000, 600);
        // The corner moves to (700, 450) and the label to (823, 616): the offset is added unscaled
        // at the new size.
        EXPECT_EQ(page->label(2)->position,
                  Vector2<float>(1000.0f - PICTURE_WIDTH, 600.0f - PICTURE_HEIGHT) + Vector2<float>(123.0f, 166.0f));
        tutorial->release();
    }
    // A rebound key shows as bound.
    config->keys[Murkhollow::KeyAction_Inventory] = 'B';
    // Only one of the four movement keys changes, so the other three must keep their letters. A
    // key without a letter of its own shows its name.
    config->keys[Murkhollow::KeyAction_Up] = Orvane::KeyCode_Up;
    config->keys[Murkhollow::KeyAction_RangedAttack] = 'V';
    Tutorial* tutorial = make_tutorial();
    auto* page = dynamic_cast<Tutorial::Page1*>(tutorial->pages.front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->label(2)->get_text(), "B");
    EXPECT_EQ(page->label(0)->get_text(), "Up A S D");
    // The key changes while the words after it stay.
    EXPECT_EQ(page->label(9)->get_text(), "V  Ranged Attack");
    tutorial->release();
}

TEST_F(TutorialTest, PadLabelsStandAtTheirLayoutOffsetsOrAtTheCentre)
{
    profile->gamepad_mode = true;
    struct LayoutCase
    {
        const char* what;
        const char* file;
        Vector2<float> select_ability; // offset of the first label from the centre (320, 240)
        Vector2<float> help;           // of the last one
    };
    // Offsets may be negative or fractional: in the first case help stands at (320 - 12.5, 240 +
    // 40), which is (307.5, 280). A value that isn't a pair of numbers counts as no offset for its
    // own label only, so in the last case help still reaches (323, 244).
    const LayoutCase cases[] = {
        {"the section", "[Tutorial_Gamepad_XboxOne]\nselectAbility=250,-133\nhelp=-12.5,40\n", {250.0f, -133.0f},
         {-12.5f, 40.0f}},
        {"no such section", "[Pause_Menu]\nButton_0_Label=SAVE AND CONTINUE\n", {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"a bad value", "[Tutorial_Gamepad_XboxOne]\nselectAbility=left\nhelp=3,4\n", {0.0f, 0.0f}, {3.0f, 4.0f}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new cache for each file: the game reads a layout once per run.
        layouts = std::make_unique<Murkhollow::GlobalIniReader>();
        write_layout(c.file);
        Tutorial* tutorial = make_tutorial();
        Tutorial::Page1_GamePad& page = pad_page(*tutorial);
        const Vector2<float> centre(320.0f, 240.0f);
        EXPECT_EQ(page.picture->position, centre);
        EXPECT_EQ(page.select_ability_label->position, centre + c.select_ability);
        EXPECT_EQ(page.help_label->position, centre + c.help);
        // The first and last labels are checked above. None of the three files names one of those
        // between, so they stay at the centre.
        for (int i = 1; i < Tutorial::Page1_GamePad::LABEL_COUNT - 1; ++i)
            EXPECT_EQ(page.label(i)->position, centre) << Tutorial::Page1_GamePad::label_key(i);
        EXPECT_EQ(page.backdrop->color, Orvane::Color(33, 33, 33, 220));
        // A fixed total notices a drawable the page gains or loses.
        EXPECT_EQ(page.drawables.size(), 14u);
        tutorial->release();
    }
}

TEST_F(TutorialTest, PadLabelsFollowTheBindingsAndAnUnboundButtonGetsNone)
{
    profile->gamepad_mode = true;
    // An empty layout puts the labels at the centre; this test looks at texts and alignment only.
    write_layout("");
    {
        Tutorial* tutorial = make_tutorial();
        Tutorial::Page1_GamePad& page = pad_page(*tutorial);
        // A label belongs to a button on the picture and shows the action bound to it, so its text
        // can differ from the field's name.
        EXPECT_EQ(page.select_ability_label->get_text(), "NEXT ENEMY") << "the right trigger's action";
        EXPECT_EQ(page.next_enemy_label->get_text(), "CHOOSE ABILITY") << "the right bumper's";
        EXPECT_EQ(page.ability_attack_label->get_text(), "WEAPON ATTACK") << "A's";
        EXPECT_EQ(page.weapon_attack_label->get_text(), "ABILITY ATTACK") << "B's";
        EXPECT_EQ(page.minimap_label->get_text(), "MINIMAP");
        EXPECT_EQ(page.pause_menu_label->get_text(), "PAUSE MENU");
        EXPECT_EQ(page.movement_label->get_text(), "MOVEMENT_WEAPON ATTACK") << "untranslated without a language";
        EXPECT_EQ(page.help_label->get_text(), "HELP MENU");
        // The labels left of the picture end at their offset, the others start there.
        EXPECT_EQ(page.show_buffs_label->get_alignment(), Orvane::TextAlignment_Right);
        EXPECT_EQ(page.previous_enemy_label->get_alignment(), Orvane::TextAlignment_Right);
        EXPECT_EQ(page.pick_label->get_alignment(), Orvane::TextAlignment_Left);
        tutorial->release();
    }
    // Choosing an ability moves to the left trigger, which the previous enemy, bound first, keeps.
    config->rebind_gamepad_action(Murkhollow::GamepadAction_ChooseAbility, Orvane::PadButton_LeftTrigger);
    Tutorial* tutorial = make_tutorial();
    Tutorial::Page1_GamePad& page = pad_page(*tutorial);
    EXPECT_EQ(page.next_enemy_label->get_text(), "") << "the right bumper is bound to nothing";
    // This is the left trigger's label. Two actions now share that button, and the label shows one
    // of them, not both.
    EXPECT_EQ(page.show_buffs_label->get_text(), "PREVIOUS ENEMY");
    tutorial->release();
}

TEST_F(TutorialTest, TheScreensNextTutorialFollowsThePadModeAndAKeyFinishesAndReleasesIt)
{
    write_layout("");
    Murkhollow::GameScreen screen;
    // Points at a local object, so it is cleared at the end of the test, before the screen is
    // destroyed.
    Murkhollow::GameScreen::instance = &screen;
    screen.set_state(Murkhollow::GameScreen_Playing);
    // Goes to the pad page and back again on one screen, so a page kept from the round before
    // would show.
    for (bool pad_mode : {false, true, false})
    {
        SCOPED_TRACE(pad_mode);
        profile->gamepad_mode = pad_mode;
        screen.start_tutorial();
        ASSERT_NE(screen.tutorial, nullptr);
        EXPECT_EQ(screen.overlay, screen.tutorial);
        EXPECT_EQ(screen.get_state(), Murkhollow::GameScreen_Cutscene);
        // Reads screen.tutorial at each call, so it looks at the tutorial open at that moment.
        const auto shows_pad_page = [&screen]()
        {
            return dynamic_cast<Tutorial::Page1_GamePad*>(screen.tutorial->pages.front()) != nullptr;
        };
        EXPECT_EQ(shows_pad_page(), pad_mode);
        // A switch while it is open changes nothing of it.
        profile->gamepad_mode = !pad_mode;
        // A resize lays the open page out again, the likeliest moment for it to pick up the
        // switched mode; the kind of page has to stay.
        screen.tutorial->resize_pages(640, 480);
        EXPECT_EQ(shows_pad_page(), pad_mode);
        profile->gamepad_mode = pad_mode;

        // Escape, pressed and held on, leaves it up.
        push_key(SDLK_ESCAPE, true);
        // The key goes down once and isn't released until after the loop, so the later frames run
        // with it held.
        for (int frame = 0; frame < 3; ++frame)
        {
            pump_and_frame();
            screen.on_key_down();
        }
        push_key(SDLK_ESCAPE, false);
        pump_and_frame();
        ASSERT_NE(screen.tutorial, nullptr) << "Escape does not close the tutorial";
        EXPECT_EQ(screen.get_state(), Murkhollow::GameScreen_Cutscene);

        push_key(SDLK_SPACE, true);
        pump_and_frame();
        screen.on_key_down();
        // The key is let go and one more frame runs before the checks, which also leaves no key
        // down for the next round.
        push_key(SDLK_SPACE, false);
        pump_and_frame();
        // The test doesn't call release() here: the tutorial has already released itself, and the
        // screen must have dropped both of its pointers to it.
        EXPECT_EQ(screen.tutorial, nullptr) << "finished and released";
        EXPECT_EQ(screen.overlay, nullptr);
        EXPECT_EQ(screen.get_state(), Murkhollow::GameScreen_Playing);
    }
    Murkhollow::GameScreen::instance = nullptr;
}
} // namespace
