#pragma once
// The component palette without its window: which components it offers,
// what the picks narrow the characters to, and which components can still
// occur together with the picks.
#include "addressdata.h"

#include <functional>
#include <vector>

class ComponentPalette {
public:
    // A palette of every component would list every character (each holds
    // itself): a component is offered when at least one base character in
    // this many holds it; on the default database 105 characters, 430
    // components, the size of a dictionary's table of radicals and their forms.
    static constexpr int kCharactersPerHolder = 500;

    struct Component {
        char32_t part = 0;
        int strokes = 0;
        std::vector<char32_t> forms; // side forms and radical characters counted as it (氵 氺 for 水)
        int holderCount = 0;         // base characters holding it
    };
    // A run of components of one stroke count, as a dictionary's radical table has.
    struct StrokeGroup {
        int strokes = 0;
        int first = 0; // index of its first component
        int count = 0;
    };

    // Reads the components held by at least minHolders characters (by
    // default one in kCharactersPerHolder, at least two); drawable, when
    // given, leaves out those no font can show. Forgets the picks. Throws DbError.
    void load(Database &db, const std::function<bool(char32_t)> &drawable = {});
    void load(Database &db, int minHolders, const std::function<bool(char32_t)> &drawable = {});

    // By stroke count, then code point.
    const std::vector<Component> &components() const { return offered; }
    const std::vector<StrokeGroup> &groups() const { return strokeGroups; }
    // The index of the component of that code point or of one of its forms; -1 for none.
    int indexOf(char32_t partOrForm) const;

    // Picks a component once more (木 twice asks for characters holding 木
    // twice); false, and nothing changes, when it cannot occur with the picks.
    bool pick(int index);
    // Takes back the pick at that place in picks(); the last one.
    void removePick(int at);
    void removeLast();
    void clear();
    // Component indexes in the order picked, a component as often as picked.
    const std::vector<int> &picks() const { return picked; }
    // The picks as the component search takes them, in pick order.
    std::vector<ComponentCount> pickedParts() const;

    // Whether picking the component (again) leaves some character.
    bool possible(int index) const { return index >= 0 && size_t(index) < open.size() && open[size_t(index)]; }
    // The base characters holding every pick as often as picked, in
    // code-point order; empty without picks.
    const std::vector<char32_t> &candidates() const { return left; }

private:
    void narrow();
    // How often the component is picked.
    int timesPicked(int index) const;

    std::vector<Component> offered;
    std::vector<PartHolders> holders; // per component
    std::vector<StrokeGroup> strokeGroups;
    std::vector<int> picked;
    std::vector<char32_t> left;
    std::vector<bool> open;
    std::vector<bool> isLeft; // by code point, while narrowing
};
