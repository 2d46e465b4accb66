#pragma once
// The pad's candidate list: the model's answer, then the variant characters
// of its best candidates that the model itself does not know.
#include "recognizer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct PadCandidate {
    enum class Source { Model, Variant };
    QString character;
    Source source = Source::Model;
    QString variantOf; // for a variant: the recognised character it is listed for
};

// The variant characters listed for a character (the database's variant table).
using VariantsOf = std::function<QStringList(const QString &character)>;
// Whether the model can answer with the character.
using KnownToModel = std::function<bool(const QString &character)>;

// The recognised characters in their order, then, for each of the first
// variantSources of them, its variants unknown to the model, each once and
// never one already listed; at most maxVariants of those.
std::vector<PadCandidate> PadCandidates(const std::vector<RecognizedCharacter> &recognized, const VariantsOf &variantsOf,
                                        const KnownToModel &known, int variantSources, int maxVariants);
