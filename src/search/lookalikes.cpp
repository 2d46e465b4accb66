#include "lookalikes.h"

#include "codepoint.h"

#include <QStringList>
#include <algorithm>

namespace {
// Groups of parts one stroke's length or position apart. 土/士 and 日/曰 are
// pairs that CJKVI's non-cognate table lists as characters of one shape
// family but of other origins; the rest are the confusions that dictionaries
// for learners warn of. A radical's side forms are no look-alikes: the strict
// search counts them as the radical already.
const char16_t *const kGroups[] = {
    u"士土", u"未末", u"己已巳", u"日曰", u"人入八", u"由田甲申", u"刀力", u"干于千", u"戊戌戍",
    u"天夭", u"母毋", u"爪瓜", u"礻衤", u"宀冖", u"大犬太", u"木本", u"旦且", u"貝見", u"王玉",
    u"兀元", u"矢失", u"午牛", u"鳥烏", u"氷永", u"斤斥", u"孑子孒", u"夕夂夊",
};
}

std::vector<char32_t> LookAlikesOf(char32_t c)
{
    std::vector<char32_t> out{c};
    for (const char16_t *g : kGroups) {
        const QList<uint> members = QString::fromUtf16(g).toUcs4();
        if (!members.contains(uint(c)))
            continue;
        for (uint m : members)
            if (char32_t(m) != c)
                out.push_back(char32_t(m));
    }
    return out;
}

std::vector<ComponentChoice> LooseParts(const std::vector<ComponentCount> &parts)
{
    std::vector<ComponentChoice> out;
    bool any = false;
    for (const ComponentCount &p : parts) {
        const QList<uint> cps = p.part.toUcs4();
        if (cps.size() != 1)
            return {};
        out.push_back({LookAlikesOf(char32_t(cps.front())), p.count});
        any = any || out.back().forms.size() > 1;
    }
    return any ? out : std::vector<ComponentChoice>{};
}

QString looseMatched(const std::vector<ComponentChoice> &parts)
{
    QStringList named;
    for (const ComponentChoice &c : parts) {
        QStringList forms;
        for (char32_t f : c.forms)
            forms << CodePointToText(f);
        const QString one = forms.join(u'/');
        named << (c.count > 1 ? QStringLiteral("%1×%2").arg(one).arg(c.count) : one);
    }
    return QStringLiteral("似た部品 ") + named.join(QStringLiteral(" + "));
}
