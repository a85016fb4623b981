/*
 * Draws squares through the sprite batch with different shader programs and reads pixels and
 * driver state back to see which program, transform and uniforms were in force. A program counts
 * as usable only once it is linked; otherwise the batch falls back to the fixed pipeline. The
 * tests also cover what end() leaves behind in the driver and in the device's own cache of
 * capabilities, and how a program and its stages part when one of them is destroyed first.
 * Compiler and linker messages are collected by a logger attached in SetUp().
 */
#include "engine/graphics/Shader.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/ShaderObject.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexShader.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"

#include <GL/glew.h>

#include <fstream>
#include <memory>

using namespace Orvane;

namespace
{
const Vector2<float> SHADER_NO_ORIGIN;
const Vector2<float> SHADER_UNIT_SCALE(1.0f, 1.0f);

const char* const PASS_VERTEX = R"(#version 120
uniform mat4 model_mat;
uniform mat4 perspective_mat;
varying vec4 vertex_color;
void main()
{
    vertex_color = gl_Color;
    gl_Position = perspective_mat * model_mat * gl_Vertex;
}
)";

// Shows the complement of the vertex colour: proof that the program, not the fixed pipeline, drew.
const char* const INVERTING_PIXEL = R"(#version 120
varying vec4 vertex_color;
uniform vec4 tint;
uniform ivec4 counts;
uniform sampler2D tex;
void main()
{
    // The uniforms count for too little to show, but enough that the compiler must keep them.
    vec4 unseen = (tint + vec4(counts) + texture2D(tex, vec2(0.5))) * 0.0001;
    gl_FragColor = vec4(1.0 - vertex_color.rgb, 1.0) + unseen;
}
)";

class ShaderGLTest : public GLContextFixture
{
protected:
    // IsSkipped() has to be asked here as well, because a skip inside the base SetUp() only
    // returns from that function and would let this one run on.
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        log.add_logger(&logger);
    }

    // A square of 20 x 20 with no texture, so the vertex colour alone decides the result: plain
    // red from the fixed pipeline, cyan from the inverting program.
    void draw_red_square(SpriteBatch& batch, float x, float y)
    {
        batch.draw(nullptr, Rectangle<float>(x, y, 20, 20), Rectangle<float>(), Rectangle<float>(),
                   Color(255, 0, 0, 255), 0.0f, SHADER_NO_ORIGIN, SHADER_UNIT_SCALE, 0, 0.5f);
    }

    // Declared before the log manager that is given its address, so it is destroyed after it.
    TestSupport::RecordingLogger logger;
    LogManager log;
};
} // namespace

TEST_F(ShaderGLTest, TheBatchsShaderDecidesWhatIsDrawn)
{
    Shader* inverting = build_program(PASS_VERTEX, INVERTING_PIXEL);
    // Checked before drawing, since an unlinked program would quietly give a red square from the
    // fixed pipeline.
    ASSERT_TRUE(inverting->is_linked());
    SpriteBatch batch;
    batch.set_shader(inverting);
    batch.begin();
    draw_red_square(batch, 10, 10);
    batch.end();
    EXPECT_TRUE(pixel_near(read_pixel(20, 20), rgba(0, 255, 255)));
}

TEST_F(ShaderGLTest, TheGroupTransformReachesTheProgramAsModelMatrix)
{
    SpriteBatch batch;
    batch.set_shader(load_program("base_sprite"));
    batch.begin_at(BlendMode_Alpha, Vector2<float>(100, 50), Vector2<float>(2, 2));
    draw_red_square(batch, 10, 10); // scaled first, then moved: covers (120, 70) to (160, 110)
    batch.end();
    // The square would cover (10, 10) to (30, 30) if the transform were lost, so this point has to
    // stay black.
    EXPECT_TRUE(pixel_near(read_pixel(20, 20), rgba(0, 0, 0)));
    // This point and the next lie just inside two opposite corners, and (162, 90) lies just beyond
    // the right edge, which pins down both the scale and the move.
    EXPECT_TRUE(pixel_near(read_pixel(121, 71), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(158, 108), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(162, 90), rgba(0, 0, 0)));
}

TEST_F(ShaderGLTest, ACompileErrorIsLoggedAndTheFixedPipelineStays)
{
    // The vertex stage uses an undeclared name, so it cannot compile, and the program cannot link
    // although the pixel stage is the same one that works elsewhere.
    Shader* broken = build_program("#version 120\nvoid main() { gl_Position = nothing; }\n", INVERTING_PIXEL);
    EXPECT_FALSE(broken->is_linked());
    // The compiler's log and then the linker's, both as errors.
    int errors = 0;
    // Counts lines that begin with "0:" and have text after it, so an empty message does not pass
    // for an error report.
    for (const std::string& line : logger.lines)
        errors += line.rfind("0:", 0) == 0 && line.size() > 2;
    EXPECT_GE(errors, 2);
    broken->begin();
    // Starts at -1, so the 0 below, meaning no program in use, must have been written by the
    // driver.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    // A batch with the broken program still draws, with the fixed pipeline's colours and the group's transform.
    SpriteBatch batch;
    batch.set_shader(broken);
    // The move by 200 puts the square at (210, 10) to (230, 30). Point (220, 20) is inside it,
    // while (20, 20) would be red only if the transform had been ignored.
    batch.begin_at(BlendMode_Alpha, Vector2<float>(200, 0), Vector2<float>(1, 1));
    draw_red_square(batch, 10, 10);
    batch.end();
    EXPECT_TRUE(pixel_near(read_pixel(220, 20), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(20, 20), rgba(0, 0, 0)));
}

