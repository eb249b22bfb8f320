// Walking, tagging and converting display lists; the de-duplication of index tuples.
#include "Lib3D/objects/DisplayList.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/Debug.h"
#include "core/LittleEndian.h"

namespace {

// Reads binary display lists, in which each command is an opcode byte, a 16-bit little-endian
// vertex count and that many index tuples. A vertex description is first reduced to a tuple
// layout, whose size lets WalkDList step from command to command and check bounds for the counting
// and tagging passes. Convert runs two of those passes to validate the list and size its output,
// then reads the tuples itself and gives each distinct one an output number. Its vertex table and
// counter carry over from call to call, so lists converted by the same converter share vertices
// and numbering.
constexpr int k_NbtIndices = 3;

bool IsCommand(uint8_t op) {
    const uint8_t prim = op & k_DListOpMask;
    return prim == k_DListTriangles || prim == k_DListStrip;
}

// One walk of a list: calls act(position of the opcode, vertex count) for each command. Stops at the end, or
// fails on a byte that is no command or on a command whose tuples run past the end.
template <class Act>
int WalkDList(const uint8_t* list, int length, int tupleSize, Act&& act) {
    // A failure is found only when the walk reaches it, so act has already run for the commands
    // before it.
    int pos = 0;
    while (pos < length) {
        const uint8_t op = list[pos];
        if (IsCommand(op)) {
            // The header must fit before the count in it can be read.
            if (pos + k_DListHeader > length) {
                debug_out("Unrecognized display list format!\n");
                return k_DListBadCommand;
            }
            const int count = le::LoadU16(list + pos + 1);
            // Computed in 64 bits so that a large count times the tuple size cannot overflow
            // before the bounds test. A command that ends exactly at length is accepted.
            const int64_t next = static_cast<int64_t>(pos) + k_DListHeader + static_cast<int64_t>(count) * tupleSize;
            if (next > length) {
                debug_out("Unrecognized display list format!\n");
                return k_DListBadCommand;
            }
            act(pos, count);
            pos = static_cast<int>(next);
        } else if (op < k_DListNoOpLimit) {
            // Padding is skipped one byte at a time, so commands after it are still walked, unlike
            // in Convert.
            ++pos;
        } else {
            debug_out("Unrecognized display list format!\n");
            return k_DListBadCommand;
        }
    }
    return k_DListOk;
}

// Every type other than none and 8-bit index counts as two bytes.
int IndexWidth(int32_t type) {
    if (type == k_GXInputNone) {
        return 0;
    }
    return type == k_GXInputIndex8 ? 1 : 2;
}

}  // namespace

// The first matching entry before the end marker wins. An attribute that is absent and one listed
// with no input give the same answer.
int32_t GXDescInputType(const GXVtxDescList& desc, int32_t attr) {
    for (const GXVtxDesc& d : desc) {
        if (d.attr == GXDESC_END) {
            break;
        }
        if (d.attr == attr) {
            return d.type;
        }
    }
    return k_GXInputNone;
}

// The size must equal the bytes Convert reads for one vertex, because the bounds check of the walk
// relies on it; a new attribute has to be added in both places. The order of the description does
// not matter here, as Convert reads in a fixed order.
DListTupleLayout DListTupleLayout::FromDesc(const GXVtxDescList& desc) {
    DListTupleLayout l;
    for (const GXVtxDesc& d : desc) {
        if (d.attr == GXDESC_END) {
            break;
        }
        if (d.type == k_GXInputNone) {
            continue;
        }
        const int w = IndexWidth(d.type);
        // Matrix index, palette and weights have fixed sizes whatever type they are given; only
        // the other attributes use w.
        if (d.attr == GXDESC_MATRIX_INDEX) {
            l.matrix = 1;
        } else if (d.attr == GXDESC_POSITION) {
            l.position = w;
        } else if (d.attr == GXDESC_NORMAL) {
            l.normal = w;
            l.nbt = 0;
        } else if (d.attr == GXDESC_NBT) {
            l.normal = w;
            l.nbt = 1;
        } else if (d.attr == GXDESC_COLOR0) {
            l.color = w;
        } else if (d.attr >= GXDESC_TEXCOORD0 && d.attr <= GXDESC_TEXCOORD7) {
            l.tex[static_cast<size_t>(d.attr - GXDESC_TEXCOORD0)] = w;
        } else if (d.attr == GXDESC_PALETTE) {
            l.palette = 1;
        } else if (d.attr == GXDESC_WEIGHTS) {
            l.weights = 1;
        }
    }
    // An NBT entry stores three indices of the same width. A matrix byte, a 16-bit position, an
    // 8-bit NBT and one 16-bit texture coordinate make 1 + 2 + 3 + 2 = 8 bytes.
    l.size = l.matrix + l.position + l.normal * (l.nbt != 0 ? k_NbtIndices : 1) + l.color +
             (l.palette != 0 ? k_SkinSlots : 0) + (l.weights != 0 ? k_SkinSlots * 4 : 0);
    for (int32_t w : l.tex) {
        l.size += w;
    }
    return l;
}

