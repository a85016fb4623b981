/*
 * Writes small XML banks, loads them and checks the resulting definitions, fallbacks and log
 * lines. Each animation yields a definition whose frames take their duration from the animation
 * unless they set their own, and whose area names are looked up in the named sprite sheet. Gaps in
 * the content are filled with defaults, while a file that cannot be parsed or opened gives null.
 * The last test reaches the same loading through the resource manager, which needs the loader
 * registered first.
 */
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "tests/engine/graphics/AnimationTestFixture.h"

#include <memory>

using namespace Orvane;

namespace
{
class SpriteAnimBankTest : public AnimTest::AnimFixture
{
};
} // namespace

TEST_F(SpriteAnimBankTest, ReadsAnimationsAndFramesInFileOrder)
{
    // Element names inside the bank do not matter: "other" is read as a frame and "whatever" as an
    // animation. The values are deliberately uneven to reach the fallbacks checked below.
    write_bank("hero", R"(<anim name="Walk" sprite_sheet="tiles" speed="200" play_mode="ping_pong" loop="true">
                            <frame>A</frame><frame duration="50" trigger="fx" trigger_data="step">b</frame>
                            <other trigger="FX" trigger_data="x">missing</other></anim>
                          <whatever name="idle" sprite_sheet="tiles" speed="oops" play_mode="play_once_reverse"
                            loop="True"><frame trigger_data="ignored">c</frame></whatever>)");
    std::unique_ptr<SpriteAnimBank> bank(load_anim_bank(folder / "hero.anim"));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->name, "hero");
    ASSERT_EQ(bank->definitions.size(), 2u);

    SpriteAnimDefinition* walk = bank->find("Walk");
    ASSERT_EQ(walk, bank->definitions[0]);
    EXPECT_EQ(bank->find("walk"), nullptr); // names are case-sensitive
    EXPECT_EQ(walk->sprite_sheet, "tiles");
    EXPECT_EQ(walk->play_mode, AnimPlayMode_PingPong);
    EXPECT_TRUE(walk->loop);
    ASSERT_EQ(walk->frames.size(), 3u);
    EXPECT_EQ(walk->frames[0].area_name, "A"); // kept as written; the lookup ignores case
    EXPECT_EQ(walk->frames[0].area_index, 0);
    // This frame has no duration of its own and takes the animation's speed of 200, while the next
    // one sets 50 and keeps it.
    EXPECT_FLOAT_EQ(walk->frames[0].duration, 200.0f);
    EXPECT_EQ(walk->frames[0].trigger, FrameTrigger_None);
    EXPECT_FLOAT_EQ(walk->frames[1].duration, 50.0f);
    EXPECT_EQ(walk->frames[1].area_index, 1);
    EXPECT_EQ(walk->frames[1].trigger, FrameTrigger_Fx);
    EXPECT_EQ(walk->frames[1].trigger_data, "step");
    // An area the sheet lacks gives -1, but the frame stays in the list, so the positions of later
    // frames do not shift.
    EXPECT_EQ(walk->frames[2].area_index, -1);
    // Trigger names are case-sensitive: "FX" is not "fx", so the frame gets no trigger and its
    // trigger data is dropped as well.
    EXPECT_EQ(walk->frames[2].trigger, FrameTrigger_None);
    EXPECT_EQ(walk->frames[2].trigger_data, "");

    SpriteAnimDefinition* idle = bank->definitions[1];
    EXPECT_EQ(idle->name, "idle");
    // The speed "oops" is not a number, so the default of 100 applies.
    EXPECT_FLOAT_EQ(idle->speed, 100.0f);
    EXPECT_EQ(idle->play_mode, AnimPlayMode_PlayOnceReverse);
    EXPECT_FALSE(idle->loop); // only exactly "true" loops
    ASSERT_EQ(idle->frames.size(), 1u);
    // Trigger data without a trigger is not kept.
    EXPECT_EQ(idle->frames[0].trigger_data, "");
}

TEST_F(SpriteAnimBankTest, MissingRequiredAttributesGiveEmptyTextPlayOnceAndNoLoop)
{
    write_bank("bare", "<anim><frame/></anim>");
    std::unique_ptr<SpriteAnimBank> bank(load_anim_bank(folder / "bare.anim"));
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->definitions.size(), 1u);
    SpriteAnimDefinition* bare = bank->definitions[0];
    EXPECT_EQ(bare->name, "");
    EXPECT_EQ(bare->sprite_sheet, "");
    EXPECT_EQ(bare->play_mode, AnimPlayMode_PlayOnce);
    EXPECT_FALSE(bare->loop);
    ASSERT_EQ(bare->frames.size(), 1u);
    EXPECT_EQ(bare->frames[0].area_name, "");
    EXPECT_EQ(bare->frames[0].area_index, -1);
    const std::string path = folder / "bare.anim";
    // Each of these four attributes is reported by a line of its own, with the full path of the
    // file. The missing speed is not among them, as it has a default.
    for (const char* attribute : {"name", "sprite_sheet", "play_mode", "loop"})
        EXPECT_TRUE(logger.has("1:Animation in " + path + " lacks attribute " + attribute)) << attribute;
}

TEST_F(SpriteAnimBankTest, UnreadableFilesGiveNullAndALogLine)
{
    ASSERT_TRUE(write_text_file(folder / "broken.anim", "<anims><anim name=\"x\"></anims>"));
    // The "anim" element is never closed, so the parser fails at the mismatched end tag.
    EXPECT_EQ(load_anim_bank(folder / "broken.anim"), nullptr);
    EXPECT_EQ(load_anim_bank(folder / "absent.anim"), nullptr);
    EXPECT_TRUE(logger.has("0:Error parsing XML file " + folder / "absent.anim" + ": XML_ERROR_FILE_NOT_FOUND"));
    // One line for each failed load: the broken file and the absent one.
    ASSERT_EQ(logger.lines.size(), 2u);

    // Without an "anims" element the bank is empty; a sheet that cannot be found leaves every frame without area.
    ASSERT_TRUE(write_text_file(folder / "empty.anim", "<other/>"));
    std::unique_ptr<SpriteAnimBank> empty(load_anim_bank(folder / "empty.anim"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->definitions.empty());
    write_bank("nosheet", R"(<anim name="x" sprite_sheet="nowhere" play_mode="play_once" loop="false">
                             <frame>a</frame></anim>)");
    std::unique_ptr<SpriteAnimBank> nosheet(load_anim_bank(folder / "nosheet.anim"));
    ASSERT_NE(nosheet, nullptr);
    EXPECT_EQ(nosheet->definitions[0]->frames[0].area_index, -1);
}

TEST_F(SpriteAnimBankTest, ResourceManagerLoadsBanksThroughTheRegisteredLoader)
{
    write_bank("fx", R"(<anim name="puff" sprite_sheet="tiles" play_mode="play_once" loop="false">
                        <frame>d</frame></anim>)");
    // The failed request must not be remembered as a result, because the same name has to load
    // once the loader is registered.
    EXPECT_EQ(resources.get_anim_bank("fx"), nullptr); // no loader yet
    register_anim_bank_loader();
    auto* bank = static_cast<SpriteAnimBank*>(resources.get_anim_bank("fx"));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->get_type(), ResourceType_AnimBank);
    // The second request returns the same object instead of reading the file again.
    EXPECT_EQ(resources.get_anim_bank("fx"), bank);
    ASSERT_NE(bank->find("puff"), nullptr);
    // Areas are numbered from 0 in sheet order, so "d" after a, b and c is 3.
    EXPECT_EQ(bank->find("puff")->frames[0].area_index, 3);
}
