// Ideographic descriptions: reading them and the parts they name.
#pragma once

#include "ideographs.h"
#include "sqlite.h"

#include <map>
#include <string>
#include <vector>

namespace makedb {

bool isPart(char32_t c);

std::map<char32_t, std::vector<std::string>> readDescriptions(Db &src);
std::map<char32_t, std::string> shownDescriptions(const std::map<char32_t, std::vector<std::string>> &all);

// A part a description names, and whether it is the first of a
// left-to-right operator (the left-hand side).
struct NamedPart {
    char32_t part;
    bool atLeft;
};

std::vector<NamedPart> namedParts(const std::string &ids, char32_t self);

} // namespace makedb
