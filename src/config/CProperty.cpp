// The debug properties: their registration before main, their published pointers and the editor's operations.
#include "config/CProperty.h"

#include <cstdio>
#include <new>

#include "core/Debug.h"

// Keeps a table of heap-allocated debug values that can be stepped within their limits and looked
// up by index or through published pointers. A static object fills the table before main: each
// constructor adds its own record, and RegisterAll then publishes the record and the address of
// its value. The editing calls share one current index and one current category, and changes go
// straight into the records, so readers of the published pointers see them at once. ReleaseMemory
// empties the table and nulls the pointers, after which RegisterAll can build everything again.
CProperty** CProperty::s_props = nullptr;
int32_t CProperty::s_numProps = 0;
int32_t CProperty::s_currentProperty = 0;
int32_t CProperty::s_currentCategory = PROPERTY_CAT_DISPLAY;
bool CProperty::enabled = false;
// Indexed by ePROPERTY_CATEGORY, so the order must follow the enum.
const char* const CProperty::k_CategoryNames[k_PropertyCategories] = {"Property Display", "General", "General Offsets",
                                                                      "Cheats"};

// Both pointers start as constant-initialised nulls, so no later initialiser can wipe what the
// registration before main stores in them.
#define Z5_PROPERTY_DEFINE(key, category, text, def, step, minimum, maximum) \
    CProperty* s_Const_##key = nullptr;                                      \
    int32_t* _##key = nullptr;
Z5_PROPERTIES(Z5_PROPERTY_DEFINE)
#undef Z5_PROPERTY_DEFINE

PropertyOffsetPair g_propertyOffsets[k_GenericOffsetPairs];

namespace {

// Creates one property; a record the table had no room for is not kept.
CProperty* MakeProperty(int32_t category, const char* description, const char* key, int32_t def, int32_t step,
                        int32_t minimum, int32_t maximum) {
    // The constructor adds the record to the table itself, so an unchanged count is the sign that
    // it was refused. Such a record has no owner and is deleted here.
    const int32_t before = CProperty::s_numProps;
    CProperty* property = new (std::nothrow) CProperty(category, description, key, def, step, minimum, maximum);
    if (property != nullptr && CProperty::s_numProps == before) {
        delete property;
        property = nullptr;
    }
    return property;
}

// The pairs hold copies of the s_Const_ pointers, so this must run again whenever those change:
// after registration and after release.
void PublishOffsetPairs() {
    g_propertyOffsets[0] = {s_Const_GENOFF_X0, s_Const_GENOFF_Y0};
    g_propertyOffsets[1] = {s_Const_GENOFF_X1, s_Const_GENOFF_Y1};
    g_propertyOffsets[2] = {s_Const_GENOFF_X2, s_Const_GENOFF_Y2};
    g_propertyOffsets[3] = {s_Const_GENOFF_X3, s_Const_GENOFF_Y3};
    g_propertyOffsets[4] = {s_Const_GENOFF_X4, s_Const_GENOFF_Y4};
    g_propertyOffsets[5] = {s_Const_GENOFF_X5, s_Const_GENOFF_Y5};
    g_propertyOffsets[6] = {s_Const_GENOFF_X6, s_Const_GENOFF_Y6};
}

// Takes 64 bits so that a sum beyond the int32_t range is limited before it is narrowed.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return static_cast<int32_t>(v);
}

// Every property exists before main runs.
struct PropertiesAtStart {
    PropertiesAtStart() { CProperty::RegisterAll(); }
} s_propertiesAtStart;

}  // namespace

