#include "game/world/CharacterIndications.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/world/GameObject.h"
#include "support/AllocationCounter.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "support/ResourceFakes.h"
#include "support/GuiTestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Color;
using Orvane::Vector2;

namespace
{
const std::string LIMIT_LINE = "2:Exceeded our limit of 64 for display the damage amount in game";

// The layer over a headless device, with the interface font "visitor1" of GuiTestResources (glyphs 8 x 10,
// advancing 10 pixels) so that its texts can be drawn and measured.
class CharacterIndicationsTest : public TestSupport::PlatformFixture
{
protected:
    CharacterIndicationsTest()
    {
        GuiTestResources::add_ui_font(resources, &font_texture, 0, GuiTestResources::BLOCK, GuiTestResources::BLOCK);
        layer = std::make_unique<CharacterIndications>();
        layer->depth = 0.1f;
        logger.lines.clear();
    }

    void frame(float ms) { layer->update(ms); }
    // The quads the layer draws this frame, as (colour, left, right, top, bottom) per glyph.
    struct Glyph
    {
        Color color;
        float left, right, top, bottom;
    };
    std::vector<Glyph> draw_glyphs()
    {
        gfx.draws.clear();
        batch.begin();
        layer->draw();
        batch.end();
        std::vector<Glyph> glyphs;
        for (const RecordingGfx::Draw& draw : gfx.draws)
        {
            for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4)
            {
                Glyph glyph{draw.vertices[v].color, 1e9f, -1e9f, 1e9f, -1e9f};
                for (size_t corner = v; corner < v + 4; ++corner)
                {
                    glyph.left = std::min(glyph.left, draw.vertices[corner].position.x);
                    glyph.right = std::max(glyph.right, draw.vertices[corner].position.x);
                    glyph.top = std::min(glyph.top, draw.vertices[corner].position.y);
                    glyph.bottom = std::max(glyph.bottom, draw.vertices[corner].position.y);
                }
                glyphs.push_back(glyph);
            }
        }
        return glyphs;
    }

    RecordingGfx gfx;
    FakeTexture font_texture{GuiTestResources::BLOCK, GuiTestResources::BLOCK}; // outlives the font
    Orvane::ResourceManager resources;
    Orvane::SpriteBatch batch;
    std::unique_ptr<CharacterIndications> layer;
};

TEST_F(CharacterIndicationsTest, TextRisesFortyPixelsOverItsLifeAndRetiresWhenItsTimeIsUp)
{
    const Indication* text = layer->add(Indication_Damage, nullptr, "12", Vector2<float>(100.0f, 200.0f), 1000.0f);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->position, Vector2<float>(100.0f, 200.0f));
    frame(500.0f);
    EXPECT_EQ(text->position, Vector2<float>(100.0f, 180.0f));
    frame(499.0f);
    EXPECT_EQ(layer->get_count(), 1);
    EXPECT_NEAR(text->position.y, 160.04f, 0.001f);
    frame(1.0f);
    EXPECT_EQ(layer->get_count(), 0) << "retires on the frame that reaches its duration";
    EXPECT_TRUE(draw_glyphs().empty());
}

TEST_F(CharacterIndicationsTest, TextsRetiringMidListLeaveTheOthersInOrderAndStillUpdated)
{
    layer->add(Indication_Notice, nullptr, "a", Vector2<float>(), 100.0f);
    layer->add(Indication_Notice, nullptr, "b", Vector2<float>(), 1000.0f);
    layer->add(Indication_Notice, nullptr, "c", Vector2<float>(), 50.0f);
    layer->add(Indication_Notice, nullptr, "d", Vector2<float>(), 1000.0f);
    frame(100.0f);
    ASSERT_EQ(layer->get_count(), 2);
    // Each text that moved into a freed slot was still aged in the same frame.
    EXPECT_EQ(layer->get_indication(0)->text, "b");
    EXPECT_FLOAT_EQ(layer->get_indication(0)->elapsed, 100.0f);
    EXPECT_EQ(layer->get_indication(1)->text, "d");
    EXPECT_FLOAT_EQ(layer->get_indication(1)->elapsed, 100.0f);
}

