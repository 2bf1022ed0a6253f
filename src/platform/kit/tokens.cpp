/*
 * Walks text line by line: TOKENINIT splits it once, and each TOKENNEXT hands on the next stored
 * line.
 */
#include "platform/kit/kit.h"

#include "runtime/text.h"

namespace kit {

void TOKENINIT(Tokens& tokens, const std::string& text)
{
    tokens.lines = rt::SPLIT_LINES(text);
    tokens.next = 0;
}

std::string TOKENNEXT(Tokens& tokens)
{
    // Past the end, the call returns "" and leaves the position unchanged.
    if (tokens.next >= tokens.lines.size())
        return std::string();
    return tokens.lines[tokens.next++];
}

bool TOKENEND(const Tokens& tokens) { return tokens.next >= tokens.lines.size(); }

} // namespace kit
