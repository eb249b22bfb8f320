// Building the static world: the display-list objects among the placed objects are planned into buffers of at
// most 65536 vertices, copied there in world space (type-4 objects in object space), their indices moved to the
// buffer's numbering, and each mesh group made an item of its bucket.
#include "Lib3D/render/StaticWorld.h"

#include <new>

#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "Lib3D/render/Texture.h"
#include "Lib3D/render/TexturesLibrary.h"
#include "core/Debug.h"
#include "ids/ShaderIds.h"

int32_t gxRenderGroup::s_xx_total = 0;
int32_t gxRenderGroup::s_xx_opaque = 0;
int32_t gxRenderGroup::s_xx_alpha_blend = 0;
int32_t gxRenderGroup::s_xx_reflection_blend = 0;
int32_t gxRenderGroup::s_xx_reflection_add = 0;
int32_t gxRenderGroup::s_xx_alpha_test = 0;
int32_t gxRenderGroup::s_xx_anim_mtx = 0;

struct gxRenderGroup::Placement {
    StaticWorldObject* object = nullptr;
    StaticWorldMesh* mesh = nullptr;
    int32_t buffer = 0;
    int32_t byteOffset = 0;
    int32_t indexOffset = 0;
};

struct gxRenderGroup::BatchPlan {
    struct BufferSize {
        int32_t vertices = 0;
        int32_t indices = 0;
    };
    std::vector<Placement> objects;
    std::vector<BufferSize> buffers;
    int32_t items = 0;
    int32_t vertices = 0;
    int32_t indices = 0;
};

namespace {

// The buckets of the placed object types that have their own; every other type goes by its shader.
struct TypeBucket {
    uint8_t type = STATIC_OBJ_PLAIN;
    eRenderBucket bucket = BUCKET_OPAQUE;
    int32_t* counter = nullptr;
};

const Shader* ShaderOf(int id) {
    ShaderMgr* shaders = g_pLib3D != nullptr ? g_pLib3D->m_pShaderMgr.get() : nullptr;
    return shaders != nullptr ? shaders->GetShader(id) : nullptr;
}

// Whether texture `id` of package 0 is loaded and has alpha. A texture that is not loaded (no entry, or only the
// library's placeholder) counts as opaque.
bool TextureHasAlpha(int16_t id) {
    CTextureInfo* info = g_pTexLib != nullptr ? g_pTexLib->GetTexture(static_cast<uint16_t>(id), 0) : nullptr;
    return info != nullptr && info->HasOwnTexture() && info->m_pTexture != nullptr && info->m_pTexture->HasAlpha();
}

bool IsBatched(StaticWorldObject* object, StaticWorldMesh*& mesh) {
    mesh = object != nullptr ? object->GetBatchMesh() : nullptr;
    return mesh != nullptr && mesh->GetType() == k_ObjTypeDisplayList;
}

}  // namespace

// Objects in order; a buffer is closed when the next object's vertices would take it past what u16 indices reach.
// An object that alone has more is left out (it keeps its own geometry).
gxRenderGroup::BatchPlan gxRenderGroup::Plan(StaticWorldObject* const* objects, int count) {
    BatchPlan plan;
    for (int i = 0; i < count; ++i) {
        StaticWorldMesh* mesh = nullptr;
        if (!IsBatched(objects[i], mesh)) {
            continue;
        }
        const int32_t vertices = mesh->GetVertexCount();
        if (vertices > k_BigBufferMaxVertices) {
            debug_out("static object %d: %d vertices do not fit a batch\n", i, vertices);
            continue;
        }
        if (plan.buffers.empty() || plan.buffers.back().vertices + vertices > k_BigBufferMaxVertices) {
            plan.buffers.emplace_back();
        }
        auto& buffer = plan.buffers.back();
        plan.objects.push_back({objects[i], mesh, static_cast<int32_t>(plan.buffers.size()) - 1,
                                buffer.vertices * k_BigBufferStride, buffer.indices});
        buffer.vertices += vertices;
        buffer.indices += mesh->GetIndexCount();
        plan.vertices += vertices;
        plan.indices += mesh->GetIndexCount();
        plan.items += mesh->GetMeshGroupCount();
    }
    return plan;
}

// --- Building ----------------------------------------------------------------------------------------------------

void gxRenderGroup::Init(StaticWorldObject* const* objects, int count) {
    ClearStats();
    Clean();
    const BatchPlan plan = Plan(objects, count);
    m_items.reset(new (std::nothrow) gxRenderItem[static_cast<size_t>(plan.items)]);
    if (!m_items) {
        return;
    }
    m_itemCount = plan.items;
    if (!AllocateBuffers(plan)) {
        Clean();
        return;
    }
    m_totalVertices = plan.vertices;
    m_totalIndices = plan.indices;
    int32_t item = 0;
    for (const Placement& place : plan.objects) {
        CopyObject(place);
        MakeItems(place, item);
    }
    TraceStats();
    for (const Placement& place : plan.objects) {
        place.mesh->ClearGLBuffers();
    }
}

