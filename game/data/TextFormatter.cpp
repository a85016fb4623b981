/*
 * Turns a text entry and its values into the line shown, trying the translation first and the
 * source text second. fill_text compares the values' kind letters with the entry's, then
 * fill_in_style sends a translation either to fill_printf or to the numbered template. fill_printf
 * parses the whole format and matches it against the values before anything is printed, so
 * snprintf only meets conversions of a known kind. Misfits come back as a reason, which fill_text
 * logs through a set of faults shared by the whole program; check_translation takes the same
 * filling path with sample values and logs nothing itself.
 */
#include "game/data/TextFormatter.h"
#include "engine/core/FormatTemplate.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/Localization.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace Murkhollow
{
namespace
{
// Widths and precisions above this are refused: no log line needs them, and a translation asking for a billion
// columns must not make the game allocate them.
constexpr int MAX_FIELD_SIZE = 1000;

// One conversion of a printf format: where its text lies and which kind of value it takes.
struct Conversion
{
    size_t start;
    size_t length;
    char kind; // 's', 'i' or 'f'
};

// Whether c is one of the letters of `set`. A NUL is none of them: strchr would find the set's terminator, and a
// NUL taken into a conversion would cut it short when it reaches snprintf.
bool is_one_of(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Groups conversion letters by the type snprintf is handed, and gives 0 for everything else, so
// 'n', '*', '$' and length letters such as 'l' are refused by parse_printf.
char conversion_kind(char c)
{
    if (c == 's')
        return 's';
    if (is_one_of(c, "diuoxXc"))
        return 'i';
    if (is_one_of(c, "fFeEgGaA"))
        return 'f';
    return 0;
}

// Reads a run of digits as a field size; false when it exceeds MAX_FIELD_SIZE.
bool read_field_size(const std::string& format, size_t& i)
{
    int size = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
    {
        size = size * 10 + (format[i] - '0');
        // Testing after each digit keeps the number small: it is at most 1000 before the next
        // step, so it never passes 10009 and cannot overflow. "1000" is taken, "1001" is refused
        // at its last digit, and no digits at all count as 0.
        if (size > MAX_FIELD_SIZE)
            return false;
        ++i;
    }
    return true;
}

// Lists the conversions in the order they stand, so "%s took %i" gives {0, 2, 's'} and {8, 2,
// 'i'}. A "%%" is stepped over and not listed. On false the list may still hold the conversions
// found before the fault.
bool parse_printf(const std::string& format, std::vector<Conversion>& conversions, std::string& reason)
{
    conversions.clear();
    size_t i = 0;
    while (i < format.size())
    {
        if (format[i] != '%')
        {
            ++i;
            continue;
        }
        const size_t start = i++;
        if (i < format.size() && format[i] == '%')
        {
            ++i;
            continue;
        }
        while (i < format.size() && is_one_of(format[i], "-+ #0"))
            ++i;
        bool fits = read_field_size(format, i);
        if (fits && i < format.size() && format[i] == '.')
        {
            ++i;
            fits = read_field_size(format, i);
        }
        if (!fits)
        {
            reason = Orvane::format_string("field size above %i at offset %i", MAX_FIELD_SIZE, static_cast<int>(start));
            return false;
        }
        if (i >= format.size())
        {
            reason = "incomplete conversion at the end";
            return false;
        }
        const char c = format[i];
        const char kind = conversion_kind(c);
        // With "%ld" the scan stops at 'l', and the reason quotes "%l", the text up to and
        // including the refused letter.
        if (kind == 0)
        {
            reason =
                Orvane::format_string("unsupported conversion \"%s\"", format.substr(start, i + 1 - start).c_str());
            return false;
        }
        ++i;
        conversions.push_back(Conversion{start, i - start, kind});
    }
    return true;
}

bool conversions_fit(const std::vector<Conversion>& conversions, const std::string& kinds, std::string& reason)
{
    // Equal sizes must be settled first, as the loop indexes both by the same i.
    if (conversions.size() != kinds.size())
    {
        reason = Orvane::format_string("%i conversions for %i values", static_cast<int>(conversions.size()),
                                       static_cast<int>(kinds.size()));
        return false;
    }
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        if (conversions[i].kind != kinds[i])
        {
            reason = Orvane::format_string("conversion %i takes '%c' where the value is '%c'", static_cast<int>(i),
                                           conversions[i].kind, kinds[i]);
            return false;
        }
    }
    return true;
}

// One checked conversion filled with its value. The conversion text holds exactly one conversion of the value's kind.
bool append_conversion(const std::string& conversion, const TextValue& value, std::string& out)
{
    // The format is not a literal by design: each call holds one conversion already checked against its value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    auto print = [&](char* buffer, size_t size) -> int
    {
        // snprintf cannot check its variable arguments, so the member passed has to be the one the
        // conversion reads: a char pointer, an int or a double.
        switch (value.kind)
        {
        case 's':
            return std::snprintf(buffer, size, conversion.c_str(), value.text.c_str());
        case 'i':
            return std::snprintf(buffer, size, conversion.c_str(), value.integer);
        default:
            return std::snprintf(buffer, size, conversion.c_str(), value.real);
        }
    };
#pragma GCC diagnostic pop
    // A null buffer of size 0 writes nothing and returns the length needed. For 42 through "%i"
    // that is 2: out grows by 3, because snprintf also writes a NUL, and is then cut back by 1.
    const int length = print(nullptr, 0);
    if (length < 0)
        return false;
    const size_t old_size = out.size();
    out.resize(old_size + static_cast<size_t>(length) + 1);
    print(out.data() + old_size, static_cast<size_t>(length) + 1);
    out.resize(old_size + static_cast<size_t>(length));
    return true;
}

std::string value_kinds(const std::vector<TextValue>& values)
{
    std::string kinds;
    for (const TextValue& value : values)
        kinds += value.kind;
    return kinds;
}

std::set<std::string>& reported_faults()
{
    static std::set<std::string> reported;
    return reported;
}

// Logs a fault once per text, kind of fault ('T' translation, 'M' missing line, 'V' values, 'S' source) and
// translation: the same faulty line met every turn would otherwise flood the log.
void report_once(const TranslatedText& text, char fault, const std::string& translation, const std::string& message)
{
    // The translation is part of the key, so another faulty translation of the same source is
    // still logged; second is false when the key was already there.
    if (!reported_faults().insert(std::string(text.source) + '\n' + fault + translation).second)
        return;
    Orvane::log_message(Orvane::LogLevel_Warning, message);
}

// A numbered text uses each value's ready-made text, so the template needs no knowledge of kinds;
// out is replaced only on success.
bool fill_in_style(const TranslatedText& text, const std::string& translation, const std::vector<TextValue>& values,
                   std::string& out, std::string& reason)
{
    if (text.style == TextStyle_Printf)
        return fill_printf(translation, values, out, reason);
    for (const char* conversion : {"%s", "%i", "%d"})
    {
        if (translation.find(conversion) != std::string::npos)
        {
            reason = Orvane::format_string("printf conversion \"%s\" in a numbered text", conversion);
            return false;
        }
    }
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const TextValue& value : values)
        texts.push_back(value.text);
    Orvane::FormatResult result = Orvane::format_numbered_texts(translation, texts);
    if (!result.ok())
    {
        reason = Orvane::format_error_message(result.error);
        return false;
    }
    out = std::move(result.text);
    return true;
}
} // namespace

