/*
 * Checks the layer of floating texts without a window: how texts rise, age and retire, how a new
 * one pushes on the older ones of its owner, and how they are kept apart when drawn. Tests put
 * texts in with add, let time pass with frame, and read the outcome from the Indication records or
 * from the quads that reach the recording device. The layer also listens to the objects that own
 * texts, so several tests end an owner or the layer early. A pointer returned by add is read only
 * while its text lives, because records are used again.
 */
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
// Compared whole, prefix included, with what the logger collects. The 64 is MAX_TEXTS, so a new
// limit means changing this line and the literal counts in the limit test.
const std::string LIMIT_LINE = "2:Exceeded our limit of 64 for display the damage amount in game";

// The layer over a headless device, with the interface font "visitor1" of GuiTestResources (glyphs 8 x 10,
// advancing 10 pixels) so that its texts can be drawn and measured.
class CharacterIndicationsTest : public TestSupport::PlatformFixture
{
protected:
    // The font is registered before the layer is made, so it can be found whenever the layer looks
    // for it. The log is emptied last, so that lines written during the set-up do not count in the
    // limit test.
    CharacterIndicationsTest()
    {
        GuiTestResources::add_ui_font(resources, &font_texture, 0, GuiTestResources::BLOCK, GuiTestResources::BLOCK);
        layer = std::make_unique<CharacterIndications>();
        layer->depth = 0.1f;
        logger.lines.clear();
    }

