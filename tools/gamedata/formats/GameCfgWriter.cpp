/*
 * Encodes each progression table into its own buffer, then joins the ten buffers as entries of one
 * wide table. The block functions check counts and narrow values before writing them, and the
 * first failure stops the run before the output is touched. A buffer's index is its place in the
 * file, so the order of blocks is part of the format.
 */
#include "formats/GameCfgWriter.h"

#include <cstdio>
#include <limits>

#include "formats/BarWriter.h"

namespace {

// The cap itself is allowed: with a cap of 5, five rows pass and six are refused.
bool CountFits(const char* table, size_t count, size_t cap) {
    if (count <= cap) return true;
    std::fprintf(stderr, "gamecfg.bar: %zu %s, at most %zu fit\n", count, table, cap);
    return false;
}

// Compares as int32 before the caller narrows, since a cast would wrap silently. For int16, 32767
// passes and 40000 is refused.
template <typename T>
bool ValueFits(const char* table, int32_t v) {
    if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) return true;
    std::fprintf(stderr, "gamecfg.bar: %s value %d does not fit its field\n", table, v);
    return false;
}

bool EventValuesBlock(const std::vector<PointEventValues>& rows, ByteWriter& w) {
    if (!CountFits("event rows", rows.size(), k_PointEventRows)) return false;
    w.U8(static_cast<uint8_t>(rows.size()));
    for (const PointEventValues& r : rows) {
        // Rows are written as they are checked, so a failure leaves a partly filled block, which
        // WriteGameCfg then drops.
        for (int32_t v : {r.money, r.nitro, r.spare2, r.spare3}) {
            if (!ValueFits<int16_t>("event", v)) return false;
            w.I16(static_cast<int16_t>(v));
        }
    }
    return true;
}

bool CrimeBlock(const std::vector<uint16_t>& thresholds, ByteWriter& w) {
    if (!CountFits("crime thresholds", thresholds.size(), k_CrimeLevels)) return false;
    w.U8(static_cast<uint8_t>(thresholds.size()));
    for (uint16_t t : thresholds) w.U16(t);
    return true;
}

// Callers must pass a cap of at most 255, because the count goes out as a uint8.
bool Int32Block(const char* table, const std::vector<int32_t>& values, size_t cap, ByteWriter& w) {
    if (!CountFits(table, values.size(), cap)) return false;
    w.U8(static_cast<uint8_t>(values.size()));
    for (int32_t v : values) w.I32(v);
    return true;
}

bool GirlsBlock(const std::vector<GirlInfo>& girls, ByteWriter& w) {
    if (!CountFits("girls", girls.size(), k_Girls)) return false;
    w.U8(static_cast<uint8_t>(girls.size()));
    for (const GirlInfo& g : girls) {
        if (!ValueFits<uint8_t>("girl level", g.unlockLevel)) return false;
        w.U8(static_cast<uint8_t>(g.unlockLevel));
        for (int32_t b : g.bonus) {
            if (!ValueFits<uint8_t>("girl bonus", b)) return false;
            w.U8(static_cast<uint8_t>(b));
        }
    }
    return true;
}

bool KitsBlock(const std::vector<TUNING_KIT>& kits, ByteWriter& w) {
    if (!CountFits("tuning kits", kits.size(), k_MaxTuningKits)) return false;
    w.U8(static_cast<uint8_t>(kits.size()));
    // Fields go out one by one, so the file order is set here and not by the struct's layout in
    // memory.
    for (const TUNING_KIT& k : kits) {
        w.I32(k.category);
        w.I32(k.type);
        for (int32_t e : k.effects) w.I32(e);
        w.I32(k.price);
        w.I32(k.unlockLevel);
        w.I32(k.spare10);
    }
    return true;
}

// Serves both unlock trees. Records vary in length, 8 + 12 × itemCount bytes, so one with two
// items takes 32 and a reader has to walk them in order.
bool TreeBlock(const std::vector<UnlockRecord>& tree, ByteWriter& w) {
    w.I32(static_cast<int32_t>(tree.size()));
    for (const UnlockRecord& r : tree) {
        // The sign is tested first, as the cast to size_t would turn −1 into a huge count. The cap
        // also keeps the loop below inside the record's items.
        if (r.itemCount < 0 ||
            !CountFits("unlock items in a record", static_cast<size_t>(r.itemCount), k_MaxUnlockItems))
            return false;
        w.I32(r.threshold);
        w.I32(r.itemCount);
        for (int i = 0; i < r.itemCount; ++i) {
            w.I32(r.items[i].type);
            w.I32(r.items[i].a);
            w.I32(r.items[i].b);
        }
    }
    return true;
}

// The array size is fixed by its type, so no count is written and nothing can fail.
void AiBlock(const std::array<int16_t, k_AiParams>& params, ByteWriter& w) {
    for (int16_t v : params) w.I16(v);
}

bool OverridesBlock(const std::vector<MoneyOverride>& overrides, ByteWriter& w) {
    if (!CountFits("money overrides", overrides.size(), k_MaxMoneyOverrides)) return false;
    // This count is an int32, unlike the uint8 counts of the flat lists above.
    w.I32(static_cast<int32_t>(overrides.size()));
    for (const MoneyOverride& o : overrides) {
        w.I32(o.raceMode);
        w.I32(o.event);
        w.I32(o.money);
    }
    return true;
}

}  // namespace

bool WriteGameCfg(const GameCfgData& data, Bytes& out) {
    ByteWriter blocks[k_GameCfgBlockCount];
    if (!EventValuesBlock(data.eventValues, blocks[0]) || !CrimeBlock(data.crimeThresholds, blocks[1]) ||
        !Int32Block("place rewards", data.placeRewards, k_PlaceRewards, blocks[2]) ||
        !GirlsBlock(data.girls, blocks[3]) || !KitsBlock(data.kits, blocks[4]) ||
        !Int32Block("completion thresholds", data.completionThresholds, k_CompletionLevels, blocks[5]) ||
        !TreeBlock(data.completionTree, blocks[6]) || !TreeBlock(data.eventsWonTree, blocks[7]))
        return false;
    AiBlock(data.aiParams, blocks[8]);
    if (!OverridesBlock(data.moneyOverrides, blocks[9])) return false;

    BarTable table(BarKind::Wide);
    // Add is called without a tag, so all ten entries carry tag 0. Take moves each buffer out, so
    // the blocks must not be read afterwards.
    for (ByteWriter& b : blocks) table.Add(b.Take());
    return table.Serialise(out);
}
