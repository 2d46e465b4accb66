#pragma once
// Searching the English meanings of characters by words. No widgets here.
#include "addressdata.h"

#include <QStringList>
#include <optional>
#include <vector>

// The words of a typed text that is only Latin letters (with blanks,
// hyphens and apostrophes between them), full-width letters made half-width,
// letter case kept; nullopt for any other text.
std::optional<QStringList> LatinWords(const QString &typed);

// How well a meaning matches the words, lower is better; nullopt when it
// does not hold them all as whole words. Unihan separates senses by ";" and
// near-synonyms by ",": a sense that is the words exactly ranks first, then
// one that begins with them, then one that holds them.
std::optional<int> MeaningRank(const QString &definition, const QStringList &words);

// The rows that hold the words, best first: by rank, then the common
// characters (常用, 人名用, JIS level 1, level 2, the rest), then those with
// fewer senses, then by stroke count and code point.
std::vector<MeaningRow> RankedByMeaning(std::vector<MeaningRow> rows, const QStringList &words);
