#include "game/rules/LiveObject.h"

namespace Murkhollow
{
LiveObject::LiveObject(CreatureKind kind_value) : kind(kind_value)
{
}
} // namespace Murkhollow
