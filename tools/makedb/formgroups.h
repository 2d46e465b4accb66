// The form groups: which full form of a radical each side form or radical character counts as.
#pragma once

#include "sqlite.h"

#include <map>
#include <vector>

namespace makedb {

// The full form of each radical (水, 手, 艸) and what a search counts as that
// form: the radical's side forms (氵 氺, 扌, 艹) and the radical characters
// of the Kangxi and supplement blocks (⽔, ⺡). A side form is a unified
// ideograph that Unihan files under the radical with no strokes beyond it
// (or fewer) and that is either the equivalent ideograph of a radical
// character or described by Unihan as the radical. The rest of the radical
// characters fold into their equivalent ideograph.
class FormGroups {
public:
    FormGroups(Db &src);
    // The full forms a part counts as: itself when it is none's form.
    std::vector<char32_t> of(char32_t c) const;
    // The same for a part at the left of its description (⿰阝東) or
    // elsewhere: 阝 on the left is 阜's form, on the right 邑's.
    std::vector<char32_t> of(char32_t c, bool atLeft) const;
    const std::map<char32_t, std::vector<char32_t>> &all() const { return groups; }

private:
    void add(char32_t form, char32_t fullForm);
    std::map<char32_t, std::vector<char32_t>> groups;
};

} // namespace makedb
