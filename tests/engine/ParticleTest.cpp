// Particle effects: templates, emission and capacity, the emission timer, the actions and
// killers, removal of dead particles, the manager's template cache and automatic removal, and
// drawing with the three renderers.
#include "engine/ParticleManager.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleTemplate.h"

#include "support/RenderFixture.h"
#include "core/Random.h"
#include "core/gfx_meta.h"
#include "platform/Clock.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// Tokenizes the text and reads it into a fresh template, returned by value, so each test works on
// its own copy.
CParticleTemplate TemplateOf(const std::string& text)
{
    CParticleTemplate tmpl;
    CTokenReader reader;
    reader.Tokenize(text.c_str());
    tmpl.Read(reader);
    return tmpl;
}

TEST(ParticleTemplate, ReadsParametersAndComponents)
{
    // The lower-case "data texture" and "add ... action" are still read, so keywords and kinds
    // match without regard to case.
    const CParticleTemplate t = TemplateOf(
        "DATA Size 40 data texture Particle\\spark.pic DATA SrcBlend 2 DATA DestBlend 2 DATA Sort 7\n"
        "DATA EmitterPos 1 2 3 DATA EmitterDir 0 0 1 DATA EmitterUp 0 1 0 DATA EmitterSize 4 5 6\n"
        "DATA EmitterTurblance 0.3 DATA EmitTimer 250 DATA EmitFuzzy 3 DATA EmitCount 7 DATA Damping 0.1\n"
        "DATA Mass 2 DATA ParticleSize 5 DATA SizeFuzzy 2 DATA Age 1.5 DATA DecayLimit 0.5 DATA Speed 3\n"
        "DATA SpeedFuzzy 1 DATA InitColor 255 128 0 DATA FinalColor 300 -5 7 DATA NextParticleSystem SELF\n"
        "ADD ConeEmitter Emitter add SimpleForce action ADD SimpleKiller KILLER ADD PointRender2D Renderer\n"
        "ADD Gravity Action ADD Nothing Spawner");
    const PARTICLE_PARAMS& p = t.m_Params;
    EXPECT_EQ(p.nSize, 40);
    EXPECT_EQ(p.strTexture, "Particle\\spark.pic");
    EXPECT_EQ(p.nSrcBlend, 2);
    EXPECT_EQ(p.nDestBlend, 2);
    // Sort 7 is stored as 1, so any non-zero value counts as on.
    EXPECT_EQ(p.bSort, 1);
    EXPECT_FLOAT_EQ(p.vEmitterPos.y, 2.0f);
    EXPECT_FLOAT_EQ(p.vEmitterDir.z, 1.0f);
    EXPECT_FLOAT_EQ(p.vEmitterUp.y, 1.0f);
    EXPECT_FLOAT_EQ(p.vEmitterSize.z, 6.0f);
    EXPECT_FLOAT_EQ(p.fEmitterTurbulence, 0.3f);
    EXPECT_EQ(p.nEmitTimer, 250);
    EXPECT_EQ(p.nEmitFuzzy, 3);
    EXPECT_EQ(p.nEmitCount, 7);
    EXPECT_FLOAT_EQ(p.fDamping, 0.1f);
    EXPECT_FLOAT_EQ(p.fMass, 2.0f);
    EXPECT_FLOAT_EQ(p.fParticleSize, 5.0f);
    EXPECT_FLOAT_EQ(p.fSizeFuzzy, 2.0f);
    EXPECT_FLOAT_EQ(p.fAge, 1.5f);
    EXPECT_FLOAT_EQ(p.fDecayLimit, 0.5f);
    EXPECT_FLOAT_EQ(p.fSpeed, 3.0f);
    EXPECT_FLOAT_EQ(p.fSpeedFuzzy, 1.0f);
    // 255 128 0 packs to 0xFFFF8000, with alpha always full.
    EXPECT_EQ(p.InitColor, 0xFFFF8000u);
    EXPECT_EQ(p.FinalColor, 0xFFFF0007u); // channels are limited to 0..255
    EXPECT_EQ(p.strNextSystem, "SELF");
    using V = std::vector<std::string>;
    EXPECT_EQ(t.m_Components[int(ParticleKind::Emitter)], V{"ConeEmitter"});
    // The two Action entries, apart in the text, are kept in text order under one kind.
    EXPECT_EQ(t.m_Components[int(ParticleKind::Action)], (V{"SimpleForce", "Gravity"}));
    EXPECT_EQ(t.m_Components[int(ParticleKind::Killer)], V{"SimpleKiller"});
    EXPECT_EQ(t.m_Components[int(ParticleKind::Renderer)], V{"PointRender2D"});
    EXPECT_EQ(t.m_Components[int(ParticleKind::Spawner)], V{"Nothing"});
}

