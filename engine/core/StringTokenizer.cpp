/*
 * Splits text at single-character delimiters, with double quotes holding a run of text together as
 * one token. Each tokenize call replaces the earlier tokens, which the lookups then read, while
 * the delimiter set carries over between calls.
 */
#include "engine/core/StringTokenizer.h"

#include <algorithm>

namespace Orvane
{
StringTokenizer::StringTokenizer() : delimiters{'\t', '\n', '\r', ' '}
{
}

StringTokenizer::~StringTokenizer() = default;

void StringTokenizer::clear()
{
    tokens.clear();
}

int StringTokenizer::tokenize(const std::string& text, int max_tokens)
{
    clear();
    const size_t length = text.size();
    size_t position = 0;
    while (position < length)
    {
        // Delimiters in a row are skipped one by one, so they produce no empty tokens.
        if (is_delimiter(text[position]))
        {
            ++position;
            continue;
        }
        // A quote counts only where a token starts: ab"c d" splits into ab"c and d". An empty pair
        // of quotes gives an empty token.
        if (text[position] == '"')
        {
            const size_t start = position + 1;
            size_t close = text.find('"', start);
            if (close == std::string::npos)
                close = length;
            tokens.push_back(text.substr(start, close - start));
            position = close < length ? close + 1 : length;
        }
        else
        {
            const size_t start = position;
            while (position < length && !is_delimiter(text[position]))
                ++position;
            tokens.push_back(text.substr(start, position - start));
        }
        // Zero or a negative limit means no limit; otherwise the text after the last allowed token
        // is ignored.
        if (max_tokens > 0 && static_cast<int>(tokens.size()) >= max_tokens)
            break;
    }
    return static_cast<int>(tokens.size());
}

int StringTokenizer::find_token(const std::string& text) const
{
    const auto found = std::find(tokens.begin(), tokens.end(), text);
    return found == tokens.end() ? -1 : static_cast<int>(found - tokens.begin());
}

std::string StringTokenizer::get_token(int index) const
{
    if (index < 0 || index >= static_cast<int>(tokens.size()))
        return "";
    return tokens[static_cast<size_t>(index)];
}

std::vector<std::string> StringTokenizer::get_tokens() const
{
    return tokens;
}

void StringTokenizer::add_delimiter(char delimiter)
{
    delimiters.push_back(delimiter);
}

void StringTokenizer::clear_delimiters()
{
    // With no delimiters left, text that does not start with a quote becomes a single token.
    delimiters.clear();
}

bool StringTokenizer::is_delimiter(char character) const
{
    return std::find(delimiters.begin(), delimiters.end(), character) != delimiters.end();
}
} // namespace Orvane
