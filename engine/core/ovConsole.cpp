// Sections: life cycle and opening; lines, layout and scrolling; per-frame update and keys; running commands;
// drawing; the built-in commands.
#include "engine/core/ovConsole.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Matrix.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Resource.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "engine/graphics/Texture.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Orvane
{
namespace
{
// Keeps a scrolling list of coloured lines and a one-line prompt, and draws them over the frame
// while the panel is open or sliding away. Lines arrive through write, from the log manager or
// from commands giving their answers. Typed keys gather in input; Enter passes them to execute,
// which splits the line, finds the lower-cased name in the command map and calls its callback.
// Drawing covers the half-open range first_visible to end_visible, so code that changes the lines
// or visible_count must move that range too. The font is made on the first successful set_open;
// without it layout gets a line height of 0 and draw returns at once.
const char* const FONT_NAME = "console";
constexpr int FONT_SIZE = 10;
const char* const SEPARATOR = "____________________________";
const Color WHITE(255, 255, 255, 255);

// A whole decimal number in int range; anything else (empty, trailing text, overflow) is not a number.
bool parse_int(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but never clears it, so an error left by an earlier call would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12x" fails because parsing stops at the x instead of the end of the text. The int limits
    // matter where long is wider than int: 3000000000 then parses without an error but would not
    // fit in out.
    if (errno != 0 || end == nullptr || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}
} // namespace

ovConsole* ovConsole::instance = nullptr;

ovConsole::ovConsole()
{
    if (instance)
        log_message(LogLevel_Error, "ovConsole object already created");
    instance = this;
    name = "ovConsole";
    // The engine root releases the console before the log manager goes away; the manager must never delete it.
    owned_by_manager = false;

    background = new Sprite();
    background->color = Color(93, 86, 87, 210);
    background->depth = 0.6f;
    background->origin = Vector2<float>(0.0f, 0.0f);

    lines.reserve(LINE_RESERVE);
    // execute empties history once it holds this many lines, so it never outgrows this room. The
    // room reserved for lines is no such limit.
    history.reserve(HISTORY_SIZE);
    lines.push_back({"Orvane Console", WHITE});
    lines.push_back({"type help for commands. Use tab to auto-complete commands.", WHITE});
    scroll_to_end();

    camera_move.auto_register = false;
    screen_bound = false;
    set_enabled(true);
    register_builtin_commands();
}

ovConsole::~ovConsole()
{
    // Must run before the background is released, because the texture is reached through it. The
    // texture can outlive the console and must not keep it as a listener.
    if (background && background->texture)
        background->texture->Reference::unlink(this);
    if (font)
    {
        font->release();
        font = nullptr;
    }
    if (background)
    {
        background->release();
        background = nullptr;
    }
    if (LogManager::instance)
        LogManager::instance->remove_logger(this);
    // A later console takes over instance, so destroying an older one must leave the pointer
    // alone.
    if (instance == this)
        instance = nullptr;
}

void ovConsole::set_open(bool value)
{
    // The flag blocks closing as well as opening, so an open console has to be closed before it is
    // disabled.
    if (disabled)
        return;
    if (font == nullptr)
    {
        // A Font is made even when its sprite font is missing, and would draw nothing: a console that cannot
        // show anything must not open and swallow every key.
        Font* made = new Font(FONT_NAME, FONT_SIZE);
        if (made->get_sprite_font() == nullptr)
        {
            made->release();
            open = false;
            log_message(LogLevel_Error, "Could not find console font console.xml|console.ttf");
            return;
        }
        font = made;
        Texture* white = ResourceManager::instance ? ResourceManager::instance->get_white_texture() : nullptr;
        background->set_texture(white);
        // Being a listener is what brings the call to unlink when the texture goes away; the
        // destructor undoes it.
        if (white)
            white->add_listener(this);
        // Same value as in the constructor, set again so that it holds whatever set_texture does
        // to the origin.
        background->origin = Vector2<float>(0.0f, 0.0f);
    }

    open = value;
    if (open)
    {
        // Needs the font made above for its line height. Running at every opening, it also picks
        // up a back buffer width that changed while the console was closed.
        layout();
        if (LogManager::instance)
            LogManager::instance->add_logger(this);
        camera_move.start(camera, Vector2<float>(0.0f, 0.0f), MOVE_DURATION);
    }
    else
    {
        // The target comes from the last layout. With 15 visible lines and a line height of 12 the
        // panel is 18 * 12 = 216 high, so the camera moves to y = 236.
        camera_move.start(camera, Vector2<float>(0.0f, background_size.y + 20.0f), MOVE_DURATION);
        if (LogManager::instance)
            LogManager::instance->remove_logger(this);
    }
}

void ovConsole::unlink(Reference* other)
{
    if (background && other != nullptr && other == background->texture)
        background->texture = nullptr;
    // Passed on whether or not the texture matched, so the base class can drop its own links to
    // the object.
    Scene2d::unlink(other);
}

Color ovConsole::level_color(int level)
{
    switch (level)
    {
    case LogLevel_Error:
        return Color(255, 0, 0, 255);
    case LogLevel_Warning:
        return Color(255, 255, 0, 255);
    case LogLevel_Highlight:
        return Color(0, 255, 0, 255);
    case LogLevel_Heading:
        return Color(208, 108, 0, 255);
    // LogLevel_Info has no case of its own and ends here, as does any unknown level, so such a
    // line still shows, in white.
    default:
        return WHITE;
    }
}

void ovConsole::write(int level, const std::string& text)
{
    lines.push_back({text, level_color(level)});
    // A position reached with Page Up is given up whenever a line arrives.
    scroll_to_end();
}

void ovConsole::layout()
{
    const float line_height = font ? font->get_line_height() : 0.0f;
    const float width = Gfx::instance ? static_cast<float>(Gfx::instance->get_back_buffer_width()) : 0.0f;
    background_size = Vector2<float>(width, static_cast<float>(visible_count + 3) * line_height);
    background->set_size(background_size);
    // The three extra rows are one empty row at the top, the separator and the prompt. With 15
    // lines of height 12, draw puts text at y = 12 to 180, the separator here at 216 - 24 = 192
    // and the prompt at 204.
    input_position = Vector2<float>(5.0f, background_size.y - 2.0f * line_height);
}

void ovConsole::scroll_to_end()
{
    const int count = static_cast<int>(lines.size());
    // With 40 lines and 15 visible the range is 25 to 40; with 5 lines it is 0 to 5, and the max
    // keeps the start from going negative.
    first_visible = std::max(0, count - visible_count);
    end_visible = count;
}

void ovConsole::scroll_down()
{
    const int count = static_cast<int>(lines.size());
    first_visible = std::min(count, first_visible + 1);
    end_visible = std::min(count, first_visible + visible_count);
    // Pulls the start back when fewer than visible_count lines remain below it. With 40 lines, 15
    // visible and the range at 25 to 40, the start goes to 26, leaving 14 lines, and returns to
    // 25, so the view stops at the end. A list shorter than the view goes back to 0.
    while (first_visible > 0 && end_visible - first_visible < visible_count)
        first_visible--;
}

void ovConsole::scroll_keys()
{
    const Keyboard* keyboard = Keyboard::instance;
    if (keyboard == nullptr)
        return;
    // Tests for a held key and ignores key_timer, so the view moves one line on every call while
    // the key stays down.
    if (keyboard->is_key_down(KeyCode_PageUp))
    {
        first_visible = std::max(0, first_visible - 1);
        end_visible = std::min(static_cast<int>(lines.size()), first_visible + visible_count);
    }
    if (keyboard->is_key_down(KeyCode_PageDown))
        scroll_down();
}

void ovConsole::update(float& elapsed_ms)
{
    // Comes before the test of open, so that a panel just closed can finish sliding out.
    if (!camera_move.is_finished())
    {
        // The move gets a copy, so the timers below still count the frame's own time whatever it
        // does to its argument.
        float step = elapsed_ms;
        camera_move.update(step);
    }
    if (!open)
        return;
    if (key_timer > 0.0f)
        key_timer -= elapsed_ms;
    if (backspace_timer > 0.0f)
        backspace_timer -= elapsed_ms;
    blink_timer -= elapsed_ms;
    // Time past zero is dropped: with 16 ms frames the timer reaches -8 on the 38th frame, the
    // cursor flips and a full 600 ms starts again.
    if (blink_timer < 0.0f)
    {
        cursor_shown = !cursor_shown;
        prompt = "] " + input + (cursor_shown ? "_" : "");
        blink_timer = BLINK_DELAY;
    }
}

void ovConsole::process_keys()
{
    // Limits how often keys are handled. With 16 ms frames the timer goes 35, 19, 3, -13, so a
    // held key acts on every third frame.
    if (key_timer > 0.0f)
        return;
    key_timer = KEY_DELAY;
    const Keyboard* keyboard = Keyboard::instance;
    if (keyboard == nullptr)
        return;

    if (keyboard->is_key_just_pressed(KeyCode_Enter))
    {
        // The line is taken out first: a command may read or set the input.
        const std::string line = input;
        input.clear();
        execute(line);
    }
    // The timer only counts down while above 0, so a frame time that divides it exactly leaves it at 0: 0 must
    // count as elapsed, or backspace would never work again.
    if (keyboard->is_key_down(KeyCode_Back) && backspace_timer <= 0.0f)
    {
        if (!input.empty())
            input.pop_back();
        // Works on top of key_timer. With 16 ms frames, keys are handled every 48 ms; the first
        // time 22 ms are still left here, so a held backspace removes one byte every 96 ms.
        backspace_timer = BACKSPACE_DELAY;
    }
    if (keyboard->is_key_down(KeyCode_Subtract))
    {
        visible_count = std::max(MIN_VISIBLE, visible_count - 1);
        // Panel height, prompt position and visible range all depend on visible_count, so both
        // calls must follow a change to it.
        layout();
        scroll_to_end();
    }
    if (keyboard->is_key_down(KeyCode_Add))
    {
        visible_count = std::min(MAX_VISIBLE, visible_count + 1);
        layout();
        scroll_to_end();
    }
    if (keyboard->is_key_just_pressed(KeyCode_Tab))
        complete_input();
    // Read after Enter is handled, because execute adds to history and may empty it first.
    const int history_size = static_cast<int>(history.size());
    if (keyboard->is_key_just_pressed(KeyCode_Up))
    {
        // After a command the index is one past the newest entry, so with three entries the first
        // Up goes from 3 to 2, the newest. With an empty history the index stays 0 and the size
        // test leaves the input as it is.
        history_index = std::max(0, history_index - 1);
        if (history_index < history_size)
            input = history[history_index];
    }
    if (keyboard->is_key_just_pressed(KeyCode_Down))
    {
        // Stops at the newest entry and does not go on to an empty line.
        history_index = std::min(history_index + 1, std::max(0, history_size - 1));
        if (history_index < history_size)
            input = history[history_index];
    }
    // The input is kept, so a half-typed line is still there at the next opening.
    if (keyboard->is_key_just_pressed(KeyCode_Escape))
        set_open(false);
    // Tested before appending, so 79 bytes plus 3 typed ones give 82. Completion, history and
    // set_input do not pass through this limit.
    if (input.size() < INPUT_LIMIT)
        input += keyboard->get_typed_characters();
    // Handling keys shows the cursor whatever cursor_shown says; the next blink in update rebuilds
    // the prompt from that flag.
    prompt = "] " + input + "_";
}

void ovConsole::complete_input()
{
    // In name order, each name that starts with the input so far replaces it; so the first match wins unless a
    // later name extends the completed one.
    for (const auto& entry : commands)
    {
        // "s" becomes "screen", and "sound" no longer matches after that. Empty input matches the
        // first name of all. The case must agree: names are stored in lower case and the input is
        // compared as typed.
        if (entry.first.compare(0, input.size(), input) == 0)
            input = entry.first;
    }
}

void ovConsole::execute(const std::string& line)
{
    if (line.empty())
        return;
    StringTokenizer tokenizer;
    // Leaves the space as the only separator, whatever the tokenizer starts with.
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter(' ');
    tokenizer.tokenize(line, 0);
    const std::string command_name = tokenizer.get_token(0);

    auto found = commands.find(to_lower(command_name));
    if (found == commands.end())
    {
        write(LogLevel_Error, format_string("Unknown cmd '%s'.Type 'help' for list of commands", command_name.c_str()));
    }
    else
    {
        std::vector<std::string> arguments;
        for (int i = 1; i < tokenizer.token_count(); ++i)
            arguments.push_back(to_lower(tokenizer.get_token(i)));
        // Echoed before the call, so that the command's answers appear below it.
        write(LogLevel_Info, "] " + line);
        // A copy: the command may unregister itself (or others) while it runs.
        const CommandCallback callback = found->second.callback;
        // The command may have erased its own entry, so found must not be used after this call.
        callback(arguments);
    }

    // A full history is dropped as a whole: the 51st line becomes the only entry.
    if (history.size() >= HISTORY_SIZE)
        history.clear();
    history.push_back(line);
    history_index = static_cast<int>(history.size());
}

void ovConsole::register_command(const std::string& command_name, const std::string& help,
                                 const CommandCallback& callback)
{
    // execute and unregister_command lower-case names too, so a key stored with capitals could
    // never be found.
    const std::string key = to_lower(command_name);
    if (commands.count(key) != 0)
        return;
    commands.emplace(key, ConsoleCommand{key, help, callback});
}

void ovConsole::unregister_command(const std::string& command_name)
{
    commands.erase(to_lower(command_name));
}

void ovConsole::draw(bool own_batch)
{
    if ((!open && camera_move.is_finished()) || font == nullptr)
        return;
    Gfx* gfx = Gfx::instance;
    if (gfx == nullptr)
        return;
    gfx->current_camera = camera;
    gfx->set_aspect_viewport();
    gfx->begin_2d();
    // Drawn untransformed: the camera's slide only decides how long the panel stays and when the input shows.
    const bool batch_opened = own_batch && SpriteBatch::instance != nullptr;
    if (batch_opened)
        SpriteBatch::instance->begin_sorted(BlendMode_Alpha, SpriteSortMode_DepthAscending, Matrix());

    background->draw();
    const float line_height = font->get_line_height();
    Vector2<float> pen(3.0f, line_height);
    // "clear" and new lines move the range; never read past the list.
    const int end = std::min(end_visible, static_cast<int>(lines.size()));
    for (int i = std::max(0, first_visible); i < end; ++i)
    {
        font->draw_text_colored(pen, lines[i].text, lines[i].color, 0.0f);
        pen.y += line_height;
    }
    // A closed console at rest has already returned at the top, so a finished move here means the
    // panel is fully open.
    if (camera_move.is_finished())
    {
        pen = input_position;
        font->draw_text_colored(pen, SEPARATOR, WHITE, 0.0f);
        pen.y += line_height;
        font->draw_text_colored(pen, prompt, WHITE, 0.0f);
    }

    // Ends only a batch begun here; with own_batch false, batching is left to the caller.
    if (batch_opened)
        SpriteBatch::instance->end(0.0f);
    gfx->end_2d();
}

void ovConsole::register_builtin_commands()
{
    // Runs from the constructor, and the first registration of a name wins, so other code can
    // replace a built-in only after unregistering it.
    register_command("clear", "Clear all text", CommandCallback(this, &ovConsole::command_clear));
    register_command("help", "Show list of commands", CommandCallback(this, &ovConsole::command_help));
    register_command("screen", "Manage the screen manager type 'screen help' for parameters",
                     CommandCallback(this, &ovConsole::command_screen));
    register_command("sound", "Manage the sound manager type 'sound help' for parameters",
                     CommandCallback(this, &ovConsole::command_sound));
    register_command("resources", "Manage the Resource manager type 'resources help' for parameters",
                     CommandCallback(this, &ovConsole::command_resources));
    register_command("anim", "Manage the Animation manager type 'anim help' for parameters",
                     CommandCallback(this, &ovConsole::command_anim));
}

void ovConsole::command_clear(std::vector<std::string>&)
{
    // The echoed command line goes too, as execute wrote it before calling this.
    lines.clear();
    first_visible = 0;
    end_visible = 0;
}

void ovConsole::command_help(std::vector<std::string>&)
{
    write(LogLevel_Info, "[List of Commands]");
    // The map keeps names sorted, so the list is alphabetical and includes commands added from
    // elsewhere.
    for (const auto& entry : commands)
        write(LogLevel_Warning, format_string("'%s' - %s", entry.first.c_str(), entry.second.help.c_str()));
}

void ovConsole::command_screen(std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        write(LogLevel_Error, "usage: screen <parameters> use help for parameters list");
        return;
    }
    // With no screen manager this empty list is used: "list" reports 0 and "goto" refuses every
    // number.
    static const std::vector<Screen*> NO_SCREENS;
    const std::vector<Screen*>& screens = ScreenManager::instance ? ScreenManager::instance->get_screens() : NO_SCREENS;
    const std::string& action = arguments[0];
    if (action == "help")
    {
        write(LogLevel_Info, "list - List available screens");
        write(LogLevel_Info, "goto <screen_number> - Go to specific screen");
    }
    else if (action == "list")
    {
        write(LogLevel_Heading, format_string("Screens count:(%i)", static_cast<int>(screens.size())));
        for (size_t i = 0; i < screens.size(); ++i)
            write(LogLevel_Heading, format_string("%i-%s", static_cast<int>(i + 1), screens[i]->name.c_str()));
    }
    else if (action == "goto")
    {
        // The action itself counts as an argument, so "goto 3" makes two.
        if (arguments.size() != 2)
        {
            write(LogLevel_Error, "Wrong parameter number size. screen goto <screen_number>");
            return;
        }
        int number = 0;
        // Numbers start at 1, as "list" prints them. With three screens "3" selects index 2, while
        // "0" and "4" are refused.
        if (!parse_int(arguments[1], number) || number < 1 || number > static_cast<int>(screens.size()))
        {
            write(LogLevel_Error, "Invalid screen number");
            return;
        }
        // The manager cannot be null here, because without one the list is empty and the range
        // check has already returned.
        ScreenManager::instance->switch_to(screens[number - 1]);
    }
}

void ovConsole::command_sound(std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        write(LogLevel_Error, "usage: sound <parameters> use help for parameters list");
        return;
    }
    SoundManager* sound = SoundManager::instance;
    const std::string& action = arguments[0];
    if (action == "help")
    {
        write(LogLevel_Info, "list - List playing sounds");
        write(LogLevel_Info, "play <sound_bank> <sound> - play Sound");
        write(LogLevel_Info, "stop <sound> - stop Sound");
    }
    else if (action == "list")
    {
        // A missing sound manager counts as 0 sounds, which also keeps the loop from using the
        // null pointer.
        const int count = sound ? static_cast<int>(sound->get_playing().size()) : 0;
        write(LogLevel_Heading, format_string("Sounds count:(%i)", count));
        for (int i = 0; i < count; ++i)
            write(LogLevel_Heading, format_string("%i-%s", i + 1, sound->get_playing()[i]->name.c_str()));
    }
    else if (action == "play")
    {
        if (arguments.size() != 3)
            write(LogLevel_Error, "Wrong parameter number size. play <sound_bank> <sound>");
        else if (sound)
            sound->play(arguments[1], arguments[2]);
    }
    else if (action == "stop")
    {
        if (arguments.size() != 2)
            write(LogLevel_Error, "Wrong parameter number size. stop <sound>");
        else if (sound)
            sound->stop_sound(arguments[1]);
    }
}