TEST(ParticleTemplate, UnknownWordsAreSkippedInPairs)
{
    // Each case gives a template text and the capacity, emit count and number of emitters it
    // should read; the defaults are 100, 1 and 0.
    struct Case {
        const char* label;
        const char* text;
        int size;
        int emitCount;
        size_t emitters;
    };
    const Case cases[] = {
        {"defaults", "", 100, 1, 0},
        {"a pair of unknown first token is skipped whole", "REMARK Size DATA Size 5", 5, 1, 0},
        {"an unknown kind adds nothing", "ADD ConeEmitter Thing DATA Size 6", 6, 1, 0},
        {"an unknown keyword's values are read as pairs: 9 DATA is skipped, then EmitCount 3 too",
         "DATA Colour 9 DATA EmitCount 3 DATA Size 8", 8, 1, 0},
        {"kinds match ignoring case", "ADD ConeEmitter eMiTtEr", 100, 1, 1},
        {"a negative capacity becomes 0", "DATA Size -4", 0, 1, 0},
        {"a huge capacity is limited", "DATA Size 2000000000", kMaxParticleCapacity, 1, 0},
        {"values missing at the end read as 0", "DATA EmitCount", 100, 0, 0},
    };
    // Each text is read into a new template, so nothing carries over from one case to the next.
    for (const Case& c : cases) {
        const CParticleTemplate t = TemplateOf(c.text);
        EXPECT_EQ(t.m_Params.nSize, c.size) << c.label;
        EXPECT_EQ(t.m_Params.nEmitCount, c.emitCount) << c.label;
        EXPECT_EQ(t.m_Components[int(ParticleKind::Emitter)].size(), c.emitters) << c.label;
    }
}

// Component names are matched case-sensitively when the system is built, unlike kinds when the
// template is read. "simpleforce" makes no action and "Fountain" makes no emitter, leaving one of
// each.
TEST(ParticleSystem, ComponentNamesMatchExactly)
{
    const CParticleTemplate t = TemplateOf("ADD ConeEmitter Emitter ADD simpleforce Action ADD SimpleForce Action "
                                           "ADD SimpleKiller Killer ADD Fountain Emitter ADD PointRender3D Renderer");
    // The system takes its parameters and its components from the template.
    CParticleSystem system(t);
    EXPECT_EQ(system.ComponentCount(ParticleKind::Emitter), 1u);
    EXPECT_EQ(system.ComponentCount(ParticleKind::Action), 1u); // "simpleforce" names nothing
    EXPECT_EQ(system.ComponentCount(ParticleKind::Killer), 1u);
    EXPECT_EQ(system.ComponentCount(ParticleKind::Renderer), 1u);
}

// With capacity 10, the first Emit(15) stops at 10 and the second adds none. Clear empties the
// system, and counts of 0 or below emit nothing.
TEST(ParticleSystem, EmitsOnlyIntoFreePlaces)
{
    CParticleSystem system(TemplateOf("DATA Size 10"));
    system.Emit(15);
    EXPECT_EQ(system.AliveCount(), 10);
    system.Emit(15);
    EXPECT_EQ(system.AliveCount(), 10);
    system.Clear();
    system.Emit(4);
    system.Emit(0);
    system.Emit(-3);
    EXPECT_EQ(system.AliveCount(), 4);

    // A capacity of 0 never holds a particle.
    CParticleSystem empty(TemplateOf("DATA Size 0"));
    empty.Emit(5);
    EXPECT_EQ(empty.AliveCount(), 0);
}

