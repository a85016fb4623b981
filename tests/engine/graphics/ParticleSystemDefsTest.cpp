/*
 * Covers particle definitions from XML text to running particles. Most tests write a small file
 * into a temporary folder, load it, and compare the emitters, curves and modifiers with the text,
 * including how odd attributes and unknown elements are treated. Others check load errors, who
 * releases the modifiers, and loading by name through the resource manager. The rest call
 * modifiers and emitters directly, to pin down the arithmetic and the limits put on huge values.
 */
#include "engine/graphics/ParticleSystemDefs.h"

#include "engine/core/ResourceManager.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleLinearGravityModifier.h"
#include "engine/graphics/ParticleRadialGravityModifier.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "support/PlatformFixture.h"
#include "support/ResourceFakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
class ParticleSystemDefsTest : public TestSupport::PlatformFixture
{
protected:
    // The file name matters as well as the text, because the definitions take their name from it.
    std::unique_ptr<ParticleSystemDefs> read(const std::string& text, const std::string& file_name = "sparks.particle")
    {
        std::string path = temp / file_name;
        // A failed write is only noted and the load still runs; the fatal ASSERT form cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(write_text_file(path, text));
        return std::unique_ptr<ParticleSystemDefs>(load_particle_system_defs(path));
    }

    // The one emitter of a file holding just the given emitter element.
    ParticleEmitterDef read_one(const std::string& emitter)
    {
        std::unique_ptr<ParticleSystemDefs> defs = read("<particle_system>" + emitter + "</particle_system>");
        EXPECT_NE(defs, nullptr);
        // Falls back to a default emitter after recording the failure, so the calling test goes on
        // without reading a missing entry.
        if (!defs || defs->definitions.size() != 1)
        {
            ADD_FAILURE() << "expected one emitter";
            return ParticleEmitterDef();
        }
        // Copies hold the modifier pointers, which die with `defs`: hand back only what needs no modifier.
        ParticleEmitterDef def = defs->definitions[0];
        def.modifiers.clear();
        return def;
    }
};

TEST_F(ParticleSystemDefsTest, AnEmitterWithEveryAttributeIsReadWhole)
{
    // Most values differ from the defaults listed in the next test, so an attribute that was not
    // read would show.
    ParticleEmitterDef def = read_one(
        R"(<emitter name="fire" sheet="fx" image="spark" x="12.5" Y="-3" repeat="0" emitter_life="250"
            trigger_frequency="40" release_quantity="3" color_r="10" color_g="20" color_b="30" color_a="40"
            released_alpha="0.8" released_alpha_variation="0.05" released_rotation="1.5"
            released_rotation_variation="0.25" released_scale="2" released_scale_variation="0.75"
            released_speed="300" released_speed_variation="20" released_life="900" released_life_variation="50"
            max_particles="120" blend_mode="additive"/>)");
    EXPECT_EQ(def.name, "fire");
    EXPECT_EQ(def.sheet, "fx");
    EXPECT_EQ(def.image, "spark");
    EXPECT_FLOAT_EQ(def.position.x, 12.5f);
    EXPECT_FLOAT_EQ(def.position.y, -3.0f);
    EXPECT_FALSE(def.repeat);
    EXPECT_FLOAT_EQ(def.emitter_life, 250.0f);
    EXPECT_FLOAT_EQ(def.trigger_frequency, 40.0f);
    EXPECT_EQ(def.release_quantity, 3);
    EXPECT_EQ(def.color.r, 10);
    EXPECT_EQ(def.color.g, 20);
    EXPECT_EQ(def.color.b, 30);
    EXPECT_EQ(def.color.a, 40);
    EXPECT_FLOAT_EQ(def.released_alpha, 0.8f);
    EXPECT_FLOAT_EQ(def.released_alpha_variation, 0.05f);
    EXPECT_FLOAT_EQ(def.released_rotation, 1.5f);
    EXPECT_FLOAT_EQ(def.released_rotation_variation, 0.25f);
    EXPECT_FLOAT_EQ(def.released_scale, 2.0f);
    EXPECT_FLOAT_EQ(def.released_scale_variation, 0.75f);
    EXPECT_FLOAT_EQ(def.released_speed, 300.0f);
    EXPECT_FLOAT_EQ(def.released_speed_variation, 20.0f);
    EXPECT_FLOAT_EQ(def.released_life, 900.0f);
    EXPECT_FLOAT_EQ(def.released_life_variation, 50.0f);
    EXPECT_EQ(def.max_particles, 120);
    // The exception: 2 is also what an absent blend mode gives, so this line alone does not prove
    // the attribute was read. The quirks table below has the rows that tell them apart.
    EXPECT_EQ(def.blend_mode, 2);
}