bool fill_printf(const std::string& format, const std::vector<TextValue>& values, std::string& out, std::string& reason)
{
    std::vector<Conversion> conversions;
    if (!parse_printf(format, conversions, reason) || !conversions_fit(conversions, value_kinds(values), reason))
        return false;
    // Filling goes into a separate string so that a conversion failing halfway leaves out as the
    // caller had it.
    std::string result;
    result.reserve(format.size() + 16 * values.size());
    size_t next = 0;
    size_t i = 0;
    while (i < format.size())
    {
        if (next < conversions.size() && i == conversions[next].start)
        {
            const Conversion& conversion = conversions[next];
            if (!append_conversion(format.substr(conversion.start, conversion.length), values[next], result))
            {
                reason = Orvane::format_string("conversion %i could not be filled", static_cast<int>(next));
                return false;
            }
            i += conversion.length;
            ++next;
            continue;
        }
        // Outside conversions a '%' can only start "%%".
        result += format[i];
        // Skipping two after copying one turns "50%%" into "50%".
        i += format[i] == '%' ? 2 : 1;
    }
    out = std::move(result);
    return true;
}

// Tries a real filling with one sample per argument letter: "sis" gives "x", 1 and "x". The
// literal's type picks the TextValue constructor and with it the kind, so 1.0 must stay a double.
std::string check_translation(const TranslatedText& text, const std::string& translation)
{
    std::vector<TextValue> samples;
    for (const char* kind = text.arguments; *kind != '\0'; ++kind)
    {
        if (*kind == 's')
            samples.emplace_back("x");
        else if (*kind == 'i')
            samples.emplace_back(1);
        else
            samples.emplace_back(1.0);
    }
    std::string out;
    std::string reason;
    if (fill_in_style(text, translation, samples, out, reason))
        return "";
    return reason;
}

std::string fill_text(TextId id, const std::vector<TextValue>& values)
{
    return fill_text(translated_text(id), values);
}

std::string fill_text(const TranslatedText& text, const std::vector<TextValue>& values)
{
    std::string out;
    std::string reason;
    // A mismatch here lies between the caller and the table, so neither the translation nor the
    // source is tried.
    if (value_kinds(values) != text.arguments)
    {
        report_once(text, 'V', value_kinds(values),
                    Orvane::format_string("Values \"%s\" do not fit text \"%s\", which takes \"%s\"",
                                          value_kinds(values).c_str(), text.source, text.arguments));
        return "";
    }
    std::string translation;
    if (Localization::instance && Localization::instance->find_translation(text.source, translation))
    {
        if (fill_in_style(text, translation, values, out, reason))
            return out;
        report_once(text, 'T', translation,
                    Orvane::format_string("Translation \"%s\" of \"%s\" does not fit its values (%s); the source text "
                                          "is shown",
                                          translation.c_str(), text.source, reason.c_str()));
    }
    else if (Localization::instance && Localization::instance->is_active())
    {
        // Reached only while localization says it is active; otherwise the source text is the
        // expected result and nothing is logged.
        report_once(text, 'M', "",
                    Orvane::format_string("No translation of \"%s\"; the source text is shown", text.source));
    }
    // Both a missing and a misfitting translation come down to here. A key without English text
    // has nowhere to put the values, so the key itself is returned unfilled.
    if (text.source_is_key && text.english == nullptr)
        return text.source;
    // english cannot be null here when it is chosen. The source is filled printf-style even for
    // entries whose translations are numbered.
    const char* source = text.source_is_key ? text.english : text.source;
    if (fill_printf(source, values, out, reason))
        return out;
    report_once(text, 'S', "",
                Orvane::format_string("Text \"%s\" does not fit its values (%s)", text.source, reason.c_str()));
    return "";
}

void reset_reported_text_faults()
{
    reported_faults().clear();
}
} // namespace Murkhollow
