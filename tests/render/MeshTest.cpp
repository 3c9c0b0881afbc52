#include <gtest/gtest.h>

#include <random>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

// Every generated triangle faces out (clockwise seen from outside in the left-handed world, which
// the view flip turns into GL's counter-clockwise front faces), normals are unit length and
// point out, and the bounds hold the documented sizes.
TEST(Mesh, BuiltInsFaceOutwardWithDocumentedSizes) {
  struct Case {
    const char* name;
    glm::vec3 size;
  };
  const Case cases[] = {{"box", {1, 1, 1}},      {"cube", {1, 1, 1}},     {"sphere", {1, 1, 1}},
                        {"cylinder", {1, 2, 1}}, {"capsule", {1, 2, 1}}, {"Quad", {1, 1, 0}},
                        {"plane", {10, 0, 10}}};
  for (const Case& c : cases) {
    auto mesh = Mesh::Get(c.name);
    ASSERT_TRUE(mesh) << c.name;
    const glm::vec3 size = mesh->boundsMax - mesh->boundsMin;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 1e-4f) << c.name << " axis " << k;
    ASSERT_GT(mesh->triangleCount(), 0u);
    const bool flat = c.size.z == 0 || c.size.y == 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
      const glm::vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
      const glm::vec3 centroid = (a.position + b.position + d.position) / 3.f;
      const glm::vec3 outward = flat ? a.normal : centroid - mesh->boundsCenter();
      ASSERT_LT(glm::dot(cross, outward), 0.f) << c.name << " triangle " << i / 3;
      ASSERT_NEAR(glm::length(a.normal), 1.f, 1e-4f) << c.name;
      ASSERT_GT(glm::dot(a.normal, outward), -1e-4f) << c.name;
    }
  }
  EXPECT_EQ(Mesh::Get("box"), Mesh::Get("BOX"));  // cached by name
  EXPECT_FALSE(Mesh::Get("no such mesh"));
  // The quad faces -Z: seen by a camera looking along +Z.
  EXPECT_NEAR(Mesh::Get("quad")->vertices[0].normal.z, -1.f, 1e-6f);
}

// Outlines push corners out diagonally, so the shell around a box has no gaps.
TEST(Mesh, SmoothNormalsJoinFacesAtCorners) {
  auto box = Mesh::Get("box");
  for (const MeshVertex& v : box->vertices) {
    const glm::vec3 expected = glm::normalize(glm::sign(v.position));
    EXPECT_NEAR(glm::dot(v.smoothNormal, expected), 1.f, 1e-4f);
  }
}

TEST(Mesh, RegisteredMeshesAreOrientedAndReplaceable) {
  Mesh m;
  // A triangle given the wrong way round, facing -Z by its normals.
  m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}, {0, 0, -1}},
                {{0, 1, 0}, {0, 0, -1}, {0, 0}, {0, 0, -1}},
                {{1, 0, 0}, {0, 0, -1}, {0, 0}, {0, 0, -1}}};
  m.indices = {0, 1, 2};
  m.OrientTriangles();
  auto first = Mesh::Register("wedge", m);
  const auto& v = first->vertices;
  const glm::vec3 cross = glm::cross(v[first->indices[1]].position - v[first->indices[0]].position,
                                     v[first->indices[2]].position - v[first->indices[0]].position);
  EXPECT_GT(cross.z, 0.f);  // points into the surface, away from the -Z side it faces
  auto second = Mesh::Register("Wedge", Mesh::MakeBox());
  EXPECT_EQ(Mesh::Get("wedge"), second);
  EXPECT_NE(first->id(), second->id());
}

// Materials are values: an instantiated copy changes colour and glow on its own, and each
// renderer stays registered for drawing exactly while it is live.
TEST(MeshRenderer, CopiesOwnTheirMaterialAndRegisterSeparately) {
  Scene scene;
  auto* g = GameObject::Create("Can");
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = "cylinder";
  r->material.SetColor("_Color", {1, 0, 0, 1});
  GameObject* copy = Instantiate(g);
  auto* rc = copy->GetComponent<MeshRenderer>();
  rc->material.SetColor("_Color", {0, 0, 1, 1});
  rc->material.EnableKeyword("_EMISSION");
  EXPECT_EQ(r->material.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(r->material.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(rc->mesh, "cylinder");

  RenderWorld* world = scene.FindSystem<RenderWorld>();
  ASSERT_TRUE(world);
  EXPECT_EQ(world->renderers.items().size(), 2u);
  DestroyImmediate(g);
  ASSERT_EQ(world->renderers.items().size(), 1u);
  EXPECT_EQ(world->renderers.items()[0], rc);
  rc->SetEnabled(false);
  EXPECT_TRUE(world->renderers.items().empty());
}

// Many renderers going on and off in any order leave exactly the live ones registered.
TEST(MeshRenderer, RegistryFollowsActivationInAnyOrder) {
  Scene scene;
  std::vector<MeshRenderer*> all;
  for (int i = 0; i < 40; ++i) all.push_back(GameObject::Create("o" + std::to_string(i))->AddComponent<MeshRenderer>());
  std::mt19937 rng(7);
  for (int step = 0; step < 400; ++step) {
    MeshRenderer* r = all[rng() % all.size()];
    r->gameObject()->SetActive(!r->gameObject()->activeSelf());
  }
  const auto& items = scene.FindSystem<RenderWorld>()->renderers.items();
  std::size_t live = 0;
  for (MeshRenderer* r : all) {
    const bool registered = std::find(items.begin(), items.end(), r) != items.end();
    EXPECT_EQ(registered, r->isActiveAndEnabled());
    live += r->isActiveAndEnabled();
  }
  EXPECT_EQ(items.size(), live);
}

TEST(Material, PropertiesByName) {
  Material m;
  m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.5f});
  m.SetColor("_EmissionColor", {1, 1, 0, 1});
  m.SetColor("_RimColor", {0, 1, 0, 1});
  EXPECT_EQ(m.color, glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(m.GetColor("_RimColor"), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(m.GetColor("_Nothing"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(m.effectiveEmission(), glm::vec3(0.f));  // keyword off: no glow
  m.EnableKeyword("_EMISSION");
  EXPECT_EQ(m.effectiveEmission(), glm::vec3(1, 1, 0));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.SetTexture("_MainTex", "icon:circle:ff0000:A");
  EXPECT_EQ(m.GetTexture("_MainTex"), "icon:circle:ff0000:A");
}