TEST_F(ParticleSystemDefsTest, AbsentOrUnreadableAttributesKeepTheirDefaults)
{
    // Text that is not a number, and an empty value, count as absent: the speed stays at 100, the
    // pool at 50 and the release quantity at 10.
    ParticleEmitterDef def = read_one(R"(<emitter released_speed="fast" max_particles="many" release_quantity=""/>)");
    EXPECT_EQ(def.name, "");
    EXPECT_EQ(def.sheet, "");
    EXPECT_EQ(def.image, "");
    EXPECT_FLOAT_EQ(def.position.x, 0.0f);
    EXPECT_TRUE(def.repeat);
    EXPECT_FLOAT_EQ(def.trigger_frequency, 100.0f);
    EXPECT_EQ(def.release_quantity, 10);
    EXPECT_EQ(def.color.r, 255);
    EXPECT_EQ(def.color.a, 255);
    EXPECT_FLOAT_EQ(def.released_alpha, 0.2f);
    EXPECT_FLOAT_EQ(def.released_alpha_variation, 0.1f);
    EXPECT_FLOAT_EQ(def.released_scale, 5.0f);
    EXPECT_FLOAT_EQ(def.released_scale_variation, 0.5f);
    EXPECT_FLOAT_EQ(def.released_speed, 100.0f);
    EXPECT_FLOAT_EQ(def.released_speed_variation, 10.0f);
    EXPECT_FLOAT_EQ(def.released_life, 600.0f);
    EXPECT_FLOAT_EQ(def.released_life_variation, 10.0f);
    EXPECT_EQ(def.max_particles, 50);
    EXPECT_EQ(def.blend_mode, 2);
    for (const std::vector<ParticleCurveStep>& curve : def.curves)
        EXPECT_TRUE(curve.empty());
}

TEST_F(ParticleSystemDefsTest, AttributeQuirks)
{
    struct Case
    {
        const char* attributes;
        float y;
        bool repeat;
        int blend_mode;
    };
    // Three rules show here. The vertical position is read from a capital Y only. A repeat
    // attribute that is present means true just for "1", while a missing one means true. A blend
    // mode that is present gives 2 just for the exact lower-case word and 1 for other text, even
    // empty, while a missing one gives 2.
    const Case CASES[] = {
        {R"(Y="7")", 7.0f, true, 2},
        {R"(y="7")", 0.0f, true, 2}, // only the capital Y is read
        {R"(repeat="1")", 0.0f, true, 2},
        {R"(repeat="0")", 0.0f, false, 2},
        {R"(repeat="2")", 0.0f, false, 2},
        {R"(repeat="true")", 0.0f, false, 2}, // does not convert: false, not the default
        {R"(blend_mode="additive")", 0.0f, true, 2},
        {R"(blend_mode="Additive")", 0.0f, true, 1},
        {R"(blend_mode="alpha")", 0.0f, true, 1},
        {R"(blend_mode="")", 0.0f, true, 1},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.attributes);
        // Each case becomes one emitter with a single extra attribute, so the other two columns
        // show the defaults.
        ParticleEmitterDef def = read_one(std::string("<emitter name=\"e\" ") + c.attributes + "/>");
        EXPECT_FLOAT_EQ(def.position.y, c.y);
        EXPECT_EQ(def.repeat, c.repeat);
        EXPECT_EQ(def.blend_mode, c.blend_mode);
    }
}

