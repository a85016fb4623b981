#pragma once
#include "engine/graphics/ParticleEmitterDef.h"
#include "engine/graphics/Resource.h"

#include <string>
#include <vector>

namespace Orvane
{
// The emitters of one particle file, in file order, shared by every particle system built from it.
class ParticleSystemDefs : public Resource
{
public:
    ParticleSystemDefs();
    // Releases every modifier of every definition: the definitions never hand their own out.
    ~ParticleSystemDefs() override;
    ParticleSystemDefs(const ParticleSystemDefs&) = delete;
    ParticleSystemDefs& operator=(const ParticleSystemDefs&) = delete;

    std::vector<ParticleEmitterDef> definitions;
};

// Reads a particle file; null (and one log line) when it cannot be loaded or parsed. Named after the file.
ParticleSystemDefs* load_particle_system_defs(const std::string& path);
// The resource manager's loader for ResourceType_ParticleSystemDefs.
Resource* load_particle_system_defs_resource(const std::string& path, const std::string& name, int size);
} // namespace Orvane