// The table takes ownership and ReleaseMemory deletes its entries, so a registered property must
// come from new. The current index is searched again after each registration; with the display
// category current at start, it settles on EDIT_CONST_X once that is registered.
CProperty::CProperty(int32_t category_, const char* description_, const char* key_, int32_t def_, int32_t step_,
                     int32_t minimum_, int32_t maximum_)
    : value(def_),
      description(description_),
      key(key_),
      category(category_),
      def(def_),
      step(step_),
      minimum(minimum_),
      maximum(maximum_) {
    if (s_props == nullptr) {
        s_props = new (std::nothrow) CProperty*[k_MaxProperties]();
    }
    if (s_props != nullptr && s_numProps < k_MaxProperties) {
        s_props[s_numProps++] = this;
    }
    GoToFirstProperty();
}

void CProperty::RegisterAll() {
    // A second pass would add every key twice and move the published pointers to the new records.
    if (s_numProps > 0) {
        return;
    }
#define Z5_PROPERTY_REGISTER(key_, category_, text_, def_, step_, minimum_, maximum_)        \
    s_Const_##key_ = MakeProperty(category_, text_, #key_, def_, step_, minimum_, maximum_); \
    _##key_ = s_Const_##key_ != nullptr ? &s_Const_##key_->value : nullptr;
    Z5_PROPERTIES(Z5_PROPERTY_REGISTER)
#undef Z5_PROPERTY_REGISTER
    PublishOffsetPairs();
}

// Falls back to index 0 when the category has no property, so the current property can then belong
// to another category.
int CProperty::GoToFirstProperty() {
    for (int i = 0; i < s_numProps; ++i) {
        if (s_props[i]->category == s_currentCategory) {
            s_currentProperty = i;
            return i;
        }
    }
    s_currentProperty = 0;
    return 0;
}

int CProperty::NextProperty(bool sameCategory) {
    if (s_numProps <= 0) {
        return 0;
    }
    const int start = s_currentProperty;
    // Moves before testing, so the current property is left even if it matches. The comparison
    // with start ends the search after one full round when no other property matches.
    do {
        s_currentProperty = (s_currentProperty + 1) % s_numProps;
    } while (sameCategory && s_props[s_currentProperty]->category != s_currentCategory && s_currentProperty != start);
    return s_currentProperty;
}

int CProperty::PrevProperty(bool sameCategory) {
    if (s_numProps <= 0) {
        return 0;
    }
    const int start = s_currentProperty;
    do {
        // Adding s_numProps keeps the left side from going negative: from index 0 of 3, (0 + 3 -
        // 1) % 3 gives 2.
        s_currentProperty = (s_currentProperty + s_numProps - 1) % s_numProps;
    } while (sameCategory && s_props[s_currentProperty]->category != s_currentCategory && s_currentProperty != start);
    return s_currentProperty;
}

// The result is limited, not refused: CHEAT_MONEY at 1 with step 10000 goes up to 10001, but down
// to its minimum 0.
int CProperty::Step(int index, int direction) {
    CProperty* property = GetProp(index);
    if (property == nullptr) {
        return 0;
    }
    const int64_t next = int64_t{property->value} + int64_t{direction} * property->step;
    property->value = Clamp(next, property->minimum, property->maximum);
    return property->value;
}

int CProperty::IncCurrent() { return Step(s_currentProperty, +1); }

int CProperty::DecCurrent() { return Step(s_currentProperty, -1); }

int CProperty::Inc(int index) { return Step(index, +1); }

int CProperty::Dec(int index) { return Step(index, -1); }

CProperty* CProperty::GetCurrentProp() { return GetProp(s_currentProperty); }

CProperty* CProperty::GetProp(int index) {
    if (s_props == nullptr || index < 0 || index >= s_numProps) {
        return nullptr;
    }
    return s_props[index];
}

// Only the category changes; the current property stays where it was until GoToFirstProperty or a
// same-category move looks for a match.
int CProperty::NextCategory() {
    s_currentCategory = (s_currentCategory + 1) % k_PropertyCategories;
    return s_currentCategory;
}

int CProperty::PrevCategory() {
    s_currentCategory = (s_currentCategory + k_PropertyCategories - 1) % k_PropertyCategories;
    return s_currentCategory;
}