void ovConsole::command_resources(std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        write(LogLevel_Error, "usage: resources <parameters> use help for parameters list");
        return;
    }
    const std::string& action = arguments[0];
    if (action == "help")
    {
        write(LogLevel_Info, "list - List loaded resources");
    }
    else if (action == "list")
    {
        // Walks the type values from 0 up, so they must stay contiguous below ResourceType_Count.
        // A type with nothing loaded still gets its line, with count 0.
        for (int type = 0; type < ResourceType_Count; ++type)
        {
            const int count = ResourceManager::instance ? ResourceManager::instance->get_resource_count(type) : 0;
            write(LogLevel_Heading, format_string("'%s' count:(%i)", resource_type_name(type).c_str(), count));
        }
    }
}

void ovConsole::command_anim(std::vector<std::string>& arguments)
{
    if (arguments.empty())
    {
        write(LogLevel_Error, "usage: anim <parameters> use help for parameters list");
        return;
    }
    const AnimationManager* animation = AnimationManager::instance;
    if (arguments[0] == "list")
    {
        const int count = animation ? static_cast<int>(animation->get_controllers().size()) : 0;
        write(LogLevel_Heading, format_string("Animations count:(%i)", count));
        // The paused count gets a line only when something is paused.
        if (animation && !animation->get_paused().empty())
        {
            write(LogLevel_Heading,
                  format_string("Paused animations count:%i", static_cast<int>(animation->get_paused().size())));
        }
    }
}
} // namespace Orvane
