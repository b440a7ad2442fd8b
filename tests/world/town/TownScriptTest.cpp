/*
 * Runs Lua code against the town's C++ bindings, both through the real town screen module and
 * through a script written in the test. The fixture registers the bindings, gives scripts a Log
 * that stores its lines, and collects what the Lua runtime itself reports. A test then runs a
 * chunk, advances the engine so that walks, tours and callbacks can happen, and reads the results
 * from Lua globals or from the C++ objects. A script error shows either as a failed check on a
 * global or as an entry in scriptErrors.
 */
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "world/TownTestSupport.h"
#include "world/camera/CameraBindings.h"
#include "world/camera/CameraBoundsMove.h"
#include "world/mapitems/MapItemBindings.h"
#include "world/mapitems/PathActor.h"
#include "world/town/Building.h"
#include "world/town/MainTown.h"
#include "world/town/Totem.h"
#include "world/town/TownBindings.h"

#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty string, not an error. The town module would then
// evaluate to nil and the first call on Town would fail.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Scripts with the town's bindings over the scene-object basics, and the town screen module.
class TownScriptTest : public TownTest {
protected:
    TownScriptTest() {
        using platform::Component;
        using platform::GameObject;
        // IsNull lets a script ask whether the component behind its handle has been destroyed.
        platform::ClassBinder<Component>(lua, "Component")
            .property("gameObject", &Component::gameObject)
            .method("IsNull", [](const Component& c) { return c.IsDestroyed(); });
        platform::ClassBinder<GameObject>(lua, "GameObject")
            .staticFunction("Find", &GameObject::Find)
            .method("FindChild", &GameObject::FindChild)
            .method("SetActive", &GameObject::SetActive);
        platform::ClassBinder<platform::Vector2>(lua, "Vector2").constructor<float, float>().property("x", &platform::Vector2::x);
        RegisterCameraBindings(lua);
        RegisterTownBindings(lua);
        RegisterMapItemBindings(lua);
        lua.setFunction("GameScene.LoadScene", [this](const std::string& name) { engine.scenes().LoadScene(name); });
        // Scripts log through these two functions, which append to the same table, so
        // logged[#logged] is the latest line whatever its kind.
        lua.run(R"(
            logged = {}
            Log = { LogInfo = function(t) logged[#logged + 1] = t end, LogError = function(t) logged[#logged + 1] = t end }
        )");
        // The level is ignored here, so any line the runtime logs, even a mild one, makes the
        // later checks for no errors fail.
        lua.setLogSink([this](platform::LuaLogLevel, const std::string& line) { scriptErrors.push_back(line); });
    }

    platform::LuaState lua;
    std::vector<std::string> scriptErrors;
};

TEST_F(TownScriptTest, TheTownScreenSetsUpTheTownAndItsLevelBuildingLeadsToTheLevels) {
    // The file's text becomes the body of a function, and the table it returns becomes the global
    // Town. The newline before end keeps a comment on the file's last line from swallowing it.
    lua.run("Town = (function()\n" + ReadFile(M3_RES_DIR "/lua/town.lua") + "\nend)()", "town.lua");
    // The tour is switched on so that the town reaches its level building without any mouse input.
    lua.run("levels = 0; Town.Enter({ onLevels = function() levels = levels + 1 end, autoTour = true })");
    MainTown* town = platform::GameObject::Find("Town")->GetComponent<MainTown>();
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(town->IsStart());
    EXPECT_EQ(town->Buildings().size(), 14u);
    EXPECT_EQ(town->FindBuildingById(1)->State(), Building::BuildingState::Actived);
    EXPECT_EQ(town->FindBuildingById(5)->State(), Building::BuildingState::Unlocked);
    EXPECT_EQ(town->FindBuildingById(12)->State(), Building::BuildingState::Locked);
    EXPECT_EQ(town->mapItemCount(), 12u);
    auto* walker = platform::GameObject::Find("Town/walker")->GetComponent<PathActor>();
    EXPECT_TRUE(walker->walking());
    // Stops as soon as the callback has counted, and gives up after 420 frames so that a tour that
    // never arrives fails the test instead of hanging it.
    for (int frame = 0; frame < 420 && lua.getGlobal<int>("levels") == 0; ++frame) {
        lua.run("Town.Update()");
        Step();
    }
    EXPECT_EQ(lua.getGlobal<int>("levels"), 1);
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(scriptErrors.empty()) << scriptErrors.front();
    lua.run("Town.Leave(); assert(not Town.IsActive())");
    EXPECT_FALSE(town->IsStart());
}

TEST_F(TownScriptTest, ALockedBuildingClickedShowsItsTip) {
    lua.run("Town = (function()\n" + ReadFile(M3_RES_DIR "/lua/town.lua") + "\nend)()", "town.lua");
    lua.run("Town.Enter({})");
    Step(2);
    Building* locked = platform::GameObject::Find("Town")->GetComponent<MainTown>()->FindBuildingById(12);
    platform::PointerEventData click;
    // Clicks the building directly, so the test does not depend on where the camera looks.
    locked->OnPointerClick(click);
    lua.run("assert(logged[#logged] == '[town] building 12 is locked')");
    // The lookup returns a Building, and the cast gives null if 10002 is something other than a
    // totem.
    auto* totem = dynamic_cast<Totem*>(platform::GameObject::Find("Town")->GetComponent<MainTown>()->FindBuildingById(10002));
    ASSERT_NE(totem, nullptr);
    EXPECT_TRUE(totem->tipShowing());
}

TEST_F(TownScriptTest, ScriptsReachTheCamerasWalkersAndMapItems) {
    // Loads the scene without the town screen module, so nothing but the script below acts on the
    // town.
    engine.scenes().LoadScene("town");
    Step();
    platform::GameObject* mapCamera = platform::GameObject::Create("MapCamera");
    mapCamera->AddComponent<platform::Camera>();
    auto* bounds = mapCamera->AddComponent<CameraBoundsMove>();
    bounds->SetAreas({{}, {100.0f, 100.0f, 0.0f}}, {{}, {100.0f, 100.0f, 0.0f}});
    bounds->isHorizontal = true;
    // A failed assert ends the chunk at that point, and the walk and move counters set further
    // down would then be missing too. The move callback is removed between the two LookAtPosition
    // calls, so moving to x = 3 is counted and moving to x = 6 is not.
    lua.run(R"(
        local town = MainTown.Of(GameObject.Find("Town"))
        local camera = town.cameraController
        assert(camera.DefaultCameraSize == 20)
        town:Show()
        CameraManager.Instance:Init()
        assert(CameraManager.main ~= nil)
        local item = town:PlaceMapItemAt(50, MapItemType.collectable, 3, 4)
        assert(item.MapItemId == 50 and item.ItemType == MapItemType.collectable)
        item:SetClickable(true)
        assert(item.Active)
        assert(town:GetMapItem(50) ~= nil and town:RemoveMapItem(50))
        local building = town:FindBuildingById(BuildingID.ChapterBuilding_2)
        building:SetBuidlingState(Building.BuildingState.Unlocked, true)
        assert(building.id == 2 and building.freeze)
        assert(Totem.GetSignLevelLayer(12) == 3)
        local walker = PathActor.Of(GameObject.Find("Town/walker"))
        walked = 0
        walker:WalkByPoints(0, 0, 1, 0, 10, function() walked = walked + 1 end)
        local map = CameraBoundsMove.Of(GameObject.Find("MapCamera"))
        moved = 0
        local id = map:AddOnMove(function() moved = moved + 1 end)
        map:LookAtPosition(Vector3(3, 0, 0))
        map:RemoveOnMove(id)
        map:LookAtPosition(Vector3(6, 0, 0))
        assert(MapObjects.Crow.Of(GameObject.Find("Town/crow_1")):GetPathLength() > 0)
        camera:Move(Vector2(-100, 0))
    )");
    // The walk reports its end through a callback that needs frames to come, while the move is
    // counted during the script.
    Step(12);
    EXPECT_EQ(lua.getGlobal<int>("walked"), 1);
    EXPECT_EQ(lua.getGlobal<int>("moved"), 1);
    EXPECT_TRUE(scriptErrors.empty()) << scriptErrors.front();
}

}  // namespace