TEST(ParticleSystem, NewParticlesStartFromTheParameters)
{
    // InitColor 10 20 30 should pack to 0xFF0A141E. The direction (0, 2, 0) normalises to (0, 1,
    // 0), so the speed of 3 ends up wholly in y.
    CParticleSystem system(TemplateOf("DATA InitColor 10 20 30 DATA ParticleSize 4 DATA SizeFuzzy 0.5 "
                                      "DATA EmitterPos 7 8 9 DATA EmitterDir 0 2 0 DATA Speed 3 "
                                      "ADD ConeEmitter Emitter"));
    system.Emit(20);
    for (int i = 0; i < system.AliveCount(); ++i) {
        const PARTICLE& p = system.Particles()[i];
        EXPECT_EQ(p.Color, 0xFF0A141Eu);
        EXPECT_FLOAT_EQ(p.fSize, 4.0f); // a fuzz of 0.5 divides every whole number: nothing is added
        // Every new particle starts with full life and full alpha, and its previous position
        // equals its start position.
        EXPECT_FLOAT_EQ(p.fLife, 1.0f);
        EXPECT_EQ(p.nAlpha, 255);
        EXPECT_EQ(p.bAlive, 1);
        EXPECT_FLOAT_EQ(p.vPosition.x, 7.0f);
        EXPECT_FLOAT_EQ(p.vPrevPosition.z, 9.0f);
        // A cone of no size sends everything along the normalised direction at the speed.
        EXPECT_FLOAT_EQ(p.vVelocity.x, 0.0f);
        EXPECT_FLOAT_EQ(p.vVelocity.y, 3.0f);
    }
}

TEST(ParticleSystem, SizeFuzzAddsWholeRandomAmounts)
{
    // Seeding rand makes the random sizes repeatable.
    std::srand(7);
    CParticleSystem system(TemplateOf("DATA ParticleSize 2 DATA SizeFuzzy 3"));
    system.Emit(100);
    std::set<float> sizes;
    for (int i = 0; i < system.AliveCount(); ++i)
        sizes.insert(system.Particles()[i].fSize);
    // With a fuzz of 3 the added amount is a whole 0, 1 or 2, always below the fuzz. Over 100
    // particles the sizes 2, 3 and 4 all appear, and nothing else.
    EXPECT_EQ(sizes, (std::set<float>{2.0f, 3.0f, 4.0f}));
}

TEST(ParticleSystem, EmittersPlaceParticlesInTheirBoxes)
{
    // A fixed seed makes the positions repeatable.
    std::srand(11);
    // Direction (0, 0, 2) and up (0, 3, 0) normalise to the z and y axes, and their cross product
    // is the x axis.
    CParticleSystem volume(TemplateOf("DATA EmitterPos 100 50 0 DATA EmitterDir 0 0 2 DATA EmitterUp 0 3 0 "
                                      "DATA EmitterSize 40 20 10 DATA Speed 2 ADD VolumnEmitter Emitter"));
    volume.Emit(200);
    // x stays within 100 ± 20 and y within 50 ± 10, half the size each way across, while z runs
    // forward only, over the whole size of 10.
    for (int i = 0; i < volume.AliveCount(); ++i) {
        const PARTICLE& p = volume.Particles()[i];
        // side = up x dir = (1, 0, 0): x spreads by the size's x, y by its y, z forward by its z.
        EXPECT_GE(p.vPosition.x, 80.0f);
        EXPECT_LT(p.vPosition.x, 120.0f);
        EXPECT_GE(p.vPosition.y, 40.0f);
        EXPECT_LT(p.vPosition.y, 60.0f);
        EXPECT_GE(p.vPosition.z, 0.0f);
        EXPECT_LT(p.vPosition.z, 10.0f);
        // The velocity is the normalised direction times the speed of 2.
        EXPECT_FLOAT_EQ(p.vVelocity.z, 2.0f);
    }

    // Positions lie within half the size around the origin, and the velocity is exactly the
    // normalised (3, 0, 0) times 5, although SpeedFuzzy is 9.
    CParticleSystem plane(TemplateOf("DATA EmitterPos 500 500 500 DATA EmitterDir 3 0 0 DATA EmitterSize 8 6 0 "
                                     "DATA Speed 5 DATA SpeedFuzzy 9 ADD PlaneEmitter Emitter"));
    plane.Emit(200);
    for (int i = 0; i < plane.AliveCount(); ++i) {
        const PARTICLE& p = plane.Particles()[i];
        // Centred on the origin: the emitter position is not used; the speed has no fuzz.
        EXPECT_GE(p.vPosition.x, -4.0f);
        EXPECT_LT(p.vPosition.x, 4.0f);
        EXPECT_GE(p.vPosition.y, -3.0f);
        EXPECT_LT(p.vPosition.y, 3.0f);
        EXPECT_FLOAT_EQ(p.vVelocity.x, 5.0f);
    }

    // The cone keeps the speed as the velocity's length while tilting it off (0, 1, 0). Every
    // particle moves forward (positive y), and at least one leans sideways.
    CParticleSystem cone(TemplateOf("DATA EmitterDir 0 1 0 DATA EmitterUp 0 0 -1 DATA EmitterSize 4 4 0 "
                                    "DATA Speed 2 ADD ConeEmitter Emitter"));
    cone.Emit(200);
    bool spread = false;
    for (int i = 0; i < cone.AliveCount(); ++i) {
        const plat::Vector3& v = cone.Particles()[i].vVelocity;
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 2.0f, 1e-4f);
        EXPECT_GT(v.y, 0.0f);
        spread = spread || v.x != 0.0f || v.z != 0.0f;
    }
    EXPECT_TRUE(spread);
}

