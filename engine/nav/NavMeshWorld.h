#pragma once
// The navigation of one scene (scene.GetSystem<NavMeshWorld>()): a tiled mesh kept in a
// DetourTileCache, so NavMeshObstacle boxes can carve it at run time, and a DetourCrowd that
// steers every NavMeshAgent.
//
// The mesh is baked from the NavMeshSource objects when a scene finishes loading (OnSceneLoaded);
// call Bake() yourself for a scene built by hand. Every frame (Update) obstacles that appeared,
// moved or vanished are queued, the tile cache rebuilds the touched tiles (a few per frame), and
// the crowd moves the agents, which then write their transforms. The crowd itself steps at 30 Hz;
// in between, agents are shown blended between its last two steps.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

struct NavMeshSettings {
  float agentRadius = 0.4f;  // walls and carved boxes keep agents' centres this far away
  float agentHeight = 1.8f;
  float agentClimb = 0.3f;
  float agentMaxSlope = 45.f;  // degrees
  float cellSize = 0.1f;
  float cellHeight = 0.025f;
  int tileSize = 48;  // cells along a tile's side
  int maxObstacles = 1024;
  int agentCapacity = 64;  // grows when more agents join
};

class NavMeshWorld final : public SceneSystem {
 public:
  explicit NavMeshWorld(Scene& scene);
  ~NavMeshWorld() override;

  int Order() const override { return -50; }
  const char* ProfileName() const override { return "navigation"; }
  void Update(float dt) override;
  void OnSceneLoaded() override;
  void OnSceneUnloaded() override;

  NavMeshSettings settings;

  // Builds the mesh from the active NavMeshSource objects; false if there is no walkable ground.
  bool Bake();
  void Clear();
  bool hasMesh() const { return navMesh_ != nullptr; }
  // Rebuilds tiles until every queued carve is in the mesh (normally spread over frames).
  void FlushCarving();

  // Nearest mesh point within the box of half size `extents` around p.
  bool NearestPoint(const glm::vec3& p, const glm::vec3& extents, glm::vec3* out) const;
  bool SamplePosition(const glm::vec3& p, float maxDistance, glm::vec3* out) const;
  // The corners of the shortest walk over the mesh from one point to another, each end first
  // moved to the nearest mesh point within `extents`; the last corner is the mesh point nearest
  // `to`, which falls short of it when `to` cannot be reached. False without a mesh or a way.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents,
                std::vector<glm::vec3>* corners) const;
  // Whether a walk on the mesh from `from` ends within `tolerance` (across the ground) of `to`:
  // false when `to` is walled off, lies on another island, or is not near the mesh.
  bool PathExists(const glm::vec3& from, const glm::vec3& to, float tolerance) const;

  int tileCount() const;
  int polyCount() const;
  std::size_t agentCount() const { return agents_.size(); }
  dtCrowd* crowd() const { return crowd_; }
  dtNavMesh* navMesh() const { return navMesh_; }
  dtNavMeshQuery* query() const { return query_; }

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct Detour;

  void AddAgent(NavMeshAgent* a);
  void RemoveAgent(NavMeshAgent* a);
  void AddObstacle(NavMeshObstacle* o);
  void RemoveObstacle(NavMeshObstacle* o);

  bool PlaceAgent(NavMeshAgent* a, const glm::vec3& at);
  void UnplaceAgent(NavMeshAgent* a);
  bool RequestTarget(NavMeshAgent* a);
  void ApplyParams(NavMeshAgent* a);
  static dtCrowdAgentParams MakeParams(const NavMeshAgent* a, float maxRadius);
  bool GrowCrowd();
  void UpdateObstacles(float dt);
  void Uncarve(NavMeshObstacle* o);
  bool Carve(NavMeshObstacle* o, const glm::vec3& pos, const glm::vec3& half, float yaw);
  void FlushRemovals();
  void AfterTick(float dt);
  void Present(float dt, float blend);

  Scene& scene_;
  std::unique_ptr<Detour> dt_;
  dtNavMesh* navMesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtTileCache* tileCache_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 0;
  float crowdTime_ = 0.f;  // not yet stepped
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  std::vector<unsigned int> removals_;  // obstacle refs whose removal the tile cache refused for now
  bool warnedFull_ = false;
};

}  // namespace engine