TEST_F(CharacterIndicationsTest, NewTextOverAnOwnerPushesItsEarlierTextsOn)
{
    GameObject hero(Object_Entity), rat(Object_Entity);
    const Indication* first = layer->add(Indication_Damage, &hero, "5", Vector2<float>(), 1000.0f);
    const Indication* longer = layer->add(Indication_Gain, &hero, "+3 HP", Vector2<float>(), 2000.0f);
    const Indication* other = layer->add(Indication_Damage, &rat, "7", Vector2<float>(), 1000.0f);
    const Indication* loose = layer->add(Indication_Notice, nullptr, "EMPTY", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(first->elapsed, 220.0f);
    EXPECT_FLOAT_EQ(longer->elapsed, 0.0f);

    layer->add(Indication_Damage, &hero, "9", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(first->elapsed, 440.0f);
    EXPECT_FLOAT_EQ(longer->elapsed, 440.0f) << "22% of its own duration";
    EXPECT_FLOAT_EQ(other->elapsed, 0.0f);
    layer->add(Indication_Notice, nullptr, "EMPTY", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(loose->elapsed, 0.0f) << "texts without an owner push nothing on";
}

TEST_F(CharacterIndicationsTest, OnlyOneKindNineTextLivesAtATime)
{
    GameObject door(Object_Door);
    Indication* needs = layer->add(Indication_Unique, &door, "Needs key", Vector2<float>(10.0f, 10.0f), 1000.0f);
    ASSERT_NE(needs, nullptr);
    EXPECT_EQ(layer->add(Indication_Unique, &door, "Needs key", Vector2<float>(), 1000.0f), needs);
    EXPECT_EQ(layer->get_count(), 1);
    EXPECT_FLOAT_EQ(needs->elapsed, 0.0f) << "the refused text pushes nothing on either";

    frame(1000.0f);
    Indication* again = layer->add(Indication_Unique, &door, "Needs key", Vector2<float>(), 1000.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(layer->get_count(), 1);
}

TEST_F(CharacterIndicationsTest, SixtyFifthTextIsRefusedWithALogLineAndTheOthersStay)
{
    for (int i = 0; i < CharacterIndications::MAX_TEXTS; ++i)
        ASSERT_NE(layer->add(Indication_Damage, nullptr, std::to_string(i), Vector2<float>(), 1000.0f), nullptr);
    EXPECT_TRUE(logger.lines.empty());

    EXPECT_EQ(layer->add(Indication_Damage, nullptr, "64", Vector2<float>(), 1000.0f), nullptr);
    EXPECT_EQ(layer->add(Indication_Unique, nullptr, "65", Vector2<float>(), 1000.0f), nullptr);
    EXPECT_EQ(logger.lines, (std::vector<std::string>{LIMIT_LINE, LIMIT_LINE}));
    ASSERT_EQ(layer->get_count(), 64);
    EXPECT_EQ(layer->get_indication(63)->text, "63");
    EXPECT_FLOAT_EQ(layer->get_indication(0)->elapsed, 0.0f);

    frame(1000.0f);
    EXPECT_NE(layer->add(Indication_Damage, nullptr, "room again", Vector2<float>(), 1000.0f), nullptr);
}

TEST_F(CharacterIndicationsTest, TextsAreDrawnCentredOnTheirPositionInTheColourOfTheirKind)
{
    struct KindCase
    {
        IndicationKind kind;
        Color color;
    };
    const KindCase KINDS[] = {
        {Indication_Damage, Color(255, 0, 0, 255)},
        {Indication_Notice, Color(255, 255, 255, 255)},
        {Indication_Gain, Color(0, 255, 0, 255)},
        {static_cast<IndicationKind>(3), Color(255, 255, 255, 255)},
        {Indication_Gold, Color(240, 240, 5, 255)},
        {Indication_LevelUp, Color(255, 128, 0, 255)},
        {Indication_Ability, Color(0, 128, 255, 255)},
        {Indication_Unique, Color(255, 0, 0, 255)},
        {static_cast<IndicationKind>(42), Color(255, 255, 255, 255)},
    };
    for (const KindCase& c : KINDS)
    {
        SCOPED_TRACE(c.kind);
        layer = std::make_unique<CharacterIndications>();
        layer->add(c.kind, nullptr, "88", Vector2<float>(300.0f, 100.0f), 1000.0f);
        std::vector<Glyph> glyphs = draw_glyphs();
        ASSERT_EQ(glyphs.size(), 2u);
        std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.left < b.left; });
        EXPECT_EQ(glyphs[0].color, c.color);
        EXPECT_EQ(glyphs[1].color, c.color);
        // Two glyphs advancing 10 pixels at 0.7: 14 pixels wide, centred on x = 300.
        EXPECT_NEAR(glyphs[0].left, 293.0f, 0.01f);
        EXPECT_NEAR(glyphs[1].left, 300.0f, 0.01f);
        EXPECT_NEAR(glyphs[1].right - glyphs[1].left, 8.0f * 0.7f, 0.01f);
    }
}

TEST_F(CharacterIndicationsTest, OwnerGoingAwayLeavesItsTextsOwnerless)
{
    auto* rat = new GameObject(Object_Entity);
    const Indication* text = layer->add(Indication_Damage, rat, "5", Vector2<float>(), 1000.0f);
    rat->release();
    EXPECT_EQ(text->owner, nullptr);
    EXPECT_EQ(layer->get_count(), 1) << "the text runs out as it would have";

    // A new object, maybe at the freed address, is no owner of the old text.
    GameObject bat(Object_Entity);
    layer->add(Indication_Damage, &bat, "6", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(text->elapsed, 0.0f);
}

TEST_F(CharacterIndicationsTest, OwnersAreLetGoWhenTheirTextsRetireOrTheLayerGoes)
{
    GameObject hero(Object_Entity);
    auto listens = [&] { return !hero.get_listeners().empty(); };
    layer->add(Indication_Damage, &hero, "1", Vector2<float>(), 100.0f);
    layer->add(Indication_Damage, &hero, "2", Vector2<float>(), 1000.0f);
    EXPECT_EQ(hero.get_listeners().size(), 1u);
    frame(100.0f);
    EXPECT_TRUE(listens()) << "a text of the hero is still alive";
    frame(1000.0f);
    EXPECT_FALSE(listens());

    layer->add(Indication_Damage, &hero, "3", Vector2<float>(), 1000.0f);
    layer.reset();
    EXPECT_FALSE(listens()) << "the hero must not tell a layer that is gone";
}

TEST_F(CharacterIndicationsTest, WarmLayerAllocatesNothingForNewTexts)
{
    if (!TestSupport::allocation_counting_available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    auto burst = [&]
    {
        for (int i = 0; i < CharacterIndications::MAX_TEXTS; ++i)
            layer->add(Indication_Damage, nullptr, "123", Vector2<float>(1.0f, 2.0f), 100.0f);
        frame(50.0f);
        frame(60.0f);
    };
    burst(); // the first burst makes the records
    const uint64_t before = TestSupport::allocation_count();
    burst();
    EXPECT_EQ(TestSupport::allocation_count() - before, 0u);
}
} // namespace