// Virtual time makes each AdvanceFrame a step of exactly 1/60 s. TearDown returns the shared clock
// to real time so that later tests run as usual.
class EmissionTimer : public ::testing::Test {
protected:
    void SetUp() override { plat::Clock::Instance().UseVirtualTime(true); }
    void TearDown() override { plat::Clock::Instance().UseVirtualTime(false); }
};

TEST_F(EmissionTimer, EmitsEveryIntervalOfAccumulatedTime)
{
    // 250 ms is exactly 15 frames of 1/60 s, and a capacity of 1000 keeps the count from being
    // capped.
    CParticleSystem timed(TemplateOf("DATA EmitTimer 250 DATA EmitCount 3 DATA Size 1000"));
    CParticleSystem silent(TemplateOf("DATA EmitCount 3"));
    std::vector<int> counts;
    for (int frame = 1; frame <= 60; ++frame) {
        plat::Clock::Instance().AdvanceFrame(); // 1/60 s
        timed.Update();
        silent.Update();
        // Samples just before and at each quarter-second boundary. At frame 14 about 233 ms have
        // been gathered; frame 15 reaches 250 and emits 3.
        if (frame % 15 == 14 || frame % 15 == 0)
            counts.push_back(timed.AliveCount());
    }
    // Frames 14/15, 29/30, 44/45, 59/60: three more at every quarter second, none in between.
    EXPECT_EQ(counts, (std::vector<int>{0, 3, 3, 6, 6, 9, 9, 12}));
    EXPECT_EQ(silent.AliveCount(), 0); // a negative interval never emits by itself
}

TEST_F(EmissionTimer, StopAndStart)
{
    // A 100 ms interval is 6 frames, and each emission adds EmitCount, here 2.
    CParticleSystem system(TemplateOf("DATA EmitTimer 100 DATA EmitCount 2"));
    system.Emit(5);
    // Stop also removes the five live particles, besides halting the timer.
    system.Stop();
    EXPECT_EQ(system.AliveCount(), 0);
    // 30 frames are half a second, five intervals, yet nothing is emitted while the system is
    // stopped.
    for (int frame = 0; frame < 30; ++frame) {
        plat::Clock::Instance().AdvanceFrame();
        system.Update();
    }
    EXPECT_EQ(system.AliveCount(), 0);
    system.Start();
    EXPECT_EQ(system.AliveCount(), 2); // a burst at once, then the timer runs again
    for (int frame = 0; frame < 6; ++frame) {
        plat::Clock::Instance().AdvanceFrame();
        system.Update();
    }
    // After 6 frames one more interval has passed, giving 2 + 2.
    EXPECT_EQ(system.AliveCount(), 4);
}

