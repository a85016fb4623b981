#pragma once
#include "engine/core/AnimationManager.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputPump_SDL.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/menus/Menu_Inventory.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/NPC.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "support/ScopedEnv.h"
#include "support/VirtualPad.h"
#include "tests/game/world/FloorMapFixture.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

// A hero on a floor drawn as text, with the run's screen, profile, settings, turn and combat handlers, inventory,
// log and alerts, and the input hub fed by a real SDL event queue: keys, buttons and pads reach the screen as
// they do in the game. tick() is one frame of the game loop: the input, the screen, the animations.
class GameScreenPlayFixture : public FloorMapFixture
{
protected:
    // An NPC that counts how often it was talked to.
    class CountingNpc : public Murkhollow::NPC
    {
    public:
        void interact() override { ++talks; }
        int talks = 0;
    };

    GameScreenPlayFixture()
    {
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input = std::make_unique<Orvane::Input>();
        hero = new Murkhollow::Hero(Murkhollow::HeroClass_Warrior);
        hero->base_stats[Murkhollow::Stat_Hp] = 100;
        hero->current_hp = 50;
        hero->base_stats[Murkhollow::Stat_SightRadius] = 8;
        inventory = new Murkhollow::Menu_Inventory();
        log_box = new Murkhollow::AdventureLog();
        alerts = std::make_unique<Murkhollow::Gui_Alerts>(Orvane::Vector2<float>(640.0f, 480.0f), 0.16f);
    }

    ~GameScreenPlayFixture() override
    {
        if (Orvane::Keyboard::instance != nullptr)
            Orvane::Keyboard::instance->remove_listener(&screen);
        if (Orvane::Mouse::instance != nullptr)
            Orvane::Mouse::instance->remove_listener(&screen);
        Orvane::Input::instance->remove_listener(&screen);
        if (Orvane::GamePadManager::instance != nullptr)
            Orvane::GamePadManager::instance->remove_listener(&screen);
        // The hero goes while the turns and the combat still exist: an attack it has under way ends through them.
        screen.hero = nullptr;
        for (const auto& column : floor->tiles)
            for (Murkhollow::Tile* t : column)
                if (t->occupant == hero)
                    t->occupant = nullptr;
        hero->release();
        // Items left lying on the floor are the floor's, and a floor that is left releases them.
        for (const auto& column : floor->tiles)
            for (Murkhollow::Tile* t : column)
                for (Murkhollow::GameObject* lying : std::vector<Murkhollow::GameObject*>(t->objects))
                    if (lying->get_type() == Murkhollow::Object_Item)
                        lying->release();
        combat.reset();
        handler.reset();
        screen.shutdown();
        // The fixture's objects go before the floor's teardown looks at the stacks.
        for (const auto& column : floor->tiles)
            for (Murkhollow::Tile* t : column)
                t->Murkhollow::TileContainer::reset();
        inventory->release();
        log_box->release();
        pads.clear();
        input.reset();
        SDL_Quit();
    }

    // Lays the floor out, puts the hero on its '@' and starts the run there, every tile seen.
    void start(const std::vector<std::string>& rows)
    {
        for (const auto& column : floor->tiles)
            for (Murkhollow::Tile* t : column)
                t->Murkhollow::TileContainer::reset();
        build(rows);
        set_seen(true);
        floor->view_min = Orvane::Vector2<int>(-1, -1);
        floor->view_end = floor->grid_size + Orvane::Vector2<int>(1, 1);
        const Orvane::Vector2<int> at = find('@');
        floor->set_occupant(hero, at.x, at.y, true);
        hero->position = floor->tile_to_character_position(at.x, at.y);
        screen.hero = hero;
        if (started)
        {
            handler->rebuild_from_floor();
            return;
        }
        started = true;
        screen.enter_scenes();
        handler = std::make_unique<Murkhollow::TurnHandler>();
        handler->rebuild_from_floor();
        combat = std::make_unique<Murkhollow::CombatHandler>();
        input->add_listener(&screen);
        Orvane::Keyboard::instance->add_listener(&screen);
        Orvane::Mouse::instance->add_listener(&screen);
        Orvane::GamePadManager::instance->add_listener(&screen);
    }

    // A creature of the fixture standing on tile (x, y).
    template <typename T = Murkhollow::LiveObject>
    T* place_creature(T* creature, int x, int y)
    {
        creature->tile = Orvane::Vector2<int>(x, y);
        creature->position = floor->tile_to_character_position(x, y);
        floor->tiles[x][y]->occupant = creature;
        owned_creatures.emplace_back(creature);
        return creature;
    }

    // An object of the fixture lying on tile (x, y).
    template <typename T>
    T* lay(T* object, int x, int y)
    {
        object->tile = Orvane::Vector2<int>(x, y);
        floor->tiles[x][y]->push(object, false);
        owned_objects.emplace_back(object);
        return object;
    }

    Murkhollow::Item* make_item(const std::string& name, Murkhollow::ItemType type = Murkhollow::ItemType_Regular)
    {
        auto* item = new Murkhollow::Item(type);
        item->name = name;
        item->label = name;
        return item;
    }

    // One frame of the game loop after ms of time: the input, then the animations (the screen among them).
    void tick(float ms = 16.0f)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            pump.handle_event(event);
        pump.flush();
        animations.elapsed_ms = ms;
        input->update();
        // The screen is among the animated objects, and the floor it updates moves the hero; the turns are the
        // fixture's own handler's, which the screen leaves to its maker.
        animations.update(ms);
        if (handler != nullptr)
            handler->update();
    }

    void key(SDL_Keycode code, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }

    void tap(SDL_Keycode code)
    {
        key(code, true);
        tick();
        key(code, false);
        tick();
    }

    void pointer(float x, float y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<int>(x);
        event.motion.y = static_cast<int>(y);
        SDL_PushEvent(&event);
    }

    void button(int sdl_button, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<Uint8>(sdl_button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    // Runs frames until the turns are free again (or a second of game time went by).
    void settle()
    {
        for (int i = 0; i < 60 && !Murkhollow::GameScreen::turn_handler_idle(); ++i)
            tick();
    }

    Orvane::Vector2<int> hero_tile() const { return hero->get_tile_position(); }

    TestSupport::ScopedEnv video_driver{"SDL_VIDEODRIVER", std::string("dummy")};
    Orvane::AnimationManager animations;
    std::unique_ptr<Orvane::Input> input;
    Orvane::InputPump_SDL pump;
    Murkhollow::ConfigManager config;
    Murkhollow::Profile profile;
    Murkhollow::Hero* hero = nullptr;                // released by the fixture
    Murkhollow::Menu_Inventory* inventory = nullptr; // released by the fixture
    Murkhollow::AdventureLog* log_box = nullptr;     // released by the fixture
    std::unique_ptr<Murkhollow::Gui_Alerts> alerts;
    Murkhollow::GameScreen screen;
    std::unique_ptr<Murkhollow::TurnHandler> handler;
    std::unique_ptr<Murkhollow::CombatHandler> combat;
    std::vector<std::unique_ptr<Murkhollow::LiveObject>> owned_creatures;
    std::vector<std::unique_ptr<Murkhollow::GameObject>> owned_objects;
    std::vector<std::unique_ptr<TestSupport::VirtualPad>> pads;
    bool started = false;
};