const char* CProperty::GetCurrentCategoryName() {
    if (s_currentCategory < 0 || s_currentCategory >= k_PropertyCategories) {
        return k_CategoryNames[0];
    }
    return k_CategoryNames[s_currentCategory];
}

// The editor's key handling looks at the pad's held and pressed keys and changes nothing; the editor is never
// enabled, so there is nothing to read here.
void CProperty::UpdateEditableProperties() {}

// Zero is also the registered default of every offset. The null checks let this run after
// ReleaseMemory.
void CProperty::ResetOffsets() {
    for (const PropertyOffsetPair& pair : g_propertyOffsets) {
        if (pair.x != nullptr) {
            pair.x->value = 0;
        }
        if (pair.y != nullptr) {
            pair.y->value = 0;
        }
    }
}

int CProperty::GetGenericOffsetX(int pair) {
    // The range test must come first, since it guards the array access after it.
    if (pair < 0 || pair >= k_GenericOffsetPairs || g_propertyOffsets[pair].x == nullptr) {
        return 0;
    }
    return g_propertyOffsets[pair].x->value;
}

int CProperty::GetGenericOffsetY(int pair) {
    if (pair < 0 || pair >= k_GenericOffsetPairs || g_propertyOffsets[pair].y == nullptr) {
        return 0;
    }
    return g_propertyOffsets[pair].y->value;
}

// Values shown beside the editor; nothing is ever shown.
void CProperty::AddDisplayValue(const char*, int*) {}

void CProperty::RemoveDisplayValue(int*) {}

void CProperty::DrawEditableProperties() {
    const CProperty* property = GetCurrentProp();
    // Returns before the _EDIT_CONST_ pointers are read, which are null after ReleaseMemory.
    if (!enabled || s_numProps <= 0 || property == nullptr) {
        return;
    }
    constexpr int k_Lines = 5;
    constexpr int k_LineBytes = 128;
    char lines[k_Lines][k_LineBytes];
    std::snprintf(lines[0], k_LineBytes, "categ= %s", GetCurrentCategoryName());
    std::snprintf(lines[1], k_LineBytes, "var= %s", property->key);
    std::snprintf(lines[2], k_LineBytes, "desc= %s", property->description);
    std::snprintf(lines[3], k_LineBytes, "Val=%d, def=%d", property->value, property->def);
    std::snprintf(lines[4], k_LineBytes, "step=%d, min=%d, max=%d", property->step, property->minimum,
                  property->maximum);
    const int x = *_EDIT_CONST_X;
    for (int k = 0; k < k_Lines; ++k) {
        // With the defaults 70 and 15, the third line (k = 2) lands at y = 100.
        const int y = *_EDIT_CONST_Y + k * *_EDIT_CONST_DY;
        // TODO: draw lines[k] at (x, y) with the sprite font of GetLanguageFontIndex(13), clipped to the whole
        // screen, once the bitmap fonts exist.
        debug_out("%s at (%d, %d)\n", lines[k], x, y);
    }
}

void CProperty::ReleaseMemory() {
    for (int i = 0; i < s_numProps; ++i) {
        delete s_props[i];
    }
    delete[] s_props;
    s_props = nullptr;
    // A zero count is what lets RegisterAll run again, and the null table makes the next
    // constructor allocate a new one. The current category is kept.
    s_numProps = 0;
    s_currentProperty = 0;
    // The display-value table is never filled, so there is nothing more to free.
#define Z5_PROPERTY_FORGET(key, category, text, def, step, minimum, maximum) \
    s_Const_##key = nullptr;                                                 \
    _##key = nullptr;
    // The _ pointers point into the records just deleted, so they must be nulled as well as the
    // s_Const_ ones.
    Z5_PROPERTIES(Z5_PROPERTY_FORGET)
#undef Z5_PROPERTY_FORGET
    PublishOffsetPairs();
}
