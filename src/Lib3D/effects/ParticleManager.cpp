/*
 * Finds particle systems in the object library and plays them through a fixed stock of reusable
 * groups and emitters. The manager takes a group from the pool, resets and binds it, and from then
 * on only steps and draws it; the group itself takes emitters, one for each parameter block, and
 * passes its position and direction on to them at each step. Ownership stays with the pool: groups
 * and the manager hold plain pointers, and giving something back only clears its in-use byte. So
 * the pool must outlive each pointer taken from it, and an entry has to be reset when it is taken
 * again.
 */
#include "Lib3D/effects/ParticleManager.h"

#include <GLES/gl.h>

#include <cstdio>

#include "Lib3D/effects/EffectsHooks.h"
#include "Lib3D/render/Lib3D.h"
#include "Lib3D/render/Shader.h"
#include "ids/ShaderIds.h"

ParticleSystem* LoadParticleSystem(int objectId) {
    // The sign is tested before the cast, because −1 (no object) would otherwise turn into the
    // valid-looking id 65535.
    if (g_pObjLib == nullptr || objectId < 0) {
        return nullptr;
    }
    const auto id = static_cast<unsigned short>(objectId);
    g_pObjLib->LoadObject(id, 0);
    // Only a particle system has blocks: a group bound to another kind of object, or to an effect of the general
    // particle library (which reports type 95 too), starts nothing.
    CAniObj* object = g_pObjLib->GetObjAnim(id, 0);
    if (object == nullptr || object->GetType() != ANIOBJ_TYPE_PARTICLES) {
        return nullptr;
    }
    return dynamic_cast<ParticleSystem*>(object);
}

// --- The pool ----------------------------------------------------------------------------------------------------

std::unique_ptr<CParticleEmitterPool> CParticleEmitterPool::s_instance;

// Fills every slot up front, so the search for a free entry can follow each pointer without a null
// test. Neither constructor called here may use GetInstance(): s_instance is still empty at this
// point and a second pool would be built.
CParticleEmitterPool::CParticleEmitterPool() {
    for (auto& e : m_emitters) {
        e = std::make_unique<ParticleEmitter>();
    }
    for (auto& g : m_groups) {
        g = std::make_unique<ParticleEmitterGroup>();
    }
}

CParticleEmitterPool::~CParticleEmitterPool() {
    // The groups give their emitters back as they go, so they must go while the emitters still exist.
    for (auto& g : m_groups) {
        g.reset();
    }
    for (auto& e : m_emitters) {
        e.reset();
    }
}

CParticleEmitterPool* CParticleEmitterPool::GetInstance() {
    if (!s_instance) {
        s_instance = std::make_unique<CParticleEmitterPool>();
    }
    return s_instance.get();
}

// Pointers handed out earlier dangle after this; the next GetInstance() builds a fresh pool with
// everything free.
void CParticleEmitterPool::Destroy() { s_instance.reset(); }

namespace {

// The first entry in pool order whose in-use byte is clear, marked in use; null when all are taken.
template <typename T, size_t N>
T* TakeFirstFree(std::array<std::unique_ptr<T>, N>& entries) {
    for (auto& entry : entries) {
        if (entry->m_bInUse == 0) {
            // Only the mark changes here. The entry still holds what its last user left in it, so
            // both callers reset it before use.
            entry->m_bInUse = 1;
            return entry.get();
        }
    }
    return nullptr;
}

}  // namespace

ParticleEmitter* CParticleEmitterPool::GetAvailableEmitter() { return TakeFirstFree(m_emitters); }

ParticleEmitterGroup* CParticleEmitterPool::GetAvailableEmitterGroup() { return TakeFirstFree(m_groups); }

// --- The group ---------------------------------------------------------------------------------------------------

ParticleEmitterGroup::ParticleEmitterGroup() {
    // Relies on Resize making room without raising Count(), since reset() follows every listed
    // pointer.
    m_emitters.Resize(k_GroupEmitterRoom);
    reset();
}

ParticleEmitterGroup::~ParticleEmitterGroup() {
    for (int i = 0; i < m_emitters.Count(); ++i) {
        m_emitters[i]->m_bInUse = 0;
    }
}

// The group's own m_bInUse is left alone: TakeGroup resets a group that has just been marked as
// taken, and clearing the mark would let the pool hand it out twice.
void ParticleEmitterGroup::reset() {
    m_position = Vector3d();
    m_orientation = Vector3d();
    m_pParent = nullptr;
    m_nPlaceholder = -1;
    m_nObjectId = -1;
    m_bRunning = 1;
    m_bReportedBadObject = 0;
    for (int i = 0; i < m_emitters.Count(); ++i) {
        m_emitters[i]->m_bInUse = 0;
    }
    m_emitters.Clear();
}

