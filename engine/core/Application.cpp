/*
 * Supplies the steps of a frame, while the main loop itself is left to a subclass through run. An
 * update hands the elapsed time to the components, then serves input, the screenshot key, sound
 * and finally the animation controllers. A draw puts screens, components and console between
 * begin_draw and end_draw. The engine's global objects are tested for null before use, so a step
 * whose object does not exist is passed over.
 */
#include "engine/core/Application.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/ApplicationDrawableComponent.h"
#include "engine/core/GameHooks.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/OrvaneEngine.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Window.h"
#include "engine/core/ovConsole.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/sound/SoundManager.h"

#include <algorithm>

namespace Orvane
{
Application* Application::instance = nullptr;

Application::Application(const std::vector<std::string>& arguments) : arguments(arguments)
{
    instance = this;
}

Application::~Application()
{
    // Swapped out first, so that a component calling remove_component during its release finds an
    // empty list and cannot disturb this loop.
    std::vector<ApplicationDrawableComponent*> remaining;
    remaining.swap(components);
    for (ApplicationDrawableComponent* component : remaining)
        component->release();
    if (instance == this)
        instance = nullptr;
    // A subclass that deletes the window itself must set the pointer to null, or it would be
    // deleted twice; deleting null does nothing.
    delete window;
    window = nullptr;
}

void Application::initialize()
{
    const GameHooks& hooks = GameHooks::installed;
    if (hooks.game_initialize)
        hooks.game_initialize();
    if (hooks.game_load_content)
        hooks.game_load_content();
    if (hooks.game_start)
        hooks.game_start();
}

void Application::set_title(const std::string& title)
{
    // A title set before the window exists is dropped, not kept for later.
    if (window)
        window->set_title(title);
}

void Application::show_cursor(bool)
{
}

void Application::draw_frame()
{
    begin_draw();
    draw();
    end_draw();
}

void Application::shutdown()
{
    // Leaves the list empty, so the destructor releases nothing a second time.
    std::vector<ApplicationDrawableComponent*> released;
    released.swap(components);
    for (ApplicationDrawableComponent* component : released)
        component->release();
    if (GameHooks::installed.game_shutdown)
        GameHooks::installed.game_shutdown();
}

int Application::get_ticks()
{
    return 0;
}

void Application::on_focus_lost()
{
    if (Input::instance)
        Input::instance->reset_all();
    if (focus_lost_callback)
        focus_lost_callback();
}

void Application::on_focus_gained()
{
    // The clock restarts so that the time spent away never reaches an update.
    game_time = GameTime();
    if (Input::instance)
        Input::instance->reset_all();
    last_ticks = get_ticks();
}

void Application::on_resolution_changed()
{
    // Walks the live list by iterator, so a component must not add or remove entries from this
    // call.
    for (ApplicationDrawableComponent* component : components)
        component->on_resolution_changed();
}

void Application::start()
{
    // A second call while running would enter the first screen and initialise the components
    // again. After exit, start can run once more.
    if (running)
        return;
    running = true;
    has_focus = true;
    if (ScreenManager::instance)
        ScreenManager::instance->start();
    start_components();
    // Read last, so that the time spent entering the screen and initialising components is not
    // counted as frame time.
    last_ticks = get_ticks();
}

void Application::exit()
{
    // Clears only this flag; quit sets a different one, quit_requested.
    running = false;
}

void Application::update(GameTime& time)
{
    float elapsed = time.get_elapsed().get_milliseconds();
    if (OrvaneEngine::instance)
    {
        // The elapsed time is then read back from the engine's copy, so the components get the
        // same value as code that reads that copy.
        OrvaneEngine::instance->time = time;
        elapsed = OrvaneEngine::instance->time.get_elapsed().get_milliseconds();
    }
    // A component may remove itself from the list while it updates: walk by index over what is there.
    for (size_t i = 0; i < components.size(); ++i)
    {
        ApplicationDrawableComponent* component = components[i];
        if (component->is_enabled())
        {
            // A fresh copy for each component, so that one changing its value affects neither the
            // next component nor the controllers below.
            float component_elapsed = elapsed;
            component->update(component_elapsed);
        }
    }
    if (Input::instance)
        Input::instance->update();
    if (Keyboard::instance && Keyboard::instance->is_key_just_pressed(KeyCode_F10))
        save_screenshot();
    if (SoundManager::instance)
        SoundManager::instance->update();
    if (AnimationManager::instance)
        AnimationManager::instance->update(elapsed);
}

void Application::save_screenshot()
{
    OperativeSystem* os = OperativeSystem::instance;
    if (!os || !Gfx::instance)
        return;
    if (!os->folder_exists(screenshots_folder))
        os->create_folder(screenshots_folder);
    // Bounded, so a folder filled by someone else cannot hold the frame in a search without end.
    for (int n = 0; n < MAX_SCREENSHOT_NAMES; ++n)
    {
        // Takes the lowest free number: with screenshots0.tga and screenshots2.tga present, n
        // stops at 1.
        std::string path = format_string("%s/screenshots%i.tga", screenshots_folder.c_str(), n);
        if (os->file_exists(path))
            continue;
        // The search ends at the first free name even if saving fails, so a failing write is not
        // repeated under thousands of other names.
        if (Gfx::instance->save_screenshot(path, -1, -1, nullptr))
            log_message(LogLevel_Info, "Saved snapshot at " + path);
        return;
    }
    log_message(LogLevel_Warning, format_string("No snapshot saved: %s/screenshots0.tga to screenshots%i.tga all exist",
                                                screenshots_folder.c_str(), MAX_SCREENSHOT_NAMES - 1));
}

void Application::begin_draw()
{
    if (Gfx::instance)
        Gfx::instance->begin_draw();
}

void Application::draw()
{
    if (Gfx::instance)
        Gfx::instance->draw_screens();
    // Unlike update, this does not test is_enabled: a disabled component is still drawn.
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->draw();
    if (ovConsole::instance)
        ovConsole::instance->draw(true);
}

void Application::end_draw()
{
    if (Gfx::instance)
        Gfx::instance->end_draw();
}

// Only unlinks the component without releasing it; from then on shutdown no longer releases it
// either.
void Application::remove_component(ApplicationDrawableComponent* component)
{
    auto found = std::find(components.begin(), components.end(), component);
    if (found != components.end())
        components.erase(found);
}

std::string Application::get_argument(int index) const
{
    if (index < 0 || index >= static_cast<int>(arguments.size()))
        return "";
    return arguments[index];
}

void Application::start_components()
{
    // The size is read again in each pass, so a component appended by another's initialize is
    // initialised too.
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->initialize();
}
} // namespace Orvane
