// The map from scripts: every binding reached from Lua, and the map screen res/lua/map.lua on
// the game's scene with the real key-value store: it opens at the player's level, plays a click,
// shows a win's cup and keeps progress across a restart and against a corrupt stored value.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "MapTestSupport.h"
#include "app/lua/bindings/AppBindings.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/storage/DesktopMMKVWrapper.h"
#include "app/storage/MMKV.h"
#include "platform/core/ContentSource.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "platform/render/components/Camera.h"
#include "world/map/LevelEntry.h"
#include "world/map/MapBindings.h"
#include "world/map/ScrollScript.h"
#include "world/map/Tower.h"

namespace {

namespace fs = std::filesystem;
using platform::GameObject;

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up later,
// in whatever uses the text.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The battle layer's scene loader, which scripts call to change screens.
struct SceneLoader {
    // Acts on the current engine, so a script needs no engine handle. The fixture binds it to Lua
    // as GameScene.LoadScene.
    static void LoadScene(const std::string& name) { platform::Engine::Current()->scenes().LoadScene(name); }
};

// Registers the app's and the map's bindings before a script runs. The Lua state belongs to this
// class and the engine to its base, so the state is destroyed first, while the engine still
// exists.
class MapScriptTest : public map_test::MapFixture {
protected:
    MapScriptTest() {
        RegisterAppBindings(lua_);
        RegisterMapBindings(lua_);
        platform::ClassBinder<SceneLoader>(lua_, "GameScene").staticFunction("LoadScene", &SceneLoader::LoadScene);
    }