TEST_F(ShaderGLTest, UniformSettersConvertAndReportMissingNames)
{
    Shader* program = build_program(PASS_VERTEX, INVERTING_PIXEL);
    ASSERT_TRUE(program->is_linked());
    program->begin();
    EXPECT_TRUE(program->set_color("tint", Color(255, 0, 128, 255)));
    // The floats are cut towards zero, not rounded: 1.9 becomes 1, -1.9 becomes -1 and 0.5 becomes
    // 0.
    EXPECT_TRUE(program->set_int4("counts", 1.9f, -1.9f, 0.5f, 3.0f));
    EXPECT_FALSE(program->set_float("no_such_uniform", 1.0f));

    GLint name = 0;
    // The program is current between begin() and end(), so the driver can supply the name needed
    // to read its uniforms back.
    glGetIntegerv(GL_CURRENT_PROGRAM, &name);
    GLfloat tint[4] = {};
    glGetUniformfv(name, glGetUniformLocation(name, "tint"), tint);
    EXPECT_FLOAT_EQ(tint[0], 1.0f);
    EXPECT_FLOAT_EQ(tint[1], 0.0f);
    // Colour bytes are divided by 255, so 128 arrives as 128 / 255 = 0.50196.
    EXPECT_NEAR(tint[2], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(tint[3], 1.0f);
    GLint counts[4] = {};
    glGetUniformiv(name, glGetUniformLocation(name, "counts"), counts);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], -1);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 3);
    program->end();
}

TEST_F(ShaderGLTest, EndingAfterATextureOnAnotherUnitLeavesUnitZeroUntexturedAndTheCacheTold)
{
    Shader* program = build_program(PASS_VERTEX, INVERTING_PIXEL);
    std::unique_ptr<Texture2D> texture(gfx->create_texture());
    texture->create(1, 1, true);
    // Texturing is switched on beforehand, so finding it off after end() shows a real change in
    // both the driver and the cache.
    gfx->enable_cap(RenderCap_Texture2D);
    program->begin();
    // Unit 2 is used so that end() has to bring the active unit back to 0. If it stayed at 2,
    // later texture calls would act on the wrong unit.
    EXPECT_TRUE(program->set_texture("tex", 2, texture.get()));
    program->end();
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(gfx->is_cap_enabled(RenderCap_Texture2D));
    // The cache and the driver agree, so enabling again reaches the driver.
    gfx->enable_cap(RenderCap_Texture2D);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    gfx->disable_cap(RenderCap_Texture2D);
}

// A program and its stages are owned apart (resource manager lists, a benchmark's teardown), so either may go
// first, by release or by delete; whichever is left must not call into the one that went.
TEST_F(ShaderGLTest, ProgramAndStagesMayBeReleasedInEitherOrder)
{
    struct Case
    {
        const char* name;
        bool program_first;
        bool by_release; // else deleted
    };
    const Case cases[] = {
        {"program released first", true, true},
        {"program deleted first", true, false},
        {"stages released first", false, true},
        {"stages deleted first", false, false},
    };
    const std::string vertex_path = temp_path("release_order.vs");
    const std::string pixel_path = temp_path("release_order.ps");
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // first case loads it. The two files then serve all the cases.
    std::ofstream(vertex_path, std::ios::binary) << PASS_VERTEX;
    std::ofstream(pixel_path, std::ios::binary) << INVERTING_PIXEL;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader* program = gfx->create_shader();
        // Raw pointers, because each case decides for itself when and how the objects go; a smart
        // pointer would destroy them a second time.
        ShaderObject* stages[2] = {gfx->create_vertex_shader(), gfx->create_pixel_shader()};
        ASSERT_TRUE(stages[0]->load_source(vertex_path) && stages[0]->compile());
        ASSERT_TRUE(stages[1]->load_source(pixel_path) && stages[1]->compile());
        for (ShaderObject* stage : stages)
            program->add_shader_object(stage);
        ASSERT_TRUE(program->link());
        auto drop = [&c](Reference* object)
        {
            if (c.by_release)
                object->release();
            else
                delete object;
        };
        if (c.program_first)
        {
            drop(program);
            for (ShaderObject* stage : stages)
            {
                // The destroyed program must have taken itself off the stage's listeners, or
                // dropping the stage would notify an object that no longer exists.
                EXPECT_TRUE(stage->get_listeners().empty());
                drop(stage);
            }
        }
        else
        {
            for (ShaderObject* stage : stages)
                drop(stage);
            // Here the stages go first, so the program's list has to be empty before its own
            // teardown walks or detaches anything.
            EXPECT_TRUE(program->get_shader_objects().empty());
            drop(program);
        }
        EXPECT_EQ(drain_gl_errors(), 0u);
    }
}