    // Ages the layer without drawing it; what is drawn has to be asked for with draw_glyphs.
    void frame(float ms) { layer->update(ms); }
    // The quads the layer draws this frame, as (colour, left, right, top, bottom) per glyph.
    struct Glyph
    {
        Color color;
        float left, right, top, bottom;
    };
    // Forgets the quads of earlier calls, draws the layer once through the batch and cuts the
    // recorded vertices into glyphs. No time passes, so drawing twice in a row shows the same
    // moment.
    std::vector<Glyph> draw_glyphs()
    {
        gfx.draws.clear();
        batch.begin();
        layer->draw();
        batch.end();
        std::vector<Glyph> glyphs;
        for (const RecordingGfx::Draw& draw : gfx.draws)
        {
            // Each glyph is a quad of four vertices in a row, and one recorded draw may hold many:
            // 8 vertices give glyphs at v = 0 and v = 4. The condition skips an incomplete quad at
            // the end.
            for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4)
            {
                // The bounds start inside out, so the first corner replaces all four of them.
                // Taking minima and maxima makes the order of the corners irrelevant.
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

    // Declared first and so destroyed last: the layer, the batch and the resources all go before
    // the device.
    RecordingGfx gfx;
    FakeTexture font_texture{GuiTestResources::BLOCK, GuiTestResources::BLOCK}; // outlives the font
    Orvane::ResourceManager resources;
    Orvane::SpriteBatch batch;
    // Held by pointer so that a test can start over with an empty layer or destroy it early.
    std::unique_ptr<CharacterIndications> layer;
};

// The rise is linear: 40 * 500 / 1000 = 20 pixels at half-time, and 40 * 0.999 = 39.96 after 999
// ms, which leaves y at 160.04.
TEST_F(CharacterIndicationsTest, TextRisesFortyPixelsOverItsLifeAndRetiresWhenItsTimeIsUp)
{
    const Indication* text = layer->add(Indication_Damage, nullptr, "12", Vector2<float>(100.0f, 200.0f), 1000.0f);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->position, Vector2<float>(100.0f, 200.0f));
    frame(500.0f);
    EXPECT_EQ(text->position, Vector2<float>(100.0f, 180.0f));
    // Stops one millisecond short of the duration, to show that the text is still there just
    // before its end.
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
    // "a" reaches its 100 ms exactly and "c" is past its 50, so one frame retires two texts with a
    // survivor between them.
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
    // Adding the second text moved this one on by 22% of its 1000 ms. The texts of the rat and of
    // nobody, added since, did not touch it.
    EXPECT_FLOAT_EQ(first->elapsed, 220.0f);
    EXPECT_FLOAT_EQ(longer->elapsed, 0.0f);

    // Pushes both of the hero's texts: the first from 220 to 440, the longer one from 0 by 0.22 *
    // 2000 = 440.
    layer->add(Indication_Damage, &hero, "9", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(first->elapsed, 440.0f);
    EXPECT_FLOAT_EQ(longer->elapsed, 440.0f) << "22% of its own duration";
    EXPECT_FLOAT_EQ(other->elapsed, 0.0f);
    layer->add(Indication_Notice, nullptr, "EMPTY", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(loose->elapsed, 0.0f) << "texts without an owner push nothing on";
}

// The texts of one turn: what a cast, its failed effect and the damage put over a creature and its neighbours. Each
// text has a colour of its own, so that its glyphs can be told from the others' in what is drawn.
TEST_F(CharacterIndicationsTest, TextsOfOneTurnAreDrawnApartAndTheNewestWhereItWasPut)
{
    struct Text
    {
        IndicationKind kind;
        int owner; // index into the creatures of the case, -1 for none
        const char* text;
        Vector2<float> at;
        float duration;
    };
    struct Case
    {
        const char* name;
        std::vector<Text> texts; // oldest first
        // Expected in at least one of the ten steps, not in each of them.
        bool lifted;             // whether an older text had to leave its own path
    };
    // In the third case the older text rises 40 / 1300 = 0.031 pixels per ms and the newer 40 /
    // 500 = 0.08. The gap of 15 shrinks by 0.049 per ms and falls below the glyph height of 7
    // after about 163 ms, so they would meet within the steps. The newer one has no owner, so it
    // does not push the older one on.
    const Case cases[] = {
        {"a cast, its failed effect and the damage over one creature",
         {{Indication_Ability, 0, "Fire Bolt", {200.0f, 100.0f}, 1000.0f},
          {Indication_Notice, 0, "Burning FAILED", {200.0f, 100.0f}, 1000.0f},
          {Indication_Damage, 0, "12", {200.0f, 100.0f}, 1000.0f}},
         true},
        {"the caster and its victim on neighbouring tiles",
         {{Indication_Ability, 0, "Fire Bolt", {200.0f, 100.0f}, 1000.0f},
          {Indication_Notice, 1, "Burning FAILED", {224.0f, 100.0f}, 1000.0f},
          {Indication_Damage, 1, "12", {224.0f, 100.0f}, 1000.0f}},
         true},
        {"a slower text caught up by a newer, faster one from below",
         {{Indication_LevelUp, 0, "+30 XP", {200.0f, 100.0f}, 1300.0f},
          {Indication_Gain, -1, "+3 HP", {200.0f, 115.0f}, 500.0f}},
         true},
        {"texts far apart stay on their paths",
         {{Indication_Damage, 0, "12", {100.0f, 100.0f}, 1000.0f},
          {Indication_Gain, 1, "+3 HP", {300.0f, 100.0f}, 1000.0f}},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh layer for each case, since the texts of the case before have not run out.
        layer = std::make_unique<CharacterIndications>();
        GameObject caster(Object_Entity), victim(Object_Entity);
        GameObject* creatures[] = {&caster, &victim};
        for (const Text& t : c.texts)
            layer->add(t.kind, t.owner >= 0 ? creatures[t.owner] : nullptr, t.text, t.at, t.duration);
        const Text& newest = c.texts.back();
        // Gathered over all steps, because a text may be lifted in some frames and back on its
        // path in others.
        bool lifted = false;
        // Ten steps reach 450 ms. The oldest text of the first case starts at 440 after two pushes
        // and so gets to 890 of its 1000 ms: every text lives through all the steps.
        for (int step = 0; step < 10; ++step)
        {
            SCOPED_TRACE(step);
            // Each text's drawn box, the bounds of its glyphs.
            std::vector<Glyph> boxes;
            // A text that was not drawn keeps its inside-out box, and the check of left against
            // right below then fails.
            for (const Text& t : c.texts)
                boxes.push_back(Glyph{CharacterIndications::color_of(t.kind), 1e9f, -1e9f, 1e9f, -1e9f});
            for (const Glyph& glyph : draw_glyphs())
            {
                for (Glyph& box : boxes)
                {
                    // Glyphs are assigned to texts by colour alone, so the texts of one case must
                    // all be of differently coloured kinds.
                    if (box.color != glyph.color)
                        continue;
                    box.left = std::min(box.left, glyph.left);
                    box.right = std::max(box.right, glyph.right);
                    box.top = std::min(box.top, glyph.top);
                    box.bottom = std::max(box.bottom, glyph.bottom);
                }
            }
            // Counted here and not read from the record, so the position is checked against a
            // clock of its own.
            const float elapsed = 50.0f * static_cast<float>(step);
            if (elapsed >= newest.duration)
                break;
            for (size_t a = 0; a < boxes.size(); ++a)
            {
                ASSERT_LT(boxes[a].left, boxes[a].right) << c.texts[a].text << " is drawn";
                for (size_t b = a + 1; b < boxes.size(); ++b)
                {
                    // Two boxes are apart if one ends before the other begins on either axis;
                    // touching edges count as apart.
                    const bool apart = boxes[a].right <= boxes[b].left || boxes[b].right <= boxes[a].left ||
                                       boxes[a].bottom <= boxes[b].top || boxes[b].bottom <= boxes[a].top;
                    EXPECT_TRUE(apart) << c.texts[a].text << " and " << c.texts[b].text << " overlap";
                }
            }
            // The newest text rises from where it was put, 40 pixels over its life, whatever stands around it.
            const Indication* record = layer->get_indication(layer->get_count() - 1);
            ASSERT_EQ(record->text, newest.text);
            // The text put at 115 for 500 ms, for example, must be at 115 - 40 * 50 / 500 = 111
            // after one step.
            EXPECT_NEAR(record->position.y, newest.at.y - 40.0f * elapsed / newest.duration, 0.01f);
            for (int i = 0; i + 1 < layer->get_count(); ++i)
            {
                const Indication* older = layer->get_indication(i);
                // Where the text would be if it only rose from start to end; y grows downwards, so
                // a lifted text has a smaller y than this. The margin of 0.01 absorbs rounding.
                const float on_path =
                    older->start.y + (older->end.y - older->start.y) * older->elapsed / older->duration;
                lifted = lifted || older->position.y < on_path - 0.01f;
            }
            // Time passes after the checks, so step 0 sees the texts just as they were put.
            frame(50.0f);
        }
        EXPECT_EQ(lifted, c.lifted);
    }
}

TEST_F(CharacterIndicationsTest, OnlyOneKindNineTextLivesAtATime)
{
    GameObject door(Object_Door);
    Indication* needs = layer->add(Indication_Unique, &door, "Needs key", Vector2<float>(10.0f, 10.0f), 1000.0f);
    ASSERT_NE(needs, nullptr);
    // While the first text lives, a second one is not added and the caller gets the living record
    // back, not null.
    EXPECT_EQ(layer->add(Indication_Unique, &door, "Needs key", Vector2<float>(), 1000.0f), needs);
    EXPECT_EQ(layer->get_count(), 1);
    EXPECT_FLOAT_EQ(needs->elapsed, 0.0f) << "the refused text pushes nothing on either";

    frame(1000.0f);
    // The retired record may be used again, so the new pointer is not compared with the old one.
    Indication* again = layer->add(Indication_Unique, &door, "Needs key", Vector2<float>(), 1000.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(layer->get_count(), 1);
}

TEST_F(CharacterIndicationsTest, SixtyFifthTextIsRefusedWithALogLineAndTheOthersStay)
{
    // Without owners the texts do not push each other on, so all of them stay at 0 ms and none
    // retires while the layer fills.
    for (int i = 0; i < CharacterIndications::MAX_TEXTS; ++i)
        ASSERT_NE(layer->add(Indication_Damage, nullptr, std::to_string(i), Vector2<float>(), 1000.0f), nullptr);
    EXPECT_TRUE(logger.lines.empty());

    EXPECT_EQ(layer->add(Indication_Damage, nullptr, "64", Vector2<float>(), 1000.0f), nullptr);
    // No text of the unique kind is alive here, so there is no record to give back and the limit
    // applies to it as well. Each refusal writes a line of its own.
    EXPECT_EQ(layer->add(Indication_Unique, nullptr, "65", Vector2<float>(), 1000.0f), nullptr);
    EXPECT_EQ(logger.lines, (std::vector<std::string>{LIMIT_LINE, LIMIT_LINE}));
    ASSERT_EQ(layer->get_count(), 64);
    EXPECT_EQ(layer->get_indication(63)->text, "63");
    // A refused text must not age the ones already there.
    EXPECT_FLOAT_EQ(layer->get_indication(0)->elapsed, 0.0f);

    // All 64 retire in the same frame, which makes room again.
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
    // The values 3 and 42 are cast in to reach kinds beyond the named ones in this table; both are
    // drawn white.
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
        // Sorted by position, so the checks do not rely on the order in which the batch sends its
        // quads.
        std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.left < b.left; });
        EXPECT_EQ(glyphs[0].color, c.color);
        EXPECT_EQ(glyphs[1].color, c.color);
        // Two glyphs advancing 10 pixels at 0.7: 14 pixels wide, centred on x = 300.
        EXPECT_NEAR(glyphs[0].left, 293.0f, 0.01f);
        EXPECT_NEAR(glyphs[1].left, 300.0f, 0.01f);
        // A glyph is 5.6 pixels wide but advances by 7, so the quads do not touch.
        EXPECT_NEAR(glyphs[1].right - glyphs[1].left, 8.0f * 0.7f, 0.01f);
    }
}

TEST_F(CharacterIndicationsTest, OwnerGoingAwayLeavesItsTextsOwnerless)
{
    // Made with new so that it can be released while its text is still showing.
    auto* rat = new GameObject(Object_Entity);
    const Indication* text = layer->add(Indication_Damage, rat, "5", Vector2<float>(), 1000.0f);
    rat->release();
    EXPECT_EQ(text->owner, nullptr);
    EXPECT_EQ(layer->get_count(), 1) << "the text runs out as it would have";

    // A new object, maybe at the freed address, is no owner of the old text.
    GameObject bat(Object_Entity);
    // Pushing on goes by owner, so a text that still held the old address could be taken for one
    // of the bat's.
    layer->add(Indication_Damage, &bat, "6", Vector2<float>(), 1000.0f);
    EXPECT_FLOAT_EQ(text->elapsed, 0.0f);
}

TEST_F(CharacterIndicationsTest, OwnersAreLetGoWhenTheirTextsRetireOrTheLayerGoes)
{
    GameObject hero(Object_Entity);
    auto listens = [&] { return !hero.get_listeners().empty(); };
    layer->add(Indication_Damage, &hero, "1", Vector2<float>(), 100.0f);
    layer->add(Indication_Damage, &hero, "2", Vector2<float>(), 1000.0f);
    // The layer listens once per owner, however many texts the owner has.
    EXPECT_EQ(hero.get_listeners().size(), 1u);
    // The first text was pushed to 22 ms by the second, so it is now past its 100 and retires,
    // while the second stands at 100 of 1000.
    frame(100.0f);
    EXPECT_TRUE(listens()) << "a text of the hero is still alive";
    frame(1000.0f);
    EXPECT_FALSE(listens());

    layer->add(Indication_Damage, &hero, "3", Vector2<float>(), 1000.0f);
    // The layer goes while a text of the hero is alive, so its destructor has to stop listening;
    // the hero outlives it.
    layer.reset();
    EXPECT_FALSE(listens()) << "the hero must not tell a layer that is gone";
}

TEST_F(CharacterIndicationsTest, WarmLayerAllocatesNothingForNewTexts)
{
    if (!TestSupport::allocation_counting_available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    // Fills the layer to its limit and lets 110 ms pass, more than the 100 each text lasts, so the
    // next burst starts with an empty layer. The texts have no owner, which keeps the registering
    // of listeners out of the count.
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