void ParticleEmitterGroup::Init(int id, const Vector3d& position) {
    m_nObjectId = id;
    m_position = position;
}

// Only records the binding; nothing is loaded until Update starts the emitters. m_position stays
// as it was, the origin after a reset.
void ParticleEmitterGroup::Init(int id, EmitterParent* parent, int placeholder) {
    m_nObjectId = id;
    m_pParent = parent;
    m_nPlaceholder = placeholder;
}

ParticleEmitter* ParticleEmitterGroup::Init(const ParticleParameters* block, const Vector3d& position) {
    const int32_t dx = block->Int(PW_DIRECTION);
    const int32_t dy = block->Int(PW_DIRECTION + 1);
    const int32_t dz = block->Int(PW_DIRECTION + 2);
    // The direction belongs to the whole group, and Update copies it to every emitter, so the last
    // block with a non-zero direction decides for all. For example (0, 3, 4) becomes (0, 0.6,
    // 0.8). A zero direction has no length to divide by and leaves the earlier one standing.
    if (dx != 0 || dy != 0 || dz != 0) {
        m_orientation.Set(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz));
        m_orientation.Normalize();
    }
    CParticleEmitterPool* pool = CParticleEmitterPool::GetInstance();
    ParticleEmitter* emitter = pool->GetAvailableEmitter();
    if (emitter == nullptr) {
        return nullptr;
    }
    // An emitter can come back to the pool in the middle of a run, and startSystem only starts an
    // inactive one, so the old state has to go first.
    emitter->reset();
    m_position = position;
    emitter->startSystem(block, position);
    m_bRunning = 1;
    m_emitters.Add(emitter);
    return emitter;
}

void ParticleEmitterGroup::StartObjectEmitters() {
    const ParticleSystem* system = LoadParticleSystem(m_nObjectId);
    if (system == nullptr) {
        // With no emitters listed, the group tries to start again at each Update; the flag keeps
        // this line from being printed every frame until reset() clears it.
        if (m_bReportedBadObject == 0) {
            std::fprintf(stderr, "Particle effect %d: no particle system of that id in package 0\n", m_nObjectId);
            m_bReportedBadObject = 1;
        }
        return;
    }
    for (int k = 0; k < system->m_nBlockCount; ++k) {
        ParticleEmitter* emitter = Init(&system->m_blocks[static_cast<size_t>(k)], m_position);
        if (emitter != nullptr) {
            emitter->setParent(m_pParent);
            emitter->setParentPlaceHolderID(m_nPlaceholder);
            emitter->setActive(true);
        }
    }
}

// A freshly bound group needs two calls to start. reset() leaves m_bRunning at 1, so the first
// call starts nothing, finds the list empty and sets it to 0; the second starts the emitters,
// where Init sets it back to 1, and steps them at once. If the pool had no emitter to give, the
// flag stays 0 and the next call tries again.
void ParticleEmitterGroup::Update() {
    if (m_nObjectId != -1 && m_bRunning == 0) {
        StartObjectEmitters();
    }
    for (int i = 0; i < m_emitters.Count(); ++i) {
        ParticleEmitter* emitter = m_emitters[i];
        // Copied at each step, so a direction or position changed on the group reaches emitters
        // that are already running.
        emitter->setOrientation(m_orientation);
        emitter->setPosition(m_position);
        emitter->updateSystem(1, nullptr);
    }
    if (m_emitters.Count() == 0) {
        m_bRunning = 0;
    }
}

void ParticleEmitterGroup::GiveBackLast() {
    const int last = m_emitters.Count() - 1;
    m_emitters[last]->m_bInUse = 0;
    m_emitters.RemoveAt(last);
}

void ParticleEmitterGroup::LoadEmitter(int id) {
    if (id == -1) {
        return;
    }
    const ParticleSystem* system = LoadParticleSystem(id);
    const int blocks = system != nullptr ? system->m_nBlockCount : 0;
    if (system == nullptr) {
        std::fprintf(stderr, "Particle effect %d: no particle system of that id in package 0\n", id);
    }
    for (int k = 0; k < blocks; ++k) {
        const ParticleParameters* block = &system->m_blocks[static_cast<size_t>(k)];
        // Blocks and emitters are paired by index. With two emitters listed and three blocks,
        // emitters 0 and 1 are restarted with blocks 0 and 1, and the third comes from the pool.
        if (k < m_emitters.Count()) {
            ParticleEmitter* emitter = m_emitters[k];
            // startSystem does nothing to an active emitter, so without this the old effect would
            // play on.
            emitter->setActive(false);
            emitter->startSystem(block, m_position);
            continue;
        }
        ParticleEmitter* emitter = Init(block, m_position);
        if (emitter != nullptr) {
            emitter->setParent(m_pParent);
            emitter->setParentPlaceHolderID(m_nPlaceholder);
            emitter->setActive(true);
        }
    }
    while (m_emitters.Count() > blocks) {
        GiveBackLast();
    }
}

