#pragma once
// Parts that people who cannot tell them apart type for one another (士 for
// 土, 末 for 未): a loose component search folds them, the strict one never.
// No widgets here.
#include "addressdata.h"

#include <QString>
#include <vector>

// The parts that look like c, c first; c alone where it looks like none.
std::vector<char32_t> LookAlikesOf(char32_t c);

// The typed parts with their look-alikes; empty when no part has any.
std::vector<ComponentChoice> LooseParts(const std::vector<ComponentCount> &parts);

// What the line names for a loose search: "似た部品 士/土 + 口".
QString looseMatched(const std::vector<ComponentChoice> &parts);
