#pragma once
#include <string>
#include <vector>

namespace Orvane
{
// Splits text into tokens at delimiter characters (by default tab, line feed, carriage return and blank).
// Runs of delimiters give no empty tokens. A token starting with a double quote runs to the next double quote,
// delimiters included, and is stored without its quotes; an unclosed quote takes the rest of the text.
// Callers that want other delimiters call clear_delimiters and then add_delimiter once per character.
class StringTokenizer
{
public:
    StringTokenizer();
    virtual ~StringTokenizer();

    virtual void clear();
    // Splits text, replacing the previous tokens. max_tokens above 0 stops after that many tokens (the rest of
    // the text is ignored); 0 or below means no limit. Returns the number of tokens.
    virtual int tokenize(const std::string& text, int max_tokens);
    // Index of the first token equal to text (byte comparison), -1 when none.
    virtual int find_token(const std::string& text) const;
    // Copy of the token; "" for an index outside the list.
    virtual std::string get_token(int index) const;
    virtual std::vector<std::string> get_tokens() const;
    virtual void add_delimiter(char delimiter); // no duplicate check
    virtual void clear_delimiters();
    virtual bool is_delimiter(char character) const;

    int token_count() const { return static_cast<int>(tokens.size()); }
    // Same as get_token: the name the saved-record readers use for "token i, or empty when missing".
    std::string token_or_empty(int index) const { return get_token(index); }

private:
    std::vector<std::string> tokens;
    std::vector<char> delimiters;
};
} // namespace Orvane