// Without virtual time, each update still takes exactly 1/60 from the life of a particle with Age
// 1. The step is 1 / (60 x Age) per update, which the Puff test's 5/12 for Age 0.04 also bears
// out.
TEST(ParticleActions, DecayAgesFadesAndBlendsTheColour)
{
    CParticleSystem system(TemplateOf("DATA Age 1 DATA DecayLimit 0.8 DATA InitColor 255 0 0 "
                                      "DATA FinalColor 0 0 255 ADD SimpleDecay Action ADD SimpleKiller Killer"));
    system.Emit(1);
    int updates = 0;
    while (system.AliveCount() > 0 && updates < 100) {
        // The particle is copied before the update, because the update overwrites Particles()[0].
        const PARTICLE before = system.Particles()[0];
        system.Update();
        ++updates;
        if (system.AliveCount() == 0)
            break;
        const PARTICLE& p = system.Particles()[0];
        EXPECT_NEAR(p.fLife, before.fLife - 1.0f / 60.0f, 1e-5f);
        // Above the 0.8 decay limit alpha stays 255. Below it, alpha is fLife / 0.8 x 255,
        // truncated, so a life of 0.4 gives 127.
        if (p.fLife > 0.8f)
            EXPECT_EQ(p.nAlpha, 255) << "update " << updates;
        else
            EXPECT_EQ(p.nAlpha, static_cast<int>(p.fLife / 0.8f * 255.0f)) << "update " << updates;
        // The colour blends from InitColor to FinalColor with t = 1 - fLife, rounded, so at life
        // 0.5 red and blue are both 128. The colour's own alpha byte stays 0xFF, and fading
        // happens only through nAlpha.
        const float t = 1.0f - p.fLife;
        EXPECT_EQ((p.Color >> 16) & 0xFF, static_cast<uint32_t>((1.0f - t) * 255.0f + 0.5f));
        EXPECT_EQ(p.Color & 0xFF, static_cast<uint32_t>(t * 255.0f + 0.5f));
        EXPECT_EQ(p.Color >> 24, 0xFFu);
    }
    // About 60 steps of 1/60 use up the life; the slack of one either way allows for float
    // rounding.
    EXPECT_GE(updates, 59);
    EXPECT_LE(updates, 61);

    // A decay limit of 0 keeps the particle opaque all its life.
    CParticleSystem opaque(TemplateOf("DATA Age 1 DATA DecayLimit 0 ADD SimpleDecay Action"));
    opaque.Emit(1);
    for (int i = 0; i < 50; ++i)
        opaque.Update();
    // After 50 updates the life is 1/6, still above 0, and alpha is still full.
    EXPECT_EQ(opaque.Particles()[0].nAlpha, 255);
}

TEST(ParticleActions, FadeInOverTheFirstFifteenPercent)
{
    CParticleSystem system(TemplateOf("DATA Age 1 DATA DecayLimit 0.5 ADD FadeIn Action ADD SimpleDecay Action"));
    system.Emit(1);
    // p refers into the system's storage, so setting fLife through it changes the particle the
    // next Update works on.
    PARTICLE& p = system.Particles()[0];
    struct Step {
        float life;
        int alpha;
    };
    // FadeIn runs before the decay of the same update, on the life the particle had.
    const Step steps[] = {{1.0f, 0}, {0.95f, 85}, {0.9f, 170}, {0.85f, 255}, {0.6f, 255}};
    // Alpha rises linearly as life falls from 1 to 0.85: life 0.95 is a third of the way, and 255
    // / 3 = 85. At 0.6 the particle is past the fade-in and still above the 0.5 decay limit.
    for (const Step& s : steps) {
        p.fLife = s.life;
        system.Update();
        EXPECT_NEAR(system.Particles()[0].nAlpha, s.alpha, 1) << "life " << s.life;
    }
}

