// Effects on screen: an emitter group plays one particle system (an object of type 95) at a fixed world position
// or at a placeholder of an object it follows, with one emitter a parameter block. Groups and emitters come from
// one pool made once a race (40 emitters, 30 groups); the race's particle manager lists the groups in play, steps
// them once a drawn frame and draws them in its particle pass.
//
// Sections follow the source file: the pool, the group, the manager.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Lib3D/effects/ParticleEmitter.h"
#include "Lib3D/math/Vector.h"
#include "core/TIArray.h"

class EmitterParent;
class ParticleEmitterGroup;

constexpr int k_PoolEmitters = 40;
constexpr int k_PoolGroups = 30;
constexpr int k_GroupEmitterRoom = 100;  // never reached: a group starts at most five emitters

// The particle system of an object id in package 0, loaded on first use; null when the id names no particle
// system (or nothing loads).
ParticleSystem* LoadParticleSystem(int objectId);

// --- The pool ----------------------------------------------------------------------------------------------------

class CParticleEmitterPool {
public:
    CParticleEmitterPool();
    ~CParticleEmitterPool();
    CParticleEmitterPool(const CParticleEmitterPool&) = delete;
    CParticleEmitterPool& operator=(const CParticleEmitterPool&) = delete;

    static CParticleEmitterPool* GetInstance();  // made on first use
    static void Destroy();                       // groups first, then emitters; the race scene's destructor
    static bool Exists() { return s_instance != nullptr; }

    // The first free one in pool order, marked in use; null when all are in use.
    ParticleEmitter* GetAvailableEmitter();
    ParticleEmitterGroup* GetAvailableEmitterGroup();

    std::array<std::unique_ptr<ParticleEmitter>, k_PoolEmitters> m_emitters;
    std::array<std::unique_ptr<ParticleEmitterGroup>, k_PoolGroups> m_groups;

private:
    static std::unique_ptr<CParticleEmitterPool> s_instance;
};

// --- The group ---------------------------------------------------------------------------------------------------

class ParticleEmitterGroup {
public:
    ParticleEmitterGroup();
    ~ParticleEmitterGroup();  // gives back the emitters still listed
    ParticleEmitterGroup(const ParticleEmitterGroup&) = delete;
    ParticleEmitterGroup& operator=(const ParticleEmitterGroup&) = delete;

    // Unbound, at the origin, running; the listed emitters go back to the pool.
    void reset();
    void Init(int id, const Vector3d& position);
    void Init(int id, EmitterParent* parent, int placeholder);
    // Starts one emitter for a block at the position; null when the pool has no free emitter.
    ParticleEmitter* Init(const ParticleParameters* block, const Vector3d& position);
    // One step: a bound group that is not running starts its object's emitters, then every emitter steps.
    void Update();
    // Switches to another effect, keeping the emitters it can reuse; −1 does nothing.
    void LoadEmitter(int id);
    void Render();

    int getParticuleParamsID() const { return m_nObjectId; }
    void setParticuleParamsID(int id) { m_nObjectId = id; }
    void setOrientation(const Vector3d& o) { m_orientation = o; }
    int EmitterCount() const { return m_emitters.Count(); }
    ParticleEmitter* Emitter(int i) { return m_emitters[i]; }

    uint8_t m_bRunning = 1;
    int32_t m_nObjectId = -1;  // particle system of package 0; −1 none
    TIArray<ParticleEmitter*> m_emitters;
    Vector3d m_position;
    Vector3d m_orientation;  // normalised, from the blocks
    EmitterParent* m_pParent = nullptr;
    int32_t m_nPlaceholder = -1;
    uint8_t m_bInUse = 0;
    uint8_t m_bReportedBadObject = 0;  // the line on standard error for a bound id that plays nothing, said once

private:
    void StartObjectEmitters();
    void GiveBackLast();
};

// --- The manager -------------------------------------------------------------------------------------------------

class ParticleManager {
public:
    ParticleManager();
    ~ParticleManager();  // frees the listed groups in the pool; _this is cleared when it still names this one
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // A free group, reset and bound, appended to the list; null when the pool has none.
    ParticleEmitterGroup* AddEmitter(int id, EmitterParent* parent, int placeholder);
    ParticleEmitterGroup* AddEmitter(int id, const Vector3d& position);
    ParticleEmitterGroup* AddEmitter(const ParticleParameters* block, const Vector3d& position);
    // Drops the first listed entry equal to the group (the others keep their order) and frees the group, also
    // when it was not listed. Its emitters stay taken until the group is handed out again.
    void RemoveEmitter(ParticleEmitterGroup* group);
    void RemoveAllEmitters();
    void Update();  // once a drawn frame; nothing while the pause menu is on the stack
    void Render();  // the particle pass
    void SetAngle(float a) { m_fAngle = a; }
    float GetAngle() const { return m_fAngle; }
    int GroupCount() const { return m_groups.Count(); }
    ParticleEmitterGroup* Group(int i) { return m_groups[i]; }

    static ParticleManager* _this;  // the latest manager; emitters add their indices to its counter

    int32_t m_nIndexCounter = 0;  // indices drawn in the current pass
    TIArray<ParticleEmitterGroup*> m_groups;
    float m_fAngle = 0.0f;

private:
    ParticleEmitterGroup* TakeGroup();  // a free group, reset and listed (binding follows); null when none
};
