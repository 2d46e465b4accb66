/*
 * Works in two passes that share one set of listed characters: first the model's answer without
 * repeats, then variants of its leading entries, skipping those already listed or known to the
 * model.
 */
#include "candidates.h"

#include <QSet>
#include <algorithm>

std::vector<PadCandidate> PadCandidates(const std::vector<RecognizedCharacter> &recognized, const VariantsOf &variantsOf,
                                        const KnownToModel &known, int variantSources, int maxVariants)
{
    std::vector<PadCandidate> out;
    QSet<QString> listed;
    for (const RecognizedCharacter &r : recognized)
        if (!listed.contains(r.character)) {
            listed.insert(r.character);
            out.push_back({r.character, PadCandidate::Source::Model, {}});
        }
    if (!variantsOf)
        return out;
    // Fixed before any variant is appended, so a variant never becomes a source itself; with 2
    // characters and variantSources 3 it is 2.
    const int sources = std::min<int>(variantSources, int(out.size()));
    int added = 0;
    for (int i = 0; i < sources && added < maxVariants; ++i) {
        const QString base = out[size_t(i)].character;
        for (const QString &v : variantsOf(base)) {
            if (added >= maxVariants)
                break;
            if (v.isEmpty() || listed.contains(v) || (known && known(v)))
                continue;
            listed.insert(v);
            out.push_back({v, PadCandidate::Source::Variant, base});
            ++added;
        }
    }
    return out;
}
