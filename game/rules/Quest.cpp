#include "game/rules/Quest.h"

namespace Murkhollow
{
Quest::Quest()
{
    name = "Quest";
}

Quest::~Quest()
{
    for (QuestObjective* objective : objectives)
        delete objective;
}
} // namespace Murkhollow