TEST_F(ParticleSystemDefsTest, EmittersStartAtTheFirstEmitterAndTakeEveryFollowingElement)
{
    // Reading skips elements until the first emitter, then takes each later sibling whatever it is
    // called, so "smoke" counts and "ignored" does not. Emitters under another root element or in
    // a second particle_system are left out.
    std::unique_ptr<ParticleSystemDefs> defs = read(R"(<?xml version="1.0"?>
<other><emitter name="outside"/></other>
<particle_system>
    <ignored name="before"/>
    <emitter name="a"/>
    <smoke name="b"/>
    <emitter name="c"/>
</particle_system>
<particle_system><emitter name="second system"/></particle_system>)",
                                                    "Fx.Sparks.particle");
    ASSERT_NE(defs, nullptr);
    // Only the last extension is cut off; the dot inside the name stays.
    EXPECT_EQ(defs->name, "Fx.Sparks");
    EXPECT_EQ(defs->get_type(), ResourceType_ParticleSystemDefs);
    std::vector<std::string> names;
    for (const ParticleEmitterDef& def : defs->definitions)
        names.push_back(def.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ParticleSystemDefsTest, ADocumentWithoutParticleSystemIsEmpty)
{
    std::unique_ptr<ParticleSystemDefs> defs = read("<particles><emitter name=\"a\"/></particles>");
    ASSERT_NE(defs, nullptr);
    EXPECT_TRUE(defs->definitions.empty());
    // A well-formed document of another kind is not an error: the caller gets an object with no
    // emitters and no log line, unlike the null result for broken XML.
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(ParticleSystemDefsTest, CurvesArePickedByElementNameAndKeepFileOrder)
{
    // Only the first interpolations block counts, so the scale value 9 must not appear. Inside a
    // curve, elements other than step are skipped, and a step without attributes becomes time 0,
    // value 0.
    ParticleEmitterDef def = read_one(R"(<emitter name="e"><interpolations>
        <alpha><step time="0.9" value="0"/><step time="0.1" value="1"/><note time="5"/><step/></alpha>
        <scale><step time="0.5" value="2.5"/></scale>
        <r><step time="0" value="1"/></r>
        <red><step time="0.2" value="0.3"/></red>
        <green><step time="0.4" value="0.6"/></green>
        <g><step time="1" value="0.5"/></g>
        <b><step time="0.3" value="0.7"/></b>
        <alpha><step time="1" value="0.25"/></alpha>
    </interpolations><interpolations><scale><step time="0" value="9"/></scale></interpolations></emitter>)");
    using Steps = std::vector<ParticleCurveStep>;
    // Unknown names ("red", "green") feed the red curve; a second element for a curve appends to it.
    EXPECT_EQ(def.curves[ParticleCurve_Red], (Steps{{0.0f, 1.0f}, {0.2f, 0.3f}, {0.4f, 0.6f}}));
    EXPECT_EQ(def.curves[ParticleCurve_Green], (Steps{{1.0f, 0.5f}}));
    EXPECT_EQ(def.curves[ParticleCurve_Blue], (Steps{{0.3f, 0.7f}}));
    EXPECT_EQ(def.curves[ParticleCurve_Scale], (Steps{{0.5f, 2.5f}}));
    // Steps stay in file order and are not sorted by time: 0.9 comes before 0.1. The last step
    // comes from the second alpha element.
    EXPECT_EQ(def.curves[ParticleCurve_Alpha], (Steps{{0.9f, 0.0f}, {0.1f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.25f}}));
}

TEST_F(ParticleSystemDefsTest, ModifiersAreReadByTypeWithTheirDefaults)
{
    // Of the entries here four become modifiers. The force element, the unknown type "vortex" and
    // the second modifiers block yield nothing, and a modifier without a type becomes linear
    // gravity.
    std::unique_ptr<ParticleSystemDefs> defs = read(R"(<particle_system><emitter name="e"><modifiers>
        <force type="linear_gravity" force="1"/>
        <modifier type="linear_gravity" force="2" dir_x="0.5" dir_y="-1"/>
        <modifier/>
        <modifier type="radial_grav" x="4" y="5" Y="99" strength="3" radius="6"/>
        <modifier type="radial_grav"/>
        <modifier type="vortex"/>
    </modifiers><modifiers><modifier/></modifiers></emitter></particle_system>)");
    ASSERT_NE(defs, nullptr);
    ASSERT_EQ(defs->definitions.size(), 1u);
    const std::vector<ParticleModifier*>& modifiers = defs->definitions[0].modifiers;
    ASSERT_EQ(modifiers.size(), 4u);

    // The type is asserted before each cast because static_cast checks nothing itself; a wrong
    // type has to stop the test here.
    ASSERT_EQ(modifiers[0]->get_type(), ParticleModifierType_LinearGravity);
    auto* linear = static_cast<ParticleLinearGravityModifier*>(modifiers[0]);
    EXPECT_FLOAT_EQ(linear->force, 2.0f);
    EXPECT_FLOAT_EQ(linear->direction.x, 0.5f);
    EXPECT_FLOAT_EQ(linear->direction.y, -1.0f);

    ASSERT_EQ(modifiers[1]->get_type(), ParticleModifierType_LinearGravity);
    auto* plain = static_cast<ParticleLinearGravityModifier*>(modifiers[1]);
    // Defaults for a bare modifier: force 9.8 along (0, 1).
    EXPECT_FLOAT_EQ(plain->force, 9.8f);
    EXPECT_FLOAT_EQ(plain->direction.x, 0.0f);
    EXPECT_FLOAT_EQ(plain->direction.y, 1.0f);

    ASSERT_EQ(modifiers[2]->get_type(), ParticleModifierType_RadialGravity);
    auto* radial = static_cast<ParticleRadialGravityModifier*>(modifiers[2]);
    EXPECT_FLOAT_EQ(radial->position.x, 4.0f);
    // Modifiers read a lower-case y, so the capital Y="99" is ignored, the reverse of the
    // emitter's own position.
    EXPECT_FLOAT_EQ(radial->position.y, 5.0f);
    EXPECT_FLOAT_EQ(radial->strength, 3.0f);
    // The square is derived from the radius attribute: 6 * 6 = 36.
    EXPECT_FLOAT_EQ(radial->get_radius_squared(), 36.0f);

    ASSERT_EQ(modifiers[3]->get_type(), ParticleModifierType_RadialGravity);
    auto* bare = static_cast<ParticleRadialGravityModifier*>(modifiers[3]);
    EXPECT_FLOAT_EQ(bare->strength, 10.0f);
    // Without a radius attribute the modifier has radius 0 and so reaches no particle.
    EXPECT_FLOAT_EQ(bare->get_radius(), 0.0f);
    EXPECT_FLOAT_EQ(bare->get_radius_squared(), 0.0f);
}

TEST_F(ParticleSystemDefsTest, LoadFailuresLogTheXmlErrorAndYieldNothing)
{
    struct Case
    {
        const char* file;
        const char* text; // null: the file is not written
        const char* error;
    };
    // A null text leaves the file unwritten, to tell a missing file from an empty one; the two
    // give different errors.
    const Case CASES[] = {
        {"absent.particle", nullptr, "XML_ERROR_FILE_NOT_FOUND"},
        {"cut.particle", "<particle_system><emitter name=\"a\">", "XML_ERROR_MISMATCHED_ELEMENT"},
        {"empty.particle", "", "XML_ERROR_EMPTY_DOCUMENT"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.file);
        std::string path = temp / c.file;
        if (c.text != nullptr)
        {
            ASSERT_TRUE(write_text_file(path, c.text));
        }
        // Emptied for each case, since the comparison below expects exactly one line and would
        // otherwise see those of earlier cases.
        logger.lines.clear();
        EXPECT_EQ(load_particle_system_defs(path), nullptr);
        EXPECT_EQ(logger.lines, std::vector<std::string>{"0:Error parsing XML file " + path + ": " + c.error});
    }
}

// Tells whether its target was released, so the test sees the definitions hand back their modifiers.
class ReleaseWatcher : public Reference
{
public:
    // Called once for each watched object that goes away, so one watcher can count several; the
    // base call keeps the listener links consistent.
    void unlink(Reference* other) override
    {
        ++released_count;
        Reference::unlink(other);
    }
    int released_count = 0;
};

TEST_F(ParticleSystemDefsTest, DestroyingTheDefinitionsReleasesTheirModifiers)
{
    std::unique_ptr<ParticleSystemDefs> defs = read(R"(<particle_system>
        <emitter name="a"><modifiers><modifier/><modifier type="radial_grav"/></modifiers></emitter>
        <emitter name="b"><modifiers><modifier type="linear_gravity"/></modifiers></emitter>
    </particle_system>)");
    ASSERT_NE(defs, nullptr);
    ReleaseWatcher watcher;
    for (ParticleEmitterDef& def : defs->definitions)
    {
        // Watching the modifiers themselves is the way to see them go, because their pointers must
        // not be followed once the definitions are destroyed.
        for (ParticleModifier* modifier : def.modifiers)
            modifier->add_listener(&watcher);
    }
    defs.reset();
    // Two modifiers from emitter a and one from emitter b.
    EXPECT_EQ(watcher.released_count, 3);
}

TEST_F(ParticleSystemDefsTest, TheResourceManagerHandsOutDefinitionsByTheNameAskedFor)
{
    ResourceManager resources;
    // Like every later format, particle files plug their reader into the manager.
    resources.set_loader(ResourceType_ParticleSystemDefs, load_particle_system_defs_resource);
    resources.set_root_folder(temp.path() + "res");
    // The folder is given relative to the root, so the files written below go into res/fx.
    resources.add_folder(ResourceType_ParticleSystemDefs, "fx", false);
    ASSERT_TRUE(write_text_file(temp.path() + "res/fx/embers.particle",
                                "<particle_system><emitter name=\"glow\"/></particle_system>"));
    ASSERT_TRUE(write_text_file(temp.path() + "res/fx/broken.particle", "<particle_system>"));

    // The name is asked for without folder or extension.
    Resource* first = resources.get_particle_defs("embers");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->get_type(), ResourceType_ParticleSystemDefs);
    EXPECT_EQ(first->name, "embers");
    auto* defs = static_cast<ParticleSystemDefs*>(first);
    ASSERT_EQ(defs->definitions.size(), 1u);
    EXPECT_EQ(defs->definitions[0].name, "glow");
    // The second request returns the same object instead of reading the file again, and the count
    // of 1 below confirms that nothing was added.
    EXPECT_EQ(resources.get_particle_defs("embers"), first);
    EXPECT_EQ(resources.get_resource_count(ResourceType_ParticleSystemDefs), 1);

    logger.lines.clear();
    // A file that fails to parse gives null and one log line, and it leaves no entry behind: the
    // count is still 1 at the end.
    EXPECT_EQ(resources.get_particle_defs("broken"), nullptr);
    ASSERT_EQ(logger.lines.size(), 1u);
    // A match at position 0 means the line starts with this text; the path and error that follow
    // are covered by the load failure test.
    EXPECT_EQ(logger.lines[0].rfind("0:Error parsing XML file ", 0), 0u);
    EXPECT_EQ(resources.get_particle_defs("missing"), nullptr);
    EXPECT_EQ(resources.get_resource_count(ResourceType_ParticleSystemDefs), 1);
}

