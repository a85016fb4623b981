/*
 * Brings the engine's services up in a fixed order and takes them down again. The constructor
 * creates the log manager and runs start_up; later code reaches the services through static
 * instance pointers. Teardown runs either from shut_down, which then deletes the engine, or from
 * the destructor when the engine is deleted directly, and shut_down_done keeps the second from
 * repeating the first. The game plugs in through GameHooks, and its Application is initialized
 * after the services exist and shut down before they go.
 */
#include "engine/core/OrvaneEngine.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameHooks.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "engine/core/UserServicesManager.h"
#include "engine/core/ovConsole.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/LineManager.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundManager.h"

namespace Orvane
{
OrvaneEngine* OrvaneEngine::instance = nullptr;

OrvaneEngine::OrvaneEngine(const std::vector<std::string>& arguments)
{
    if (instance)
        log_message(LogLevel_Error, "(Abort)(Abort) You shouldn't create two instances of class Orvane Engine");
    instance = this;
    version = 2.0f;
    // Must precede start_up, which logs from its first steps on.
    new LogManager();
    shut_down_done = false;
    start_up(arguments);
}

OrvaneEngine::~OrvaneEngine()
{
    if (!shut_down_done)
    {
        shut_down_services();
        shut_down_done = true;
    }
    if (instance == this)
        instance = nullptr;
}

std::vector<std::string> OrvaneEngine::split_arguments(const std::string& command_line)
{
    StringTokenizer tokenizer;
    // Drops the tokenizer's own delimiters so that only a space separates arguments.
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter(' ');
    tokenizer.tokenize(command_line, 0);
    return tokenizer.get_tokens();
}

void OrvaneEngine::start_up(const std::vector<std::string>& arguments)
{
    const GameHooks& hooks = GameHooks::installed;
    // Comes before the hooks, so the game's application and logger can already use files and the
    // clock.
    new OperativeSystem_Linux();
    if (hooks.create_application)
        hooks.create_application(arguments);
    // The hook is optional, so the engine can run without an Application; each later use tests for
    // it again.
    if (Application::instance)
        Application::instance->set_title("Orvane");
    if (hooks.create_logger)
        hooks.create_logger();

    log_message(LogLevel_Info, format_string("Initializing Orvane v%.2f", version));
    log_message(LogLevel_Heading, "Operative System: " + OperativeSystem::instance->get_name());

    new ScreenManager();
    log_message(LogLevel_Info, "Initialized Screen Manager");
    new ResourceManager();
    // The media readers plug into the manager here; sound banks plug in with the sound manager.
    register_anim_bank_loader();
    register_sprite_font_loader();
    // Needs the ResourceManager created above, since the loader is stored through its instance
    // pointer.
    ResourceManager::instance->set_loader(ResourceType_ParticleSystemDefs, load_particle_system_defs_resource);
    log_message(LogLevel_Info, "Initialized ResourceManager");
    new AnimationManager();
    log_message(LogLevel_Info, "Initialized AnimationManager");
    new GraphicsDevice_OpenGL();
    log_message(LogLevel_Info, "Initialized GFX");
    new SpriteBatch();
    log_message(LogLevel_Info, "Initialized SpriteBatch");
    new Input();
    log_message(LogLevel_Info, "Initialized Input");
    new SoundManager();
    log_message(LogLevel_Info, "Initialized Sound");
    // Scripting was dropped from the engine; the line stays so that logs keep their familiar shape.
    log_message(LogLevel_Info, "Initialized ScriptManager");
    new LineManager();
    // An instance that already exists, for example one set up by a game hook, is kept instead of
    // being replaced.
    if (!UserServicesManager::instance)
        new UserServicesManager();
    log_message(LogLevel_Info, "Initialized User Services");

    ovConsole* console = new ovConsole();
    for (const std::string& argument : arguments)
    {
        // Only an exact match counts, and the first one is enough.
        if (argument == "-console")
        {
            console->set_disabled(false);
            break;
        }
    }
    log_message(LogLevel_Info, "Initialized Console");

    // Left until last so that the application finds every service above in place.
    if (Application::instance)
        Application::instance->initialize();
}

void OrvaneEngine::shut_down()
{
    shut_down_services();
    shut_down_done = true;
    // The engine must have been created with new, and the caller must not touch it after this
    // call.
    delete this;
}

void OrvaneEngine::shut_down_services()
{
    // The application shuts down while all services still exist, but the object itself is deleted
    // only near the end.
    if (Application::instance)
        Application::instance->shutdown();

    log_message(LogLevel_Info, "Shutting down ScreenManager");
    // Deleting a null pointer does nothing, so the deletes here need no test for a service that
    // was never created.
    delete ScreenManager::instance;
    log_message(LogLevel_Info, "Shutting down SoundManager");
    delete SoundManager::instance;
    log_message(LogLevel_Info, "Shutting down Input");
    delete Input::instance;
    log_message(LogLevel_Info, "Shutting down User Services");
    delete UserServicesManager::instance;
    log_message(LogLevel_Info, "Shutting down LineManager");
    delete LineManager::instance;
    // Object2d::draw_debug_bounds tests this pointer before drawing, so it must not keep pointing
    // at the deleted manager.
    LineManager::instance = nullptr;
    log_message(LogLevel_Info, "Shutting down SpriteBatch");
    delete SpriteBatch::instance;
    log_message(LogLevel_Info, "Shutting down PrimitiveBatch");
    delete PrimitiveBatch::instance;
    PrimitiveBatch::instance = nullptr;
    log_message(LogLevel_Info, "Shutting down AnimationManager");
    delete AnimationManager::instance;
    log_message(LogLevel_Info, "Shutting down ResourceManager");
    delete ResourceManager::instance;
    log_message(LogLevel_Info, "Shutting down GFX");
    delete Gfx::instance;
    log_message(LogLevel_Info, "Shutting down Console");
    // Unlike the others, the console goes through release, a call on the object itself, hence the
    // null test.
    if (ovConsole::instance)
        ovConsole::instance->release();
    log_message(LogLevel_Info, "Shutting down Application");
    delete Application::instance;
    log_message(LogLevel_Info, "Shutting down OS");
    // Releases the pooled files, which tells their remaining listeners, so it runs while the log
    // manager is still there.
    delete OperativeSystem::instance;
    // Goes last because the steps above log their progress.
    delete LogManager::instance;
}
} // namespace Orvane