bool gxRenderGroup::AllocateBuffers(const BatchPlan& plan) {
    m_buffers.resize(plan.buffers.size());
    for (size_t b = 0; b < plan.buffers.size(); ++b) {
        const auto& size = plan.buffers[b];
        if (m_buffers[b].InitAlloc(size.vertices * k_BigBufferStride, size.indices) != 0) {
            return false;
        }
    }
    return true;
}

void gxRenderGroup::CopyObject(const Placement& place) {
    CBigBuffer& buffer = m_buffers[static_cast<size_t>(place.buffer)];
    uint16_t* indices = buffer.Indices() + place.indexOffset;
    const bool animated = place.object->GetObjectType() == STATIC_OBJ_ANIMATED;
    const CMatrix& world = place.object->GetWorldMatrix();
    place.mesh->CopyVBufferAndIdxBuffer(buffer.Vertices() + place.byteOffset, indices, animated ? nullptr : &world);
    if (animated) {
        ++s_xx_anim_mtx;
    } else {
        const Vector3d centre = place.mesh->GetBoundingCenter();
        Vector3d position;
        world.TransformVector(&position.x, &centre.x);
        place.object->SetBatchBounds(position, place.mesh->GetBoundingRadius());
    }
    // The planning kept every buffer within what u16 reaches, so the sum cannot wrap.
    const int32_t base = place.byteOffset / k_BigBufferStride;
    for (int32_t k = 0; k < place.mesh->GetIndexCount(); ++k) {
        indices[k] = static_cast<uint16_t>(indices[k] + base);
    }
}

void gxRenderGroup::MakeItems(const Placement& place, int32_t& item) {
    for (int32_t k = 0; k < place.mesh->GetMeshGroupCount(); ++k) {
        gxRenderItem& it = m_items[static_cast<size_t>(item++)];
        it = gxRenderItem{};
        it.owner = place.object;
        it.groupIndex = k;
        it.group = place.mesh->GetMeshGroup(k);
        it.renderFlags = place.mesh->GetRenderFlagsEx();
        it.firstIndex = place.indexOffset;
        it.buffer = place.buffer;
        ++s_xx_total;
        ClassifyItem(it);
    }
}

// The shader over a texture with alpha, the bucket, and the colour array only for shaders with vertex colours.
void gxRenderGroup::ClassifyItem(gxRenderItem& item) {
    gxGroup& group = *item.group;
    if (TextureHasAlpha(group.stageTexIds[0])) {
        if (group.shaderId == SHADER_WORLD_OPAQUE) {
            group.shaderId = SHADER_WORLD_CUTOUT;
            ++s_xx_alpha_test;
        } else {
            ++s_xx_alpha_blend;
        }
    } else {
        ++s_xx_opaque;
    }
    const TypeBucket typeBuckets[] = {
        {STATIC_OBJ_REFLECTION_ADD, BUCKET_REFLECTION_ADD, &s_xx_reflection_add},
        {STATIC_OBJ_REFLECTION_BLEND, BUCKET_REFLECTION_BLEND, &s_xx_reflection_blend},
        {STATIC_OBJ_ROAD, BUCKET_ROAD, nullptr},
    };
    const Shader* shader = ShaderOf(group.shaderId);
    item.bucket = shader != nullptr && shader->m_blendMode != 0 ? BUCKET_BLENDED : BUCKET_OPAQUE;
    for (const TypeBucket& t : typeBuckets) {
        if (item.owner->GetObjectType() == t.type) {
            item.bucket = t.bucket;
            if (t.counter != nullptr) ++*t.counter;
        }
    }
    if (shader == nullptr || shader->m_vertexColors != 1) {
        item.renderFlags &= ~k_RenderColors;
    }
}

// --- Statistics and cleaning -------------------------------------------------------------------------------------

void gxRenderGroup::ClearStats() {
    s_xx_total = 0;
    s_xx_opaque = 0;
    s_xx_alpha_blend = 0;
    s_xx_reflection_blend = 0;
    s_xx_reflection_add = 0;
    s_xx_alpha_test = 0;
    s_xx_anim_mtx = 0;
}

void gxRenderGroup::TraceStats() {
    debug_out("Static objects statistics:\n");
    debug_out("---------------------------\n");
    debug_out("Total: %d\n", s_xx_total);
    debug_out("opaque: %d\n", s_xx_opaque);
    debug_out("blend total: %d\n", s_xx_alpha_blend + s_xx_reflection_blend + s_xx_reflection_add);
    debug_out("blend alpha: %d\n", s_xx_alpha_blend);
    debug_out("blend reflection blend: %d\n", s_xx_reflection_blend);
    debug_out("blend reflection add: %d\n", s_xx_reflection_add);
    debug_out("alpha test: %d\n", s_xx_alpha_test);
    debug_out("animated mtx: %d\n", s_xx_anim_mtx);
    debug_out("---------------------------\n");
}

void gxRenderGroup::Clean() {
    m_items.reset();
    m_itemCount = 0;
    for (gxRenderItem& head : m_heads) {
        head.next = nullptr;
    }
    m_firstPass = 1;
    m_totalVertices = 0;
    m_totalIndices = 0;
    m_buffers.clear();
}