TEST(ParticleModifierTest, LinearGravityAddsDirectionTimesForceTimesSeconds)
{
    ParticleLinearGravityModifier modifier(Vector2<float>(1.0f, -2.0f), 3.0f);
    Particle particle;
    particle.velocity = Vector2<float>(0.5f, 0.5f);
    // The step is (1, -2) * 3 * 0.5 = (1.5, -3). Added to the starting velocity of (0.5, 0.5) it
    // gives (2, -2.5), and the step by itself is kept in last_step.
    modifier.apply(particle, 0.5f);
    EXPECT_FLOAT_EQ(particle.velocity.x, 2.0f);
    EXPECT_FLOAT_EQ(particle.velocity.y, -2.5f);
    EXPECT_FLOAT_EQ(modifier.last_step.x, 1.5f);
    EXPECT_FLOAT_EQ(modifier.last_step.y, -3.0f);
}

TEST(ParticleModifierTest, RadialGravityPullsOnlyParticlesStrictlyInsideItsRadius)
{
    struct Case
    {
        const char* what;
        float radius;
        Vector2<float> particle_at;
        Vector2<float> expected_velocity;
    };
    // Centre (100, 100), strength 10, half a second: a pull of 5 towards the centre.
    const Case CASES[] = {
        {"inside, to the left", 50.0f, {70.0f, 100.0f}, {5.0f, 0.0f}},
        {"inside, diagonal", 50.0f, {103.0f, 104.0f}, {-3.0f, -4.0f}},
        {"exactly on the radius", 50.0f, {150.0f, 100.0f}, {0.0f, 0.0f}},
        {"outside", 50.0f, {100.0f, 200.0f}, {0.0f, 0.0f}},
        {"no radius reaches nothing", 0.0f, {101.0f, 100.0f}, {0.0f, 0.0f}},
        {"on the centre has no direction", 50.0f, {100.0f, 100.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        ParticleRadialGravityModifier modifier(Vector2<float>(100.0f, 100.0f), 10.0f, c.radius);
        Particle particle;
        particle.position = c.particle_at;
        modifier.apply(particle, 0.5f);
        EXPECT_FLOAT_EQ(particle.velocity.x, c.expected_velocity.x);
        EXPECT_FLOAT_EQ(particle.velocity.y, c.expected_velocity.y);
        // A particle on the centre has a zero-length direction, and normalising that would divide
        // 0 by 0. One NaN would then spread into the particle's position.
        EXPECT_FALSE(std::isnan(particle.velocity.x));
    }
}

TEST(ParticleModifierTest, ClonesAreIndependentCopies)
{
    ParticleRadialGravityModifier original(Vector2<float>(1.0f, 2.0f), 7.0f, 4.0f);
    // clone() hands a new object to the caller, here taken over by the unique_ptr.
    std::unique_ptr<ParticleModifier> copy(original.clone());
    ASSERT_EQ(copy->get_type(), ParticleModifierType_RadialGravity);
    copy->move_by(Vector2<float>(10.0f, 20.0f));
    auto* moved = static_cast<ParticleRadialGravityModifier*>(copy.get());
    EXPECT_FLOAT_EQ(moved->position.x, 11.0f);
    EXPECT_FLOAT_EQ(moved->position.y, 22.0f);
    EXPECT_FLOAT_EQ(moved->strength, 7.0f);
    // The squared radius must be carried over too, or the copy would reach a different distance: 4
    // * 4 = 16.
    EXPECT_FLOAT_EQ(moved->get_radius_squared(), 16.0f);
    EXPECT_FLOAT_EQ(original.position.x, 1.0f);
    EXPECT_FLOAT_EQ(original.position.y, 2.0f);

    ParticleLinearGravityModifier linear(Vector2<float>(0.0f, -1.0f), 2.0f);
    std::unique_ptr<ParticleModifier> linear_copy(linear.clone());
    // Linear gravity has no position, so moving it must leave direction and force untouched.
    linear_copy->move_by(Vector2<float>(5.0f, 5.0f));
    auto* copied = static_cast<ParticleLinearGravityModifier*>(linear_copy.get());
    EXPECT_FLOAT_EQ(copied->direction.y, -1.0f);
    EXPECT_FLOAT_EQ(copied->force, 2.0f);
}
} // namespace

// Numbers a hostile or broken file may carry: pools are bounded for the whole system with one log line, and
// start and curve values too large for an int stop at its end instead of overflowing the conversion.
TEST_F(ParticleSystemDefsTest, HugeCountsAndValuesAreBounded)
{
    std::unique_ptr<ParticleSystemDefs> defs = read(R"(<particle_system>
        <emitter name="greedy" max_particles="2147483647" release_quantity="5" released_alpha="1e30"
                 released_life="1000" trigger_frequency="0" repeat="1"/>
        <emitter name="late" max_particles="40000"/>
        <emitter name="curved" max_particles="2" released_life="1000" trigger_frequency="0" repeat="1">
            <interpolations><alpha><step time="0" value="1e30"/><step time="1" value="-1e30"/></alpha></interpolations>
        </emitter>
    </particle_system>)",
                                                    "hostile.particle");
    ASSERT_NE(defs, nullptr);
    ParticleSystem2D system;
    // Emptied so that the exact comparison below sees only what applying the definition logs.
    logger.lines.clear();
    system.apply_definition(defs.get());
    ASSERT_EQ(system.emitters.size(), 3u);
    // The first emitter uses up the whole allowance of 65536, so the later ones get empty pools,
    // even the one that asks for just 2. Code that walks an emitter's pool must therefore cope
    // with size 0.
    EXPECT_EQ(system.emitters[0]->particles.size(), 65536u);
    EXPECT_EQ(system.emitters[1]->particles.size(), 0u);
    EXPECT_EQ(system.emitters[2]->particles.size(), 0u);
    // The sum asked for is 2147483647 + 40000 + 2 = 2147523649. That is beyond a 32-bit signed
    // int, so the total has to be added up in a wider type.
    EXPECT_EQ(logger.lines,
              std::vector<std::string>{"1:Particle system hostile: 2147523649 particles asked, 65536 kept"});

    // A lone emitter asking too much directly is bounded the same way.
    ParticleEmitter lone;
    // Named because the log line quotes the emitter's name.
    lone.name = "lone";
    logger.lines.clear();
    lone.set_max_particles(70000);
    EXPECT_EQ(lone.particles.size(), 65536u);
    EXPECT_EQ(logger.lines, std::vector<std::string>{"1:Particle emitter lone: 70000 particles asked, 65536 kept"});

    float frame = 16.0f;
    system.emitters[0]->update(frame);
    const Particle& released = system.emitters[0]->particles[0];
    ASSERT_FALSE(released.dead);
    // Converting a float beyond the range of int is undefined in C++, so the value has to be
    // limited before the conversion.
    EXPECT_EQ(released.color.a, INT_MAX);

    // A separate emitter is needed to follow the curves, because the "curved" one in the system
    // was left without particles.
    ParticleEmitter curved;
    curved.set_max_particles(1);
    curved.released_life = 1000.0f;
    curved.add_step(ParticleCurve_Alpha, 0.0f, 1e30f);
    curved.add_step(ParticleCurve_Alpha, 1.0f, -1e30f);
    // NaN compares false with both limits, so plain clamping would let it through to the
    // conversion; the expected result is 0.
    curved.add_step(ParticleCurve_Red, 0.0f, NAN);
    curved.add_step(ParticleCurve_Red, 1.0f, NAN);
    curved.update(frame);
    ASSERT_FALSE(curved.particles[0].dead);
    EXPECT_EQ(curved.particles[0].color.a, INT_MAX);
    EXPECT_EQ(curved.particles[0].color.r, 0);
    curved.particles[0].life_left = 10.0f; // 99% of its life gone: the curve's far end
    // About 99% along, the alpha curve gives 1e30 - 0.99 * 2e30 = -0.98e30, which must stop at the
    // lowest int. The step of 1 leaves the particle some life, so it is still updated rather than
    // retired.
    curved.update_particle(curved.particles[0], 1.0f);
    EXPECT_EQ(curved.particles[0].color.a, INT_MIN);
}
