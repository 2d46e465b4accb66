// Text helpers of the builder: UTF-8, hex code points and "・"-separated lists.
#pragma once

#include <string>
#include <vector>

namespace makedb {

std::vector<char32_t> decodeUtf8(const std::string &s);
std::string encodeUtf8(char32_t cp);
// At least four upper-case hex digits, as code points are written.
std::string hex(char32_t cp);

// "・a・b・" (empty for no items): each item between two "・", as readings are stored.
std::string dotted(const std::vector<std::string> &items);
// "a・b": the items joined by "・".
std::string joinDot(const std::vector<std::string> &items);
std::vector<std::string> enclosedWords(const std::string &s);
std::vector<std::string> splitDotted(const std::string &s);
std::vector<std::string> split(const std::string &s, char sep);

} // namespace makedb