void ParticleEmitterGroup::Render() {
    for (int i = 0; i < m_emitters.Count(); ++i) {
        if (m_emitters[i]->isSystemActive()) {
            m_emitters[i]->renderSystem();
        }
    }
}

// --- The manager -------------------------------------------------------------------------------------------------

ParticleManager* ParticleManager::_this = nullptr;

ParticleManager::ParticleManager() {
    m_groups.Resize(k_PoolGroups);
    _this = this;
}

ParticleManager::~ParticleManager() {
    for (int i = 0; i < m_groups.Count(); ++i) {
        m_groups[i]->m_bInUse = 0;
    }
    // A newer manager may already have taken over _this, and its pointer must survive the end of
    // the older one.
    if (_this == this) {
        _this = nullptr;
    }
}

ParticleEmitterGroup* ParticleManager::TakeGroup() {
    ParticleEmitterGroup* group = CParticleEmitterPool::GetInstance()->GetAvailableEmitterGroup();
    if (group != nullptr) {
        // This is also where emitters still held from the group's previous use go back to the
        // pool.
        group->reset();
        m_groups.Add(group);
    }
    return group;
}

ParticleEmitterGroup* ParticleManager::AddEmitter(int id, EmitterParent* parent, int placeholder) {
    ParticleEmitterGroup* group = TakeGroup();
    if (group != nullptr) {
        group->Init(id, parent, placeholder);
    }
    return group;
}

ParticleEmitterGroup* ParticleManager::AddEmitter(int id, const Vector3d& position) {
    ParticleEmitterGroup* group = TakeGroup();
    if (group != nullptr) {
        group->Init(id, position);
    }
    return group;
}

// The group gets no object id, so Update never starts emitters for it. It is returned and stays
// listed even when no emitter was free, and then draws nothing.
ParticleEmitterGroup* ParticleManager::AddEmitter(const ParticleParameters* block, const Vector3d& position) {
    ParticleEmitterGroup* group = TakeGroup();
    if (group != nullptr) {
        group->Init(block, position);
    }
    return group;
}

void ParticleManager::RemoveEmitter(ParticleEmitterGroup* group) {
    for (int i = 0; i < m_groups.Count(); ++i) {
        if (m_groups[i] == group) {
            m_groups.RemoveAt(i);
            break;
        }
    }
    if (group != nullptr) {
        group->m_bInUse = 0;
    }
}

void ParticleManager::RemoveAllEmitters() {
    // Runs from the end so that removing an entry does not shift those still to be visited.
    for (int i = m_groups.Count() - 1; i >= 0; --i) {
        m_groups[i]->m_bInUse = 0;
        m_groups.RemoveAt(i);
    }
}

void ParticleManager::Update() {
    if (EffectsPauseMenuActive() || m_groups.Count() == 0) {
        return;
    }
    for (int i = 0; i < m_groups.Count(); ++i) {
        m_groups[i]->Update();
    }
}

void ParticleManager::Render() {
    if (m_groups.Count() == 0 || g_pLib3D == nullptr) {
        return;
    }
    Lib3D& lib = *g_pLib3D;
    m_nIndexCounter = 0;
    lib.SetCulling(0);
    lib.SetDepthTest(1, GL_LEQUAL, 0);
    lib.DisableFog();
    lib.EnableClientStateVertexArray(true);
    lib.EnableClientStateColorArray(true);
    // ParticleVertex has no normal; with the array left enabled, OpenGL ES would read normals
    // through whatever pointer was set last.
    lib.EnableClientStateNormalArray(false);
    lib.SetClientActiveTextureARB(GL_TEXTURE0);
    lib.EnableClientStateTextureCoordArray(true);
    if (lib.m_pShaderMgr) {
        // A forced shader of 0 or above replaces the particle shader; a negative value means none
        // is forced.
        lib.m_pShaderMgr->SetShader(lib.m_settings.forcedShader >= 0 ? lib.m_settings.forcedShader
                                                                     : SHADER_PARTICLE_ADD);
    }
    for (int i = 0; i < m_groups.Count(); ++i) {
        if (m_groups[i]->m_bRunning != 0) {
            m_groups[i]->Render();
        }
    }
    // The emitters have added to the counter while drawing, so it is read only after the loop. A
    // full emitter of 15 quads gives 90 indices, or 30 triangles.
    lib.m_perf.indices += m_nIndexCounter;
    lib.m_perf.triangles += m_nIndexCounter / 3;
    lib.SetCulling(1);
    lib.EnableFog();
}
