#pragma once
// A drawn floor (see FloorMapFixture) with what the shrines, pads and fountains need around them: content with a
// "devices" sheet (areas "altar", "altar_disabled", "fountain", "fountain_b", "fountain_empty", 24 x 24) and an
// animation bank "devices" whose "fountain" loops over "fountain" and "fountain_b"; a database without status
// effects until a test adds them; the run (no screen) with its camera and hero; the turns and the tweens.
#include "engine/core/AnimationManager.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/GameCamera.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "support/ResourceFakes.h"
#include "support/TestRun.h"
#include "tests/game/world/FloorMapFixture.h"

#include <memory>
#include <string>
#include <vector>

// A creature that writes down what the restore hooks are told.
class DeviceCreature : public Murkhollow::LiveObject
{
public:
    explicit DeviceCreature(Murkhollow::CreatureKind creature_kind) : LiveObject(creature_kind)
    {
        auto_delete = false;
        set_base_stat(Murkhollow::Stat_Hp, 100);
        set_base_stat(Murkhollow::Stat_Mana, 30);
        current_hp = 100;
        current_mana = 30;
    }
    void on_hp_restored(int amount) override { hp_told.push_back(amount); }
    void on_mana_restored(int amount) override { mana_told.push_back(amount); }

    std::vector<int> hp_told;
    std::vector<int> mana_told;
};

class DeviceFixture : public FloorMapFixture
{
protected:
    static constexpr const char* DEVICES = "devices";

    DeviceFixture()
    {
        resources.set_root_folder(temp.path());
        auto* sheet = new Orvane::SpriteSheet(DEVICES);
        const char* areas[] = {"altar", "altar_disabled", "fountain", "fountain_b", "fountain_empty"};
        for (size_t i = 0; i < std::size(areas); ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = areas[i];
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(static_cast<float>(i % 2) * 24.0f, 24, 24, 24);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        write_text_file(temp / "devices.anim",
                        "<anims><anim name=\"fountain\" sprite_sheet=\"devices\" play_mode=\"loop\" loop=\"true\">"
                        "<frame>fountain</frame><frame>fountain_b</frame></anim></anims>");
        camera = new Murkhollow::GameCamera();
        test_run.run.camera = camera;
        hero.auto_delete = false;
        hero.set_base_stat(Murkhollow::Stat_Hp, 100);
        hero.set_base_stat(Murkhollow::Stat_SightRadius, 3);
        hero.current_hp = 100;
        test_run.run.hero = &hero;
        logger.lines.clear();
    }

    ~DeviceFixture() override
    {
        floor->pets.clear();
        test_run.run.hero = nullptr;
        test_run.run.camera = nullptr;
        camera->release();
    }

    // A status effect the database owns.
    Murkhollow::StatusEffect* add_effect(const std::string& effect_name)
    {
        auto* effect = new Murkhollow::StatusEffect();
        effect->name = effect_name;
        effect->label = effect_name;
        effect->max_stacked = 5;
        effect->turns = 10;
        database.status_effects[effect_name] = effect;
        return effect;
    }

    // Puts the creature on the tile as the floor's occupant, standing where creatures stand.
    void place(Murkhollow::LiveObject* creature, const Orvane::Vector2<int>& at)
    {
        floor->set_occupant(creature, at.x, at.y, true);
        creature->position = floor->tile_to_character_position(at.x, at.y);
    }

    // Hands an object to the fixture, which keeps it until the floor is emptied, and stacks it on its tile.
    template <typename T>
    T* put(std::unique_ptr<T> object, const Orvane::Vector2<int>& at)
    {
        T* raw = object.get();
        raw->set_tile_position(at.x, at.y);
        raw->position = floor->tile_to_pixel_center(at.x, at.y);
        tile(at)->push(raw, false);
        objects.push_back(std::move(object));
        return raw;
    }

    // Frames of `step_ms` through the animation manager, which drives the tweens and with them the pad's stages.
    void run(float total_ms, float step_ms = 10.0f)
    {
        for (float spent = 0.0f; spent < total_ms - 0.001f; spent += step_ms)
            animations.update(step_ms);
    }

    Orvane::AnimationManager animations;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::TurnHandler turns;
    TestSupport::TestRun test_run;
    Murkhollow::GameCamera* camera = nullptr; // made by the fixture, as the game screen makes the run's
    Murkhollow::Hero hero{Murkhollow::HeroClass_Warrior};
};