int GetDListVtxSize(const GXVtxDescList& desc) { return DListTupleLayout::FromDesc(desc).size; }

// Adds to faces and verts without clearing them, so a caller can total several lists but must set
// the start values. Six triangle vertices add 2 faces, a strip of five adds 3. If the walk fails,
// the commands before the bad one stay counted.
int GetDListInfo(const uint8_t* list, int length, const GXVtxDescList& desc, int& faces, int& verts) {
    const int tuple = GetDListVtxSize(desc);
    return WalkDList(list, length, tuple, [&](int pos, int count) {
        if ((list[pos] & k_DListOpMask) == k_DListTriangles) {
            faces += count / 3;
        } else if (count >= 3) {
            faces += count - 2;
        }
        verts += count;
    });
}

int SetupDList(uint8_t* list, int length, const GXVtxDescList& desc, int formatId) {
    const int tuple = GetDListVtxSize(desc);
    return WalkDList(list, length, tuple, [&](int pos, int) {
        // The format id is merged by OR, so the bits it uses must be clear beforehand; an id
        // already present would mix with the new one.
        list[pos] = static_cast<uint8_t>(list[pos] | (formatId & k_DListFormatMask));
    });
}

// A negative result is the walk's error code and 0 is a valid list without commands, so callers
// test for below zero.
int CountDListCommands(const uint8_t* list, int length, int tupleSize) {
    int n = 0;
    const int r = WalkDList(list, length, tupleSize, [&](int, int) { ++n; });
    return r < 0 ? r : n;
}

int CountDListVerts(const uint8_t* list, int length, int tupleSize) {
    int n = 0;
    const int r = WalkDList(list, length, tupleSize, [&](int, int count) { n += count; });
    return r < 0 ? r : n;
}

