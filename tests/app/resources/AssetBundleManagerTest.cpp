#include "ResourceTestSupport.h"

#include <gmock/gmock.h>

namespace resources_test {
namespace {

using ::testing::ElementsAre;

class AssetBundleManagerTest : public ResourceFixture {
protected:
    int Count(const std::string& bundle) const {
        const auto* info = bundles_->GetLoadedAssetBundle(bundle);
        return info ? info->referencedCount : 0;
    }
    std::vector<std::string> done_;
    AsyncAssetLoadRequest::ShapCallback Record(const std::string& label) {
        return [this, label](const std::shared_ptr<AssetObject>& asset) {
            done_.push_back(label + "=" + (asset ? asset->name() : std::string("null")));
        };
    }
};

TEST_F(AssetBundleManagerTest, ReferenceCountsFollowDependencies) {
    PackBundles({{"base.bundle", {}, {TemplateEntry("Base")}}, {"mid.bundle", {"base.bundle"}, {TemplateEntry("Mid")}}});
    ASSERT_TRUE(bundles_->LoadAssetBundle("base.bundle"));
    ASSERT_TRUE(bundles_->LoadAssetBundle("mid.bundle"));
    EXPECT_EQ(Count("base.bundle"), 2);
    ASSERT_TRUE(bundles_->LoadAssetBundle("mid.bundle"));  // loading again adds nothing
    EXPECT_EQ(Count("base.bundle"), 2);
    EXPECT_EQ(Count("mid.bundle"), 1);

    bundles_->UnloadAssetBundle("mid", false);
    EXPECT_EQ(Count("mid.bundle"), 0);
    EXPECT_EQ(Count("base.bundle"), 1);
    // The dependency record went with the first unload.
    bundles_->UnloadAssetBundle("mid", false);
    EXPECT_EQ(Count("base.bundle"), 1);
}

TEST_F(AssetBundleManagerTest, FailedLoadGivesBackTheCountsItRaised) {
    PackBundles({{"dep.bundle", {}, {TemplateEntry("Dep")}}, {"fresh.bundle", {}, {TemplateEntry("Fresh")}},
                 {"broken.bundle", {"dep.bundle", "fresh.bundle"}, {TemplateEntry("Broken")}}});
    fs::remove(PackageDir() / "bundles" / "broken.bundle");
    ASSERT_TRUE(bundles_->LoadAssetBundle("dep.bundle"));
    EXPECT_EQ(bundles_->LoadAssetBundle("broken.bundle"), nullptr);
    EXPECT_EQ(Count("dep.bundle"), 1);
    EXPECT_EQ(Count("fresh.bundle"), 0);

    // The same through the queue.
    bundles_->AsyncLoad(AssetKind::Template, "broken", "Broken", false, nullptr, Record("broken"));
    Frames(6);
    EXPECT_THAT(done_, ElementsAre("broken=null"));
    EXPECT_TRUE(Logged("[E] [res] ab:broken.bundle async loaded error!"));
    EXPECT_EQ(Count("dep.bundle"), 1);
    EXPECT_EQ(Count("fresh.bundle"), 0);
}

TEST_F(AssetBundleManagerTest, DependencyCyclesAreCut) {
    PackBundles({{"a.bundle", {"b.bundle"}, {TemplateEntry("A")}}, {"b.bundle", {"a.bundle"}, {TemplateEntry("B")}}});
    EXPECT_NE(bundles_->LoadAssetBundle("a.bundle"), nullptr);
    EXPECT_EQ(Count("b.bundle"), 1);
    bundles_->Dispose();
    bundles_->Initialize("bundles");
    bundles_->AsyncLoad(AssetKind::Template, "b", "B", false, nullptr, Record("b"));
    Frames(10);
    EXPECT_THAT(done_, ElementsAre("b=B"));
}

TEST_F(AssetBundleManagerTest, NameResolution) {
    PackBundles({{"ui/panels.bundle", {}, {TemplateEntry("Panel")}}});
    EXPECT_EQ(bundles_->GetRealAssetPath("PANELS"), "ui/panels.bundle");
    EXPECT_EQ(bundles_->GetRealAssetPath("other/x"), "other/x.bundle");
    EXPECT_EQ(bundles_->GetRealAssetPath("bundles"), "bundles");
    EXPECT_EQ(bundles_->GetRealAssetPath("nothing"), std::nullopt);
    EXPECT_TRUE(Logged("[E] [res] ab asset bundle name not found:nothing.bundle"));
}

TEST_F(AssetBundleManagerTest, KindsAndCacheOfSynchronousLoads) {
    PackBundles({{"mixed.bundle", {}, {TemplateEntry("Hero"), TextEntry("notes.txt", "n")}}});
    const auto hero = bundles_->LoadTemplate("mixed", "Hero", false);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->description().at("name"), "Hero");
    EXPECT_EQ(resources_->Get("hero"), hero);
    // The cache holds "Hero" as a template: another kind gives null without loading.
    EXPECT_EQ(bundles_->LoadAsset(AssetKind::AudioClip, "mixed", "Hero", false), nullptr);

    // A bundle without assets of the kind is a failure, not a success.
    EXPECT_FALSE(bundles_->LoadSprites("mixed", false));
    EXPECT_TRUE(Logged("[E] [res] ab:mixed.bundle sync load all assets error!"));

