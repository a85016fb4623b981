// Particle files: whatever the file holds, loading, building a system from it and running a few frames stay safe
// and bounded (pool sizes, float to int conversions of start and curve values).
#include "FuzzSupport.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/ParticleSystemDefs.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    std::unique_ptr<Orvane::ParticleSystemDefs> defs(Orvane::load_particle_system_defs(file.path()));
    if (defs == nullptr)
        return 0;
    Orvane::ParticleSystem2D system;
    system.apply_definition(defs.get());
    system.position = Orvane::Vector2<float>(10.0f, 20.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        float elapsed = 16.6f;
        system.update(elapsed);
    }
    return 0;
}