// Reads the lowest byte first and moves the caller's pointer on: 0x34 0x12 gives 0x1234. Width 0
// returns 0 and leaves p alone, which lets Convert call it for attributes the list lacks. The
// caller must have checked that the bytes exist.
uint32_t readIdx(const uint8_t*& p, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    }
    if (width > 0) {
        p += width;
    }
    return v;
}

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0. memcpy avoids the
// undefined behaviour of reading an integer through a float pointer.
float IntAsFloat(uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// --- IdxVert and VtxDataList -------------------------------------------------------------------------------------

bool IdxVert::operator==(const IdxVert& o) const {
    if (position != o.position || color != o.color || normal != o.normal || binormal != o.binormal ||
        tangent != o.tangent || matrix != o.matrix || palette != o.palette || tex != o.tex) {
        return false;
    }
    // Weights match within a tolerance, so equality is not transitive: of several near matches,
    // the one found first decides. The output number and the link take no part in the comparison.
    for (int i = 0; i < k_SkinSlots; ++i) {
        if (std::fabs(weights[static_cast<size_t>(i)] - o.weights[static_cast<size_t>(i)]) > k_WeightTolerance) {
            return false;
        }
    }
    return true;
}

// Leaves next and output alone: they belong to the node's place in its list, not to the vertex
// value.
IdxVert& IdxVert::operator=(const IdxVert& o) {
    if (this == &o) {
        return *this;
    }
    position = o.position;
    tex = o.tex;
    color = o.color;
    normal = o.normal;
    binormal = o.binormal;
    tangent = o.tangent;
    matrix = o.matrix;
    palette = o.palette;
    weights = o.weights;
    return *this;
}

// The list owns its nodes and deletes them, so each one appended must come from new and belong to
// one list only.
VtxDataList::~VtxDataList() {
    while (m_pHead != nullptr) {
        RmHead();
    }
}

IdxVert* VtxDataList::Locate(const IdxVert& v) const {
    for (IdxVert* n = m_pHead; n != nullptr; n = n->next) {
        if (*n == v) {
            return n;
        }
    }
    return nullptr;
}

// Inserts at the front in constant time. The order in the list carries no meaning, since each node
// holds its own output number.
void VtxDataList::Append(IdxVert* node) {
    node->next = m_pHead;
    m_pHead = node;
}

int VtxDataList::Count() const {
    int n = 0;
    for (IdxVert* p = m_pHead; p != nullptr; p = p->next) {
        ++n;
    }
    return n;
}

void VtxDataList::RmHead() {
    if (m_pHead == nullptr) {
        return;
    }
    IdxVert* old = m_pHead;
    // The link must be read before the node is deleted.
    m_pHead = old->next;
    delete old;
}

// --- Converted lists ---------------------------------------------------------------------------------------------

namespace {

// Leftover triangle vertices are dropped, so 7 make 2 triangles; a strip needs at least 3 vertices
// to give one.
int CommandPrimitives(int32_t kind, int n) {
    if (kind == k_PrimTriangles) {
        return n / 3;
    }
    if (kind == k_PrimStrip) {
        return n >= 3 ? n - 2 : 0;
    }
    return 0;
}

// The matrix slot, and every palette slot, must name one of the list's own palette entries.
bool SlotsFit(const IdxVert& t, const DListTupleLayout& l, int slots) {
    if (l.matrix != 0 && t.matrix >= slots) {
        return false;
    }
    if (l.palette != 0) {
        for (uint8_t s : t.palette) {
            if (s >= slots) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int ConvertedDList::CountNumPrimitives() const {
    int n = 0;
    for (int k = 0; k < commandCount; ++k) {
        // offsets holds one entry more than there are commands, so command k covers offsets[k] up
        // to, but not including, offsets[k + 1].
        n += CommandPrimitives(kind, offsets[static_cast<size_t>(k) + 1] - offsets[static_cast<size_t>(k)]);
    }
    return n;
}

// Merges all commands into one plain triangle list. A strip 0 1 2 3 4 becomes (0, 1, 2), (1, 3,
// 2), (2, 3, 4), and the alternation starts afresh with each command.
void ConvertedDList::DeStripify() {
    std::vector<uint16_t> out;
    out.reserve(static_cast<size_t>(CountNumPrimitives()) * 3);
    for (int k = 0; k < commandCount; ++k) {
        const int start = offsets[static_cast<size_t>(k)];
        const int n = offsets[static_cast<size_t>(k) + 1] - start;
        const uint16_t* s = indices.data() + start;
        if (kind == k_PrimTriangles) {
            for (int j = 0; j + 2 < n; j += 3) {
                out.insert(out.end(), {s[j], s[j + 1], s[j + 2]});
            }
        } else {
            // Odd triangles swap their last two corners so the winding stays the same.
            for (int j = 0; j + 2 < n; ++j) {
                if ((j & 1) == 0) {
                    out.insert(out.end(), {s[j], s[j + 1], s[j + 2]});
                } else {
                    out.insert(out.end(), {s[j], s[j + 2], s[j + 1]});
                }
            }
        }
    }
    // Replaced only after the loop, because s points into the old indices; the final offset then
    // takes the new size.
    indices = std::move(out);
    kind = k_PrimTriangles;
    commandCount = 1;
    offsets = {0, static_cast<int32_t>(indices.size())};
}

// --- The converter -----------------------------------------------------------------------------------------------

int DListConverter::Convert(const uint8_t* list, int length, const GXVtxDescList& desc, ConvertedDList& out,
                            int slots) {
    const DListTupleLayout l = DListTupleLayout::FromDesc(desc);
    m_layout = l;
    // These passes check every command before anything is written, so the loop below reads tuples
    // without bounds tests of its own.
    const int verts = CountDListVerts(list, length, l.size);
    const int commands = CountDListCommands(list, length, l.size);
    if (verts < 0 || commands < 0) {
        return k_DListBadCommand;
    }
    // Sized for the whole list, including commands after padding that the loop never reaches; the
    // resizes at the end trim the excess.
    out.offsets.assign(static_cast<size_t>(commands) + 1, 0);
    out.indices.assign(static_cast<size_t>(verts), 0);
    out.commandCount = commands;

    int pos = 0;
    int cmd = 0;
    int written = 0;
    while (pos < length && cmd < commands) {
        const uint8_t op = list[pos];
        if (op < k_DListNoOpLimit) {
            break;  // padding ends the list
        }
        const int32_t kind = (op & k_DListOpMask) == k_DListTriangles ? k_PrimTriangles : k_PrimStrip;
        out.kind = kind;
        const int count = le::LoadU16(list + pos + 1);
        const uint8_t* p = list + pos + k_DListHeader;
        for (int v = 0; v < count; ++v) {
            IdxVert t;
            // Matrix indices are stored multiplied by k_MatrixIndexScale; dividing gives the
            // palette slot that SlotsFit compares with slots.
            t.matrix = static_cast<uint8_t>(readIdx(p, l.matrix) / k_MatrixIndexScale);
            t.position = static_cast<uint16_t>(readIdx(p, l.position));
            if (l.normal > 0) {
                t.normal = static_cast<uint16_t>(readIdx(p, l.normal));
                // The three indices must be read in this order, since p only moves forward.
                if (l.nbt != 0) {
                    t.binormal = static_cast<uint16_t>(readIdx(p, l.normal));
                    t.tangent = static_cast<uint16_t>(readIdx(p, l.normal));
                }
            }
            t.color = static_cast<uint16_t>(readIdx(p, l.color));
            if (l.palette != 0) {
                for (uint8_t& s : t.palette) {
                    s = static_cast<uint8_t>(readIdx(p, 1) / k_MatrixIndexScale);
                }
            }
            if (l.weights != 0) {
                for (float& w : t.weights) {
                    w = IntAsFloat(readIdx(p, 4));
                }
            }
            for (int s = 0; s < k_TexCoordSets; ++s) {
                t.tex[static_cast<size_t>(s)] = static_cast<uint16_t>(readIdx(p, l.tex[static_cast<size_t>(s)]));
            }

            // Checked before the vertex enters the table, so a bad slot is never shared with later
            // lists. On this and the later errors out is left partly filled.
            if (!SlotsFit(t, l, slots)) {
                S_Print("Display list: a vertex names a palette slot beyond the list's %d", slots);
                return k_DListBadSlot;
            }
            // The table is indexed by position, so only vertices with the same position are
            // compared. It must grow before the bucket reference is taken, because resizing may
            // move the buckets.
            if (t.position >= m_table.size()) {
                m_table.resize(static_cast<size_t>(t.position) + 1);
            }
            VtxDataList& bucket = m_table[t.position];
            const IdxVert* found = bucket.Locate(t);
            int32_t index = 0;
            if (found != nullptr) {
                index = found->output;
            } else {
                // Only new vertices count towards the limit; repeats still convert once it is
                // reached. Output numbers are stored in 16 bits, so the limit must not exceed
                // 65536.
                if (m_nOutput >= k_MaxObjectVertices) {
                    S_Print("Display list: more than %d distinct vertices in one object", k_MaxObjectVertices);
                    return k_DListErrTooManyVerts;
                }
                IdxVert* node = new (std::nothrow) IdxVert();
                if (node == nullptr) {
                    return k_DListErrNode;
                }
                *node = t;
                node->output = m_nOutput++;
                index = node->output;
                bucket.Append(node);
            }
            out.indices[static_cast<size_t>(written++)] = static_cast<uint16_t>(index);
        }
        // A running total: commands of 4 and 5 vertices give offsets 0, 4, 9.
        out.offsets[static_cast<size_t>(cmd) + 1] = out.offsets[static_cast<size_t>(cmd)] + count;
        ++cmd;
        // p has passed exactly count tuples, so it stands at the next opcode or at the end of the
        // list.
        pos = static_cast<int>(p - list);
    }
    // Commands after a no-op are not read: the list ends at its padding.
    out.commandCount = cmd;
    out.offsets.resize(static_cast<size_t>(cmd) + 1);
    out.indices.resize(static_cast<size_t>(written));
    return k_DListOk;
}
