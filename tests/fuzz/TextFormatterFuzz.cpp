// Translated texts: whatever a translation line holds, the checked formatter fills it or refuses it safely, with
// each kind of value it may be handed.
#include "FuzzSupport.h"
#include "game/data/TextFormatter.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    const std::string format(reinterpret_cast<const char*>(data), size);
    using Murkhollow::TextValue;
    const std::vector<std::vector<TextValue>> value_sets = {
        {}, {"Rat"}, {7}, {2.5}, {"Rat", 5, 2.5}, {12, "gold", -3},
    };
    for (const std::vector<TextValue>& values : value_sets)
    {
        std::string out;
        std::string reason;
        Murkhollow::fill_printf(format, values, out, reason);
    }
    return 0;
}
