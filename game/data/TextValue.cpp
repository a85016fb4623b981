/*
 * Builds a value from each accepted type, fixing its kind letter and its printable text together;
 * the number itself is kept only for numeric kinds.
 */
#include "game/data/TextValue.h"
#include "engine/core/FormatTemplate.h"

namespace Murkhollow
{
TextValue::TextValue(const std::string& value) : kind('s'), text(value)
{
}

TextValue::TextValue(const char* value) : kind('s'), text(value ? value : "")
{
}

TextValue::TextValue(int value) : kind('i'), text(Orvane::to_format_text(value)), integer(value)
{
}

TextValue::TextValue(double value) : kind('f'), text(Orvane::to_format_text(value)), real(value)
{
}
} // namespace Murkhollow
