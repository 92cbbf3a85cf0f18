/*
 * Drives a whole engine frame by frame through a fixture and compares the callbacks that probe
 * components write to one shared journal with an exact expected order. Each test builds a small
 * object tree, usually clears the journal once the set-up noise is over, then makes one change and
 * calls Step. Callbacks outside a batch arrive at once, while Start, Update, destruction and scene
 * switches belong to Step, so what is checked before and after it matters. The later tests use the
 * same fixture for path lookup, reparenting, scene loading and the request for an immediate next
 * frame.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "platform/scene/Ref.h"

using namespace bakery;
using namespace bakery::test;
using V = std::vector<std::string>;

TEST(Lifecycle, BatchAwakesAllThenEnablesParentsFirstThenStartsBeforeUpdates) {
    EngineTest t;
    t.scene.BeginBatch();
    GameObject* root = t.scene.CreateObject("root");
    GameObject* child = root->CreateChild("child");
    GameObject* hidden = root->CreateChild("hidden");
    // Hidden before it has any component: its probe still gets Awake when the batch closes, but
    // OnEnable and Start wait until the object is first shown.
    hidden->SetActive(false);
    root->AddComponent<Probe>(&t.journal)->logUpdates = true;
    child->AddComponent<Probe>(&t.journal)->logUpdates = true;
    hidden->AddComponent<Probe>(&t.journal);
    EXPECT_TRUE(t.journal.empty()) << "nothing wakes before the batch closes";
    t.scene.EndBatch();
    EXPECT_EQ(t.journal, (V{"root.Awake", "child.Awake", "hidden.Awake", "root.OnEnable", "child.OnEnable"}));

    t.journal.clear();
    t.engine.Step(0.016f);
    EXPECT_EQ(t.journal, (V{"root.Start", "child.Start", "root.Update", "child.Update"}));

    t.journal.clear();
    // Outside a batch OnEnable comes during this call, and Start follows in the next step, ahead
    // of all updates. This probe never had logUpdates set, so no hidden.Update is expected.
    hidden->SetActive(true);
    t.engine.Step(0.016f);
    EXPECT_EQ(t.journal, (V{"hidden.OnEnable", "hidden.Start", "root.Update", "child.Update"}));
}

TEST(Lifecycle, HidingDisablesChildrenFirstAndOnlyWhatWasActive) {
    EngineTest t;
    GameObject* a = t.scene.CreateObject("a");
    GameObject* b = a->CreateChild("b");
    GameObject* c = b->CreateChild("c");
    GameObject* off = a->CreateChild("off");
    for (GameObject* o : {a, b, c, off}) o->AddComponent<Probe>(&t.journal);
    // Off by its own flag before the parent is hidden, so it must be absent from the OnDisable
    // list below and must stay off when the parent returns.
    off->SetActive(false);
    t.journal.clear();

    a->SetActive(false);
    EXPECT_EQ(t.journal, (V{"c.OnDisable", "b.OnDisable", "a.OnDisable"}));
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());

    t.journal.clear();
    // Only b's own flag changes here. When a comes back, b stays off because of that flag, and c
    // stays off because b is, which leaves a.OnEnable as the single entry.
    b->SetActive(false); // under an inactive parent: no notification
    a->SetActive(true);
    EXPECT_EQ(t.journal, (V{"a.OnEnable"}));
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(off->ActiveInHierarchy());
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
    EngineTest t;
    GameObject* a = t.scene.CreateObject("a");
    GameObject* b = a->CreateChild("b");
    auto* pa = a->AddComponent<Probe>(&t.journal);
    b->AddComponent<Probe>(&t.journal);
    Ref<GameObject> refA(a), refB(b);
    Ref<Probe> refProbe(pa);
    // Uses up the pending Start calls, so that the journal after the destruction holds teardown
    // callbacks alone.
    t.engine.Step(0.016f);
    t.journal.clear();

    a->Destroy();
    EXPECT_TRUE(refA) << "still there until the frame ends";
    EXPECT_EQ(t.scene.Find("a/b"), b);
    t.engine.Step(0.016f);
    // The whole subtree is disabled before any part of it is destroyed, children ahead of parents
    // in both passes.
    EXPECT_EQ(t.journal, (V{"b.OnDisable", "a.OnDisable", "b.OnDestroy", "a.OnDestroy"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refProbe);
    EXPECT_EQ(t.scene.Find("a"), nullptr);
}

TEST(Lifecycle, InactiveObjectDestroyedGetsOnlyOnDestroy) {
    EngineTest t;
    GameObject* a = t.scene.CreateObject("a");
    a->AddComponent<Probe>(&t.journal);
    // The OnDisable belongs to this call and is cleared from the journal, so a second one at
    // destruction would show up.
    a->SetActive(false);
    t.journal.clear();
    a->Destroy();
    a->Destroy(); // twice is harmless
    t.engine.Step(0.016f);
    EXPECT_EQ(t.journal, (V{"a.OnDestroy"}));
}

TEST(Lifecycle, ChangesDuringUpdateTakeEffectNextFrame) {
    EngineTest t;
    // Makes both kinds of change from inside an Update: it adds an object with a component and
    // destroys another object that has not yet been updated in this frame.
    struct Spawner : Component {
        std::vector<std::string>* journal;
        void Update(float) override {
            // Update runs again in the second frame, when the victim is gone and Find would return
            // null, so the work is done once.
            if (spawned) return;
            spawned = true;
            GameObject* o = GetGameObject()->CreateChild("spawned");
            auto* p = o->AddComponent<Probe>(journal);
            p->logUpdates = true;
            GetGameObject()->GetScene()->Find("victim")->Destroy();
        }
        bool spawned = false;
    };
    // Created ahead of the victim so that its Update runs first. That is why spawned.Awake stands
    // before victim.Update in the journal.
    GameObject* s = t.scene.CreateObject("spawner");
    s->AddComponent<Spawner>()->journal = &t.journal;
    t.scene.CreateObject("victim")->AddComponent<Probe>(&t.journal)->logUpdates = true;
    t.journal.clear();
    t.engine.Step(0.016f);
    // The spawned probe woke during the update; the victim still updated in that frame.
    EXPECT_EQ(t.journal, (V{"victim.Start", "spawned.Awake", "spawned.OnEnable", "victim.Update", "victim.OnDisable",
                            "victim.OnDestroy"}));
    t.journal.clear();
    t.engine.Step(0.016f);
    EXPECT_EQ(t.journal, (V{"spawned.Start", "spawned.Update"}));
}

TEST(Tree, FindByPathTagTypeAndReordering) {
    EngineTest t;
    GameObject* ui = t.scene.CreateObject("UI");
    GameObject* p1 = ui->CreateChild("Panel");
    GameObject* p2 = ui->CreateChild("Panel");
    GameObject* btn = p2->CreateChild("Button");
    p1->tag = "popup";
    p2->tag = "popup";
    p2->AddComponent<Probe>(&t.journal);

    EXPECT_EQ(t.scene.Find("UI/Panel"), p1) << "first match in child order";
    // The path follows the first Panel only and does not go back to try the second, so the button
    // under p2 is out of reach until the panels change places.
    EXPECT_EQ(t.scene.Find("UI/Panel/Button"), nullptr);
    EXPECT_EQ(p2->Find("Button"), btn);
    EXPECT_EQ(btn->Path(), "UI/Panel/Button");
    EXPECT_EQ(t.scene.FindWithTag("popup").size(), 2u);
    EXPECT_EQ(t.scene.FindFirst<Probe>()->GetGameObject(), p2);

    p1->SetAsLastSibling();
    EXPECT_EQ(ui->Child(0), p2);
    EXPECT_EQ(ui->Child(1), p1);
    EXPECT_EQ(p1->SiblingIndex(), 1);
    EXPECT_EQ(t.scene.Find("UI/Panel/Button"), btn);

    p2->SetActive(false);
    EXPECT_EQ(t.scene.FindFirst<Probe>(), nullptr) << "inactive objects are skipped by default";
    EXPECT_NE(t.scene.FindFirst<Probe>(true), nullptr);
    EXPECT_EQ(t.scene.FindWithTag("popup").size(), 1u);

    // The button was inactive only through p2; its own flag was never cleared, so an active parent
    // is enough to bring it back.
    btn->SetParent(p1);
    EXPECT_TRUE(btn->ActiveInHierarchy()) << "moving under an active parent activates";
    // The chain is ui, p1, btn by now, so accepting this would close a loop with no root.
    ui->SetParent(btn); // into its own descendant: refused
    EXPECT_EQ(ui->Parent(), nullptr);
    EXPECT_TRUE(Log::Contains("own descendant", LogLevel::Error));
}

TEST(Scenes, SwitchKeepsSurvivorsAndTearsDownTheRest) {
    EngineTest t;
    t.engine.RegisterScene("Next", [&](Scene& s) {
        s.CreateObject("fresh")->AddComponent<Probe>(&t.journal);
        return true;
    });
    t.engine.RegisterScene("Broken", [](Scene&) { return false; });
    GameObject* keep = t.scene.CreateObject("keep");
    keep->AddComponent<Probe>(&t.journal);
    keep->DontDestroyOnLoad();
    t.scene.CreateObject("old")->AddComponent<Probe>(&t.journal);
    Ref<GameObject> keepRef(keep);
    t.journal.clear();

    // An unknown name is refused at the call, whereas a registered one is accepted now and built
    // later.
    EXPECT_FALSE(t.engine.LoadScene("Missing"));
    ASSERT_TRUE(t.engine.LoadScene("Next"));
    EXPECT_EQ(t.engine.ActiveScene()->Name(), "Test") << "switch waits for the end of the frame";
    t.engine.Step(0.016f);
    Scene* now = t.engine.ActiveScene();
    EXPECT_EQ(now->Name(), "Next");
    // Both Starts are still owed from set-up and run first. The old scene is then torn down before
    // the new one is built, and the survivor gets neither OnDisable nor a second Awake.
    EXPECT_EQ(t.journal,
              (V{"keep.Start", "old.Start", "old.OnDisable", "old.OnDestroy", "fresh.Awake", "fresh.OnEnable"}));
    ASSERT_TRUE(keepRef);
    EXPECT_EQ(keepRef->GetScene(), now);
    EXPECT_EQ(now->Find("keep"), keep);

    auto load = t.engine.LoadSceneAsync("Next");
    int frames = 0;
    // Starts below zero so that a first progress of 0 passes; from then on progress may stand
    // still but not fall.
    float lastProgress = -1;
    // The cap of 10 frames ends the loop if the load never finishes, and the check on isDone
    // afterwards reports it.
    while (!load->isDone && frames < 10) {
        EXPECT_GE(load->progress, lastProgress);
        lastProgress = load->progress;
        t.engine.Step(0.016f);
        ++frames;
    }
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_GT(frames, 1) << "a background load spreads over frames";
    // True says only that the name is registered. The builder's false comes out during the next
    // step, as a logged error.
    EXPECT_TRUE(t.engine.LoadScene("Broken"));
    t.engine.Step(0.016f);
    EXPECT_TRUE(Log::Contains("Scene Broken could not be built", LogLevel::Error));
}

// A frame that waits for a frame, not for time, asks for the next at once; the
// asking lasts that one frame, and a switch counting frames asks until it is done.
TEST(Scenes, AHurriedFrameAndACountedSwitchAskForTheNextFrameAtOnce) {
    EngineTest t;
    t.engine.RegisterScene("Next", [](Scene&) { return true; });
    t.engine.Step(0.016f);
    EXPECT_FALSE(t.engine.Hurried());
    t.engine.Hurry();
    EXPECT_TRUE(t.engine.Hurried());
    t.engine.Step(0.016f);
    EXPECT_FALSE(t.engine.Hurried()) << "asked for one frame only";

    ASSERT_TRUE(t.engine.LoadScene("Next"));
    EXPECT_TRUE(t.engine.Hurried());
    t.engine.Step(0.016f);
    EXPECT_FALSE(t.engine.Hurried());

    auto load = t.engine.LoadSceneAsync("Next");
    int hurried = 0;
    // The request is checked before each step, including the one that completes the load, and must
    // be gone right after it.
    for (int i = 0; i < 10 && !load->isDone; ++i) {
        EXPECT_TRUE(t.engine.Hurried()) << "frame " << i;
        t.engine.Step(0.016f);
        ++hurried;
    }
    EXPECT_TRUE(load->isDone);
    EXPECT_GT(hurried, 1);
    EXPECT_FALSE(t.engine.Hurried());
}