TEST(ParticleActions, DampingIsLimitedAndGravityNeedsMass)
{
    struct Case {
        const char* params;
        float velocityAfter;
        float yAfter;
    };
    // The default emitter direction sends the speed of 4 along y. Damping multiplies the velocity
    // by 1 - Damping, held to 0..1, so 0.25 turns 4 into 3, yet y still moves by 4. Gravity shifts
    // y by 9.8 / mass (19.6 for mass 0.5, 98 for 0.1) without changing the velocity.
    const Case cases[] = {
        {"DATA Damping 0.25 DATA Mass 0", 3.0f, 4.0f},
        {"DATA Damping 1.5 DATA Mass 0", 0.0f, 4.0f},  // the factor stops at 0: standing still at once
        {"DATA Damping -1 DATA Mass 0", 4.0f, 4.0f},   // the factor stops at 1: the speed is kept
        {"DATA Damping 0 DATA Mass 0.5", 4.0f, 4.0f - 19.6f},
        {"DATA Damping 0", 4.0f, 4.0f - 98.0f},        // the default mass of 0.1
    };
    for (const Case& c : cases) {
        CParticleSystem system(
            TemplateOf(std::string(c.params) + " DATA Speed 4 ADD ConeEmitter Emitter ADD SimpleForce Action "
                                               "ADD Gravity Action"));
        system.Emit(1);
        system.Update();
        const PARTICLE& p = system.Particles()[0];
        EXPECT_FLOAT_EQ(p.vVelocity.y, c.velocityAfter) << c.params;
        EXPECT_NEAR(p.vPosition.y, c.yAfter, 1e-4f) << c.params;
        // The previous position keeps y 0, the position from before the update.
        EXPECT_FLOAT_EQ(p.vPrevPosition.y, 0.0f) << c.params;
    }
}

TEST(ParticleSystem, DeadParticlesAreReplacedByTheLast)
{
    CParticleSystem system(TemplateOf("ADD SimpleKiller Killer"));
    system.Emit(6);
    PARTICLE* p = system.Particles();
    for (int i = 0; i < 6; ++i)
        p[i].vPosition.x = static_cast<float>(i);
    // Lives of 0 and below both count as dead.
    p[1].fLife = 0.0f;
    p[4].fLife = -1.0f;
    p[5].fLife = 0.0f;
    system.Update();
    ASSERT_EQ(system.AliveCount(), 3);
    // 1 takes 5 (dead too), then 4 (dead), then 3; the others keep their places.
    EXPECT_FLOAT_EQ(p[0].vPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(p[1].vPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(p[2].vPosition.x, 2.0f);
}

// Template files go into these game folders as Template/<name>.tpl, where Spawn finds them by
// name.
class ParticleManagerTest : public ::testing::Test {
protected:
    void Put(const std::string& name, const std::string& text) { m_Folders.Put(name, text); }
    enginetest::GameFolders m_Folders;
};

TEST_F(ParticleManagerTest, TemplatesAreReadOnceAndFoundIgnoringCase)
{
    Put("Template/Burst.tpl", "DATA Size 12 DATA EmitCount 5 ADD SimpleKiller Killer");
    ParticleManager manager;
    // The second argument selects automatic removal; false keeps the system after its particles
    // die.
    CParticleSystem* a = manager.Spawn("Burst", false);
    Put("Template/Burst.tpl", "DATA Size 99"); // the cached template is used from now on
    CParticleSystem* b = manager.Spawn("BURST", false);
    EXPECT_EQ(manager.TemplateCount(), 1u);
    // Both systems have the capacity of 12 from the first read, and each Spawn makes a separate
    // system.
    EXPECT_EQ(a->Capacity(), 12);
    EXPECT_EQ(b->Capacity(), 12);
    EXPECT_NE(a, b);

    // A missing template or a name that leaves the template folder gives a system of defaults.
    CParticleSystem* missing = manager.Spawn("Nowhere", false);
    CParticleSystem* outside = manager.Spawn("..\\Template\\Burst", false);
    // 100 is the default capacity.
    EXPECT_EQ(missing->Capacity(), 100);
    EXPECT_EQ(outside->Capacity(), 100);
    // Every Spawn adds a system to the list, even one without a template.
    EXPECT_EQ(manager.Systems().size(), 4u);

    manager.Remove(b);
    // Removal keeps the remaining systems in their order.
    EXPECT_EQ(manager.Systems(), (std::vector<CParticleSystem*>{a, missing, outside}));
    manager.Remove(b); // not in the list any more: nothing happens
    EXPECT_EQ(manager.Systems().size(), 3u);
}

TEST_F(ParticleManagerTest, AutoRemovedSystemsGoOnceEmpty)
{
    // A life of 0.04 s loses 5/12 per update: the particles die in the third update.
    Put("Template/Puff.tpl", "DATA Age 0.04 ADD SimpleDecay Action ADD SimpleKiller Killer");
    ParticleManager manager;
    CParticleSystem* puff = manager.Spawn("Puff", true);
    // This system uses the same cached template, but is kept after it empties.
    CParticleSystem* kept = manager.Spawn("Puff", false);
    // With a step of 5/12, life falls from 1 to 7/12, then to 1/6, then to -1/4, at which point
    // the killer removes both particles.
    puff->Emit(2);
    kept->Emit(2);
    manager.UpdateAll();
    manager.UpdateAll();
    EXPECT_EQ(puff->AliveCount(), 2);
    manager.UpdateAll();
    EXPECT_EQ(puff->AliveCount(), 0);
    EXPECT_EQ(manager.Systems().size(), 2u); // removed only at the start of the next update
    manager.UpdateAll();
    // The fourth update drops the empty puff, while kept stays even though it holds no particles.
    EXPECT_EQ(manager.Systems(), std::vector<CParticleSystem*>{kept});
}

} // namespace

// ---- Particles on the renderer ----

namespace {

using namespace enginetest;

// Particle/dot.pic is written before each render test.
class ParticleRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A 4 x 4 white dot with a transparent border column on the right.
        Picture dot = MakePicture(4, 4, 0xFFFFFFFFu);
        for (int y = 0; y < 4; ++y)
            dot.At(3, y) = 0x00FFFFFFu;
        WritePicture(Program() / "Particle" / "dot.pic", dot);
    }
};