    platform::LuaState lua_;
};

TEST_F(MapScriptTest, ScriptsReachTheMapsCamerasTilesTowersAndButtons) {
    engine_.scenes().LoadScene("map");
    Frames(2);
    // Globals carry values into the script, and after it has run they carry clicks, first, count
    // and button back out.
    lua_.setGlobal("root", GameObject::Find("Map"));
    lua_.setGlobal("levelList", ReadText(fs::path(M3_RES_DIR) / "levels" / "outcomes.json"));
    // The bottom section holds 3 levels and each tower 5, so tower 1 ends at 3 + 5 = 8 and tower 2
    // at 3 + 2 x 5 = 13. That is why tile 2 reaches the top for 13 levels but not for 40. The
    // index listener is removed before the index goes back to 1, so it hears one change, to 2. The
    // camera and scroll listeners are added before the drag and the jump to level 13, and their
    // totals are checked after the script ends.
    lua_.run(R"(
        local script = InfinityLevel.ScrollScript.Of(root)
        script:InitLevelData(40)
        assert(script.maxLevelsOfInifinity == 40 and script.isSuspend and not script.isReachTopLevel)
        assert(script.direction == InfinityLevel.ScrollDirection.Up)
        assert(script.ScrollCamera ~= nil)
        local towers = script.Towers
        assert(#towers == 4)
        local tower = towers[1]
        assert(InfinityLevel.Tower.Of(tower.gameObject) ~= nil)
        assert(tower.LevelsOfTower == 5 and tower.TowerIndex == 1 and tower.MaxLevelId == 8)
        assert(InfinityLevel.Tower.BottomTowerLevelEntryCount == 3)
        changes = {}
        local onChange = function(index) changes[#changes + 1] = index end
        tower:AddOnTowerIndexChange(onChange)
        tower:SetTowerIndex(2)
        tower:RemoveOnTowerIndexChange(onChange)
        tower:SetTowerIndex(1)
        tower:SetLabel("Levels 4-8")
        local cloud = tower:GetCloudSlotPos(0)
        assert(cloud.y ~= tower:GetCloudSlotPos(-1).y)

        local entry = tower.LevelEntries[1]
        local info = InfinityLevel.LevelEntryInfo()
        info.levelId = 4
        info.statusIntValue = InfinityLevel.LevelEntry.LevelEntryStatus.Playing
        info.levelDifficultyIntValue = InfinityLevel.LevelEntry.LevelDifficulty.Hard
        info.hasGift = false
        entry:SetLevelEntryInfo(info)
        assert(InfinityLevel.LevelEntry.Of(entry.gameObject) ~= nil)
        assert(entry.LevelId == 4 and entry.LevelStatusValue == 1 and not entry.HasGift and entry.Active and entry:IsEnable())
        assert(tower:GetLevelEntry(4).LevelId == 4 and tower:GetLevelEntry(99) == nil)
        assert(entry.Size.x == 1 and entry.GiftAnchor.y ~= nil)
        clicks = 0
        entry:AddClickListener(function() clicks = clicks + 1 end)
        button = entry

        local tile = InfinityLevel.ScrollingWidget.Of(towers[2].gameObject)
        assert(tile.widgetIndex == 2 and tile.widgetType == InfinityLevel.WidgetType.Tower and tile.Height == 6)
        assert(tile:CanScroll(-1) and not tile:CanScroll(-2) and tile:GetTower() ~= nil)
        assert(not tile:IsReachTopLevel(40) and tile:IsReachTopLevel(13))
        assert(tile:GetTowerCloudPosition(13).y > 0)

        local camera = script.scrollCamera
        assert(InfinityLevel.RenderCamera.Of(camera.gameObject) ~= nil)
        assert(camera.layerType == InfinityLevel.RenderLayerType.Foregroud)
        assert(camera.movementType == InfinityLevel.RenderCamera.MovementType.Scroll)
        assert(camera.Speed == 1 and camera.IsReachBottomBound and not camera.IsReachTopBound)
        assert(camera.ViewSizeMaxY - camera.ViewSizeMinY > 5)
        assert(InfinityLevel.RenderCamera.RubberDelta(0, 10) == 0)
        moves, scrolls, tops = 0, 0, 0
        camera:AddOnCameraMoving(function(delta) moves = moves + delta end)
        script:AddOnScrolling(function() scrolls = scrolls + 1 end)
        script:AddOnScrollReachTopLevel(function() tops = tops + 1 end)
        script:AddOnScrollLeaveTopLevel(function() end)
        camera:OnDrag(100)
        assert(camera.isDragging)
        camera:EndDrag()
        script:StartScrolling()
        assert(not script.isSuspend)
        script:StopScrolling()
        script:SetScrollPositionToLevel(13)

        local levels = InfinityLevel.MapLevelOrder.Parse(levelList)
        first = levels[1].name
        count = #levels
        assert(levels[1].winRate >= levels[#levels].winRate and levels[1].file ~= nil and levels[1].movesMean > 0)
        assert(Instances.Boxroom.InstanceLevelEntry.LevelEntryStatus.Clear == 2)
        assert(Instances.Boxroom.InstanceLevelEntry.Of(root) == nil)
    )");
    // The listeners' totals are read after a frame, which gives the camera and the scroll script a
    // step to report their moves.
    Frames(1);
    // The second argument of assert is its failure message, so a failing run prints the distance
    // moved.
    lua_.run("assert(moves > 11, moves) assert(scrolls >= 1) assert(#changes == 1 and changes[1] == 2)");
    // The script stored its entry in this global, so a click sent from C++ runs the Lua function
    // added to the same button.
    auto* button = lua_.getGlobal<InfinityLevel::LevelEntry*>("button");
    platform::PointerEventData data;
    button->OnPointerClick(data);
    EXPECT_EQ(lua_.getGlobal<int32_t>("clicks"), 1);
    // The script has already checked that this first level's win rate is not below the last one's.
    EXPECT_EQ(lua_.getGlobal<std::string>("first"), "triggered");
    EXPECT_EQ(lua_.getGlobal<int32_t>("count"), 23);
}

// The map screen script over the game's content and a key-value store in a temporary folder.
class MapScreenTest : public MapScriptTest {
protected:
    MapScreenTest() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and the string
        // then holds the path of the folder it made. It returns null on failure.
        std::string pattern = (fs::temp_directory_path() / "m3map-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        store_ = pattern;
        GameApp::App().Init();
        // The game's content as plain files, read as they are (not from a package's bundles).
        GameApp::Fs().SetupPath(FileSystem::LocPath::Loc_StreamingAssets, (store_ / "package").string());
        GameApp::Fs().SetupPath(FileSystem::LocPath::Loc_Custom, M3_RES_DIR);
        GameApp::Fs().AddPath(M3_RES_DIR, "*.*");
        GameApp::App().ResMgr()->Connect(GameApp::SharedFs());
        platform::ContentSource::Of(engine_).SetLoader(platform::ContentKind::Template, {});  // the templates in res/
        OpenStore();
        // Entering the map makes this camera impossible to find and leaving brings it back. It has
        // to outlive the scene change in between, or it could not return.
        platform::GameObject::DontDestroyOnLoad(GameObject::Create("UICamera"));
        // Runs the file's text inside a function, so what the script returns becomes Map. The
        // newline before "end" keeps a comment on the script's last line from swallowing it.
        lua_.run("Map = (function()\n" + ReadText(fs::path(M3_RES_DIR) / "lua" / "map.lua") + "\nend)()");
        // Enter puts its own onPlay into the options, replacing one given there, and collects the
        // ids of the levels played. Tests read them from the played list.
        lua_.run(R"(
            played = {}
            function Enter(options)
                options = options or {}
                options.onPlay = function(entry) played[#played + 1] = entry.LevelId end
                Map.Enter(options)
            end
        )");
    }
    // The store is dropped before its folder is deleted. The error code overload keeps a failed
    // delete from throwing out of the destructor.
    ~MapScreenTest() override {
        MMKV::Reset();
        std::error_code ec;
        fs::remove_all(store_, ec);
    }
    // A fresh process's store over the same folder.
    void OpenStore() {
        MMKV::Reset();
        // The factory reads store_ when it runs, not here, so the folder path must be set before
        // the store is first used.
        MMKV::SetWraperFactory([this] { return std::make_shared<DesktopMMKVWrapper>(store_.string()); });
    }
    // Runs one Map.Update after each engine step. Stepping all the frames first and updating once
    // would give the script a single update for the whole stretch.
    void MapFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            lua_.run("Map.Update()");
        }
    }
    InfinityLevel::Tower* Ground() const { return GameObject::Find("Map")->FindChild("Ground")->GetComponent<InfinityLevel::Tower>(); }
    // Slots count from 0 and levels from 1, so slot 0 is level 1.
    int32_t Status(int32_t slot) const { return Ground()->LevelEntries()[static_cast<std::size_t>(slot)]->LevelStatusValue(); }
    // Goes through the input backend instead of calling the button, so the hit test and event
    // system take part. The entry's place is projected through the scroll camera at the moment of
    // the click. Press and release fall in different frames, and two more frames let the click
    // reach the script.
    void Click(InfinityLevel::LevelEntry* entry) {
        auto* script = GameObject::Find("Map")->GetComponent<InfinityLevel::ScrollScript>();
        const platform::Vector3 at = script->ScrollCamera()->WorldToScreenPoint(entry->transform().position());
        input_->mouseDown(platform::MouseButton::Left, {at.x, at.y});
        MapFrames(1);
        input_->mouseUp(platform::MouseButton::Left, {at.x, at.y});
        MapFrames(2);
    }

    fs::path store_;
};

TEST_F(MapScreenTest, AFirstVisitOpensAtLevelOneWhichAClickPlays) {
    lua_.run("Enter({})");
    EXPECT_FALSE(GameObject::Find("UICamera"));  // the map draws through its own cameras
    MapFrames(3);
    EXPECT_TRUE(Logged("[map] 23 levels, 0 cleared, scrolled to level 1"));
    // With nothing cleared, level 1 is playable (1) and level 2 is locked (0).
    EXPECT_EQ(Status(0), 1);
    EXPECT_EQ(Status(1), 0);
    Click(Ground()->LevelEntries()[1]);  // locked: nothing
    Click(Ground()->LevelEntries()[0]);
    lua_.run("assert(#played == 1 and played[1] == 1, #played)");
    lua_.run("Map.Leave()");
    EXPECT_TRUE(GameObject::Find("UICamera"));
}

TEST_F(MapScreenTest, AWinShowsItsCupAndTheNextLevelPlayableAfterARestart) {
    // The first win moves progress from 0 to 1, which makes level 2 the next one. A win on 5 skips
    // ahead and is ignored, so 1 is stored.
    lua_.run("Map.RecordWin(1) Map.RecordWin(5)");  // only the next level counts
    // The value read next has to come from the folder, not from the store that wrote it.
    OpenStore();
    lua_.run("assert(Map.LoadProgress() == 1)");
    lua_.run("Enter({})");
    MapFrames(3);
    EXPECT_EQ(Status(0), 2);
    EXPECT_TRUE(Ground()->LevelEntries()[0]->gameObject()->FindChild("clear/cup")->activeInHierarchy());
    EXPECT_EQ(Status(1), 1);
    lua_.run("Map.RecordWin(1)");  // a replayed level leaves the progress
    lua_.run("assert(Map.LoadProgress() == 1)");
}

TEST_F(MapScreenTest, ACorruptStoredProgressIsKeptWithinTheMapWithAWarning) {
    // Map has not been entered yet, so the script calls MMKV.Init itself before it writes. 99999
    // is above the 23 levels and loads as 23; -4 loads as 0.
    lua_.run(R"(
        MMKV.Init()
        MMKV.SetInt(Map.ProgressKey, 99999)
        high = Map.LoadProgress()
        MMKV.SetInt(Map.ProgressKey, -4)
        low = Map.LoadProgress()
    )");
    EXPECT_EQ(lua_.getGlobal<int32_t>("high"), 23);
    EXPECT_EQ(lua_.getGlobal<int32_t>("low"), 0);
    EXPECT_TRUE(Logged("[map] stored progress 99999 is outside 0..23 and is kept within"));
    lua_.run("MMKV.SetInt(Map.ProgressKey, 99999) Enter({})");
    MapFrames(3);
    EXPECT_EQ(Status(2), 2);  // every level cleared, the map still shows
}

TEST_F(MapScreenTest, TheMapOpensScrolledToTheGivenLevelAndPlaysByItselfWithoutAWindow) {
    // Twelve levels cleared makes 13 the next one to play.
    lua_.run("MMKV.Init() MMKV.SetInt(Map.ProgressKey, 12) Enter({ currentLevel = 13, autoPlay = true })");
    MapFrames(3);
    auto* script = GameObject::Find("Map")->GetComponent<InfinityLevel::ScrollScript>();
    // Sections are 6 units high, so the end of section 2 puts the camera at 2 x 6 = 12.
    EXPECT_NEAR(script->scrollCamera->transform().position().y, 12.0f, 1e-3f);  // level 13 ends section 2
    // 90 frames are 1.5 seconds, in which the map must start level 13 by itself, and only once.
    MapFrames(90);
    lua_.run("assert(#played == 1 and played[1] == 13, played[1])");
    // Level 50 is past the last of the 23, so the map warns and falls back to level 1.
    lua_.run("Map.Leave() Enter({ currentLevel = 50 })");
    EXPECT_TRUE(Logged("[map] no level 50 on the map; it opens at level 1"));
}

}  // namespace
