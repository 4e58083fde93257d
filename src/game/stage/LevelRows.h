#pragma once
// Looks by item level, as rows: row i of an owner's table says what the level
// of item i does to the owner's parts. The performer's dress-up and a stage's
// decoration are both such tables, applied by applyLevelRows, and share the
// part steps below.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "game/progression/UpgradeGOManager.h"

namespace game {

// One row: what the level does (an effect of the owner's kind) and the parts
// it acts on, named by member so that a copied owner dresses its own parts.
template <class Owner, class Effect>
struct LevelRow {
    using Part = eng::GameObject* Owner::*;
    Effect effect;
    std::array<Part, 4> parts{};  // unused slots are null
};

template <class Owner, class Effect>
using LevelTable = std::vector<LevelRow<Owner, Effect>>;

// The owner's parts of a row; a slot without a part, or a part the owner
// lacks, is null.
using RowParts = std::array<eng::GameObject*, 4>;

// Row i takes item i: `dress(row, parts, item)` for every item that exists and
// has a row, in item order.
template <class Owner, class Effect, class Dress>
void applyLevelRows(Owner& owner, const LevelTable<Owner, Effect>& rows, const std::vector<UpgradeGOManager*>& items,
                    Dress&& dress) {
    for (std::size_t i = 0; i < items.size() && i < rows.size(); ++i) {
        const UpgradeGOManager* item = items[i];
        if (!item) continue;
        const LevelRow<Owner, Effect>& row = rows[i];
        RowParts parts{};
        for (std::size_t k = 0; k < parts.size(); ++k) parts[k] = row.parts[k] ? owner.*row.parts[k] : nullptr;
        dress(row, parts, *item);
    }
}

namespace levelrows {

inline void show(eng::GameObject* part, bool on) {
    if (part) part->setActive(on);
}

// The part shown with exactly the children whose bit is set in `mask`.
inline void showChildren(eng::GameObject* part, unsigned mask) {
    if (!part) return;
    part->setActive(true);
    for (std::size_t i = 0; i < part->childCount(); ++i) part->child(i)->setActive(i < 32 && ((mask >> i) & 1u));
}

// Child k shown exactly at level k + 1 (all hidden at level 0); the part itself untouched.
inline void childPerLevel(eng::GameObject* part, int level) {
    if (!part) return;
    for (std::size_t k = 0; k < part->childCount(); ++k) part->child(k)->setActive(static_cast<int>(k) + 1 == level);
}

// Children 0..level-1 shown: the decorations pile up.
inline void childrenUpToLevel(eng::GameObject* part, int level) {
    if (!part) return;
    for (std::size_t k = 0; k < part->childCount(); ++k) part->child(k)->setActive(static_cast<int>(k) < level);
}

// The texture of `level` in a family of levels 1..range; null outside it or when empty.
template <std::size_t N>
const std::string* textureAt(const std::array<std::string, N>& family, int level, int range) {
    if (level < 1 || level > range || level > static_cast<int>(N)) return nullptr;
    const std::string& t = family[static_cast<std::size_t>(level - 1)];
    return t.empty() ? nullptr : &t;
}

}  // namespace levelrows

}  // namespace game