TEST_F(ParticleRenderTest, BuffersFollowDeviceLossAndReset)
{
    Put("Template/Dots.tpl", "DATA Size 8 DATA Texture Particle\\dot.pic ADD PointRender2D Renderer");
    // Exists is asked first, so a missing manager fails the assertion rather than reaching Get.
    ParticleManager* manager = ParticleManager::Exists() ? ParticleManager::Get() : nullptr;
    ASSERT_NE(manager, nullptr) << "the renderer builds the particle manager";
    CParticleSystem* system = manager->Spawn("Dots", false);
    // Spawning alone makes no buffers.
    EXPECT_FALSE(system->HasBuffers());
    BeginFrame();
    manager->RenderAll(0); // an empty system still makes its buffer
    EXPECT_TRUE(system->HasBuffers());
    EndFrame();
    // Losing the device drops the buffers, and the reset rebuilds them without another render.
    manager->OnDeviceLost();
    EXPECT_FALSE(system->HasBuffers());
    manager->OnDeviceReset();
    EXPECT_TRUE(system->HasBuffers());
    // The system is removed so that the shared manager carries nothing into later tests.
    manager->Remove(system);
}

TEST_F(ParticleRenderTest, GoldenBurstIn2D)
{
    // The random helpers remember their previous results: fix those first so that the burst
    // does not depend on the tests that ran before.
    std::srand(99);
    // One call to each helper under seed 99 replaces whatever they held before the burst is seeded
    // with 1234.
    RandomFloat(0.0f, 1e6f);
    RandomInt(0, 1000000);
    std::srand(1234);
    Put("Template/Burst.tpl",
        "DATA Size 40 DATA Texture Particle\\dot.pic DATA ParticleSize 3 DATA SizeFuzzy 3 DATA Speed 6 "
        "DATA SpeedFuzzy 5 DATA EmitterDir 0 -1 0 DATA EmitterUp 0 0 -1 DATA EmitterSize 3 3 0 DATA Age 1 "
        "DATA DecayLimit 0.9 DATA InitColor 255 220 40 DATA FinalColor 255 40 0 DATA Mass 0 DATA Damping 0.05 "
        "ADD ConeEmitter Emitter ADD SimpleForce Action ADD SimpleDecay Action ADD SimpleKiller Killer "
        "ADD PointRender2D Renderer");
    ParticleManager* manager = ParticleManager::Get();
    // Although auto-removed, the system survives six updates at a step of 1/60, which leave the
    // particles at life 0.9 for the render.
    CParticleSystem* burst = manager->Spawn("Burst", true);
    // (64, 64) is the centre of the 128 x 128 golden region.
    burst->SetPosition(64.0f, 64.0f);
    burst->Emit(30);
    for (int i = 0; i < 6; ++i)
        manager->UpdateAll();
    // The second system lives on layer 1 and is only drawn with layer 1.
    CParticleSystem* other = manager->Spawn("Burst", false);
    other->m_nLayer = 1;
    other->SetPosition(10.0f, 10.0f);
    other->Emit(5);

    BeginFrame();
    manager->RenderAll(0);
    ExpectGolden("particle_burst", 0, 0, 128, 128);
    // Only layer 0 is drawn, so the layer-1 system at (10, 10) leaves the background.
    EXPECT_EQ(Pixel(10, 10), kBackground);
    EndFrame();
}