    EXPECT_EQ(bundles_->LoadAsset(AssetKind::Template, "mixed", "Villain", false), nullptr);
    EXPECT_TRUE(Logged("[E] [res] ab:mixed.bundle sync load asset:Villain load error!"));
}

TEST_F(AssetBundleManagerTest, FixedKindEntryPointsWaitForInitialisation) {
    PackBundles({{"a.bundle", {}, {TemplateEntry("A")}}}, false);
    EXPECT_EQ(bundles_->LoadTemplate("a", "A", false), nullptr);
    EXPECT_EQ(bundles_->AsyncLoad("a", "A", false, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Logged("[W] [res] res mgr not initialize before load!"));
}

TEST_F(AssetBundleManagerTest, RequestsOfOneBundleShareOneJobAndEachGetsItsOwnKind) {
    PackBundles({{"shop.bundle", {}, {TemplateEntry("Coin"), {"coin", AssetKind::AudioClip, BytesOf("wav"), {}}}}});
    const auto first = bundles_->AsyncLoad(AssetKind::Template, "shop", "Coin", false, nullptr, Record("template"));
    const auto second = bundles_->AsyncLoad(AssetKind::AudioClip, "shop", "coin", false, nullptr, Record("audio"));
    EXPECT_EQ(bundles_->QueuedJobs(), 1u);
    Frames(1);
    // Joins the running job.
    const auto third = bundles_->AsyncLoad(AssetKind::Bundle, "shop", "", false, nullptr, Record("bundle"));
    Frames(8);
    EXPECT_THAT(done_, ElementsAre("template=Coin", "audio=coin", "bundle=shop.bundle"));
    EXPECT_EQ(first->asset->kind(), AssetKind::Template);
    EXPECT_EQ(second->asset->kind(), AssetKind::AudioClip);
    EXPECT_EQ(third->asset->kind(), AssetKind::Bundle);
    EXPECT_TRUE(bundles_->HasAllAssetLoadDone());

    // Now cached: completes inside the call.
    done_.clear();
    const auto again = bundles_->AsyncLoad(AssetKind::Template, "shop", "coin", false, nullptr, Record("again"));
    EXPECT_TRUE(again->isDone);
    EXPECT_THAT(done_, ElementsAre("again=Coin"));
}

TEST_F(AssetBundleManagerTest, AtMostFiveJobsRunAndOneStartsPerFrame) {
    std::vector<m3sign::ResourceBuilder::BundleContents> specs;
    for (int i = 0; i < 6; ++i) specs.push_back({"b" + std::to_string(i) + ".bundle", {}, {TemplateEntry("T" + std::to_string(i))}});
    PackBundles(specs);
    bundles_->asyncReadFrames = 10;
    for (int i = 0; i < 6; ++i)
        bundles_->AsyncLoad(AssetKind::Template, "b" + std::to_string(i), "T" + std::to_string(i), false, nullptr,
                            Record(std::to_string(i)));
    std::vector<int> working;
    for (int frame = 0; frame < 14; ++frame) {
        Frames(1);
        working.push_back(bundles_->WorkingJobs());
    }
    EXPECT_THAT(working, ElementsAre(1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5));
    EXPECT_EQ(bundles_->QueuedJobs(), 1u);
    Frames(40);
    EXPECT_EQ(done_.size(), 6u);
    EXPECT_EQ(done_.back(), "5=T5");
}

TEST_F(AssetBundleManagerTest, UnloadWhileRequestsArePendingIsRefused) {
    PackBundles({{"slow.bundle", {}, {TemplateEntry("S")}}});
    ASSERT_TRUE(bundles_->LoadAssetBundle("slow.bundle"));
    bundles_->AsyncLoad(AssetKind::Template, "slow", "S", false, nullptr, Record("s"));
    bundles_->UnloadAssetBundle("slow", false);
    EXPECT_TRUE(Logged("[W] [res] unload ab:slow.bundle ref_count:0 failed for the load request processing..."));
    EXPECT_NE(bundles_->GetLoadedAssetBundle("slow.bundle"), nullptr);
    Frames(4);
    EXPECT_THAT(done_, ElementsAre("s=S"));
}

TEST_F(AssetBundleManagerTest, WebInitialisationReadsTheIndexAndTheManifestOverLaterFrames) {
    PackBundles({{"stored-7.bundle", {}, {TemplateEntry("Gem")}}}, false);
    WriteFile(PackageDir() / "abindex.json", R"({"bundleIds":["stored-7.bundle"],"bundleKeys":["gem.bundle"]})");
    bundles_->StartRoutine(bundles_->InitializeAsync("bundles"));
    EXPECT_FALSE(bundles_->IsInitialized());
    Frames(8);
    ASSERT_TRUE(bundles_->IsInitialized());
    EXPECT_EQ(bundles_->assetBundleLoadType, AssetBundleManager::AssetBundleLoadType::FromWeb);

    // Logical names map to stored names through the index.
    EXPECT_EQ(bundles_->GetRealAssetPath("gem"), "stored-7.bundle");
    bundles_->AsyncLoad("gem", "Gem", false, nullptr, Record("gem"));
    Frames(6);
    EXPECT_THAT(done_, ElementsAre("gem=Gem"));
}

}  // namespace
}  // namespace resources_test