TEST_F(ParticleRenderTest, LayerOneFollowsTheScrollingView)
{
    Put("Template/Still.tpl", "DATA Size 4 DATA Texture Particle\\dot.pic DATA ParticleSize 4 DATA Speed 0 "
                              "ADD ConeEmitter Emitter ADD PointRender2D Renderer");
    CParticleSystem* still = ParticleManager::Get()->Spawn("Still", false);
    still->m_nLayer = 1;
    still->SetPosition(300.0f, 100.0f);
    still->Emit(1);
    R()->m_ViewCentre = plat::PointF{612.0f, 384.0f}; // the world scrolled 100 pixels right
    BeginFrame();
    // The view offset applies only while this flag is set, so it is cleared right after the
    // layer-1 draw.
    R()->m_bUseViewOffset = 1;
    ParticleManager::Get()->RenderAll(1);
    R()->m_bUseViewOffset = 0;
    // A quad of half-size 4 around (300, 100) in the world is drawn around (200, 100).
    EXPECT_EQ(Pixel(200, 100), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(300, 100), kBackground);
    // Canvas drawing afterwards gets its own states back.
    R()->DrawImageAt(still->Image(), plat::PointF{500.0f, 500.0f}, 255);
    // The same dot drawn on the canvas at (500, 500) is opaque white at (501, 501), inside its
    // opaque columns.
    EXPECT_EQ(Pixel(501, 501), 0xFFFFFFFFu);
    EndFrame();
}

TEST_F(ParticleRenderTest, ThreeDRenderersDrawWithTheCamera)
{
    // Sparks use a texture and sorting, while the lines template names no texture.
    Put("Template/Sparks.tpl", "DATA Size 4 DATA Texture Particle\\dot.pic DATA ParticleSize 0.2 DATA Speed 0.1 "
                               "DATA EmitterPos 0 1.2 0 DATA EmitterDir 1 0 0 DATA Sort 1 "
                               "ADD ConeEmitter Emitter ADD SimpleForce Action ADD PointRender3D Renderer");
    Put("Template/Lines.tpl", "DATA Size 4 DATA ParticleSize 0.5 DATA Speed 0.1 DATA EmitterPos 0 1.2 0 "
                              "DATA EmitterDir 1 0 0 ADD ConeEmitter Emitter ADD SimpleForce Action "
                              "ADD LineRender3D Renderer");
    CParticleSystem* sparks = ParticleManager::Get()->Spawn("Sparks", false);
    CParticleSystem* lines = ParticleManager::Get()->Spawn("Lines", false);
    sparks->Emit(1);
    lines->Emit(1);
    // One update moves each particle along x from the emitter at its speed of 0.1.
    sparks->Update();
    lines->Update();
    BeginFrame();
    ParticleManager::Get()->RenderAll(0);
    // The look-at point (0, 1.2, 0) is the middle of the screen: both effects are drawn near it.
    int lit = 0;
    // The box spans 200 x 168 pixels around the middle of the screen, x 412..611 and y 300..467.
    for (int y = 300; y < 468; ++y)
        for (int x = 412; x < 612; ++x)
            lit += Pixel(x, y) != kBackground;
    EXPECT_GT(lit, 20);
    EndFrame();
}

} // namespace
