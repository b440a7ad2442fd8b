/*
 * Turns JSON descriptions into live object trees in three stages: check the description, build the
 * tree aside against a staging scene, then link it to a scene or parent and wake it. A description
 * refused in the first two stages is never linked in. Ownership runs downward through shared
 * pointers, from a scene's roots_ to each object's children_, while parent_ and scene_ are plain
 * pointers back up. Linking a finished tree bumps the structure count, so that lists kept from the
 * scenes are made again.
 */
#include "platform/core/SceneManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {

// Scene names come from scripts: only plain relative names, never leaving the scenes folder.
bool IsPlainSceneName(const std::string& name) {
    // A leading slash would make the name an absolute path, which replaces the scenes folder when
    // the two are joined. A backslash is a separator on Windows, and a NUL can end the path early
    // where it is passed on as a C string.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::string_view rest = name;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // Each segment is tested, so "menus/main" passes while "menus/../main" and "menus//main"
        // fail. "menus/" fails too, because an empty segment is left after its slash.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

// The caller picks the z of a two-number vector: positions use 0 and scales use 1, so a scale of
// [2, 3] becomes (2, 3, 1). A string among the numbers makes get throw the JSON library's own
// exception, which Build turns into a SceneError.
Vector3 ReadVector(const nlohmann::json& value, float defaultZ) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        throw SceneError("a vector is an array of 2 or 3 numbers");
    return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : defaultZ};
}

// Checks a whole object tree before anything is built, so a bad file changes nothing. Scene and
// template files can come with bundles: the tree is walked with a stack of its own, to a cap.
void Validate(const nlohmann::json& root) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [entry, depth] = pending.back();
        pending.pop_back();
        const nlohmann::json& object = *entry;
        // The root counts as level 1, so an object on level 64 passes and its child is refused.
        if (depth > kMaxObjectDepth)
            throw SceneError("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        // The key is looked for before it is read, because operator[] on a const JSON object has
        // undefined behavior when the key is missing.
        if (!object.is_object() || !object.contains("name") || !object["name"].is_string())
            throw SceneError("an object needs a \"name\"");
        const std::string& name = object["name"].get_ref<const std::string&>();
        if (object.contains("active") && !object["active"].is_boolean())
            throw SceneError("\"active\" of " + name + " is not a boolean");
        if (auto it = object.find("components"); it != object.end()) {
            if (!it->is_array()) throw SceneError("\"components\" of " + name + " is not a list");
            for (const auto& component : *it) {
                if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
                    throw SceneError("a component of " + name + " needs a \"type\"");
                const std::string& type = component["type"].get_ref<const std::string&>();
                // CheckFields and Build use what Create returns without testing it, so an unknown
                // type has to be stopped here.
                if (!ComponentRegistry::Instance().Contains(type))
                    throw SceneError("unknown component type " + type + " on " + name);
            }
        }
        if (auto it = object.find("children"); it != object.end()) {
            if (!it->is_array()) throw SceneError("\"children\" of " + name + " is not a list");
            // Pushed backwards so that objects are checked in file order, and the first bad one is
            // the one reported.
            for (auto child = it->rbegin(); child != it->rend(); ++child) pending.emplace_back(&*child, depth + 1);
        }
    }
}

// Reads every component's fields into a fresh, unattached component, so a template with a value
// its component refuses fails when it loads rather than at every instantiation.
void CheckFields(const nlohmann::json& root) {
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json& object = *pending.back();
        pending.pop_back();
        const std::string& name = object["name"].get_ref<const std::string&>();
        if (auto it = object.find("components"); it != object.end()) {
            for (const auto& component : *it) {
                const auto fields = component.find("fields");
                if (fields == component.end()) continue;
                try {
                    ComponentRegistry::Instance().Create(component["type"].get<std::string>())->ReadFields(*fields);
                } catch (const nlohmann::json::exception& error) {
                    throw SceneError("object " + name + ": " + error.what());
                } catch (const SceneError& error) {
                    throw SceneError("object " + name + ": " + error.what());
                }
            }
        }
        if (auto it = object.find("children"); it != object.end())
            for (const auto& child : *it) pending.push_back(&child);
    }
}

// A list member of an object, or an empty list; never a copy.
const nlohmann::json& ListOf(const nlohmann::json& object, const char* member) {
    // Static, so the reference returned for a missing member stays valid after the call. A member
    // that is present is returned whatever its type, so callers must know or check that it is a
    // list.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    const auto it = object.find(member);
    return it == object.end() ? kEmpty : *it;
}

}  // namespace

GameObject* Scene::FindRoot(std::string_view name) const {
    // A root marked destroyed can still be in the list until its teardown, so it is skipped. When
    // names repeat, the first live root wins.
    for (const auto& root : roots_)
        if (!root->IsDestroyed() && root->name() == name) return root.get();
    return nullptr;
}

// Both scenes last as long as the manager. LoadScene refills the active one instead of replacing
// it, so a Scene& from activeScene() stays valid across loads but then shows the new name and
// roots.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("")), keepAlive_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::CheckObject(const nlohmann::json& object) {
    // Must come first: CheckFields reads names and types without checking them.
    Validate(object);
    CheckFields(object);
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsPlainSceneName(name)) throw SceneError("invalid scene name: " + name);
    const auto file = engine_.options().resourceRoot / "scenes" / (name + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError("scene not found: " + name);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad syntax gives a discarded value, which the next line tests.
    nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false);
    if (scene.is_discarded() || !scene.is_object()) throw SceneError("scene " + name + " is not valid JSON");
    const nlohmann::json& objects = ListOf(scene, "objects");
    if (!objects.is_array()) throw SceneError("\"objects\" of scene " + name + " is not a list");
    // CheckFields is not called here because BuildRoots reads the same fields into the real
    // components, still before the old scene is touched.
    for (const auto& object : objects) Validate(object);

    // Built aside first: a component that refuses its fields leaves the current scene as it is.
    std::vector<const nlohmann::json*> descriptions;
    // These pointers lead into the parsed scene, which must stay unchanged until BuildRoots
    // returns.
    for (const auto& object : objects) descriptions.push_back(&object);
    const auto built = BuildRoots(descriptions);

    // The old scene goes first; outside a frame its objects are torn down before the new ones
    // wake, inside a frame at the end of the phase like every destroy.
    const auto oldRoots = std::move(active_->roots_);
    active_->roots_.clear();
    // oldRoots owns the trees until this method returns, while active_ no longer lists them, so a
    // search made from a teardown callback does not find the old objects.
    for (const auto& root : oldRoots) Object::Destroy(root.get());
    if (!engine_.inFrame()) engine_.flushDestroyed();
    // Outside a frame the old objects' teardown callbacks have already run and saw the old name;
    // inside a frame they run later and see the new one.
    active_->name_ = name;
    // Every root is linked before the first one wakes, so an Awake can find any object of the new
    // scene.
    for (const auto& root : built) AddRoot(root, *active_);
    Wake(built);

    // The loop walks a copy because a listener may add or remove listeners, which would invalidate
    // iterators into listeners_. One removed during the round is still called in it, and one added
    // waits for the next load.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) engine_.guarded([&] { listener(*active_); });
}

GameObject* SceneManager::Instantiate(const nlohmann::json& object, GameObject* parent) {
    Validate(object);
    const auto built = BuildRoots({&object}).front();
    if (parent) {
        // Only a root carries a scene_; a child is placed by parent_ alone.
        built->scene_ = nullptr;
        built->parent_ = parent;
        parent->children_.push_back(built);
        // The tree was built without this parent, so a world placement worked out earlier would
        // not include it.
        built->transform().MarkWorldChanged();
        // AddRoot counts the change in the other branch. Here children_ is edited directly, and
        // without this call a SceneComponentList would keep serving its old list.
        changes_.StructureChanged();
    } else {
        AddRoot(built, *active_);
    }
    Wake({built});
    return built.get();
}

GameObject* SceneManager::InstantiateOrPlaceholder(const nlohmann::json& object, GameObject* parent,
                                                   const std::string& label) {
    try {
        // Validate and BuildRoots throw before anything is linked, so a refused tree leaves no
        // part of itself under the parent beside the placeholder.
        return Instantiate(object, parent);
    } catch (const SceneError& error) {
        engine_.log().WarningOnce("instantiate:" + label, "cannot build " + label + ", placed an empty object: " + error.what());
        // A name is all that Validate requires, so this description passes where the first did
        // not.
        return Instantiate(nlohmann::json{{"name", label}}, parent);
    }
}

std::vector<std::shared_ptr<GameObject>> SceneManager::BuildRoots(const std::vector<const nlohmann::json*>& objects) {
    // Build points each root's scene_ at this local scene, so both ways out clear that pointer
    // before staging is gone.
    Scene staging("");
    std::vector<std::shared_ptr<GameObject>> built;
    try {
        // A tree that throws halfway is not in the list yet: its own shared pointers let go of it
        // as the exception leaves Build. The handler deals only with the trees finished before it.
        for (const nlohmann::json* object : objects) built.push_back(Build(*object, staging));
    } catch (...) {
        // Nothing woke yet: the partial trees go without callbacks.
        for (const auto& root : built) {
            root->scene_ = nullptr;
            Object::Destroy(root.get());
        }
        engine_.flushDestroyed();
        throw;
    }
    for (const auto& root : built) root->scene_ = nullptr;
    return built;
}

// Call this only once the trees are linked to their scene or parent, as LoadScene, Instantiate and
// Copy do.
void SceneManager::Wake(const std::vector<std::shared_ptr<GameObject>>& built) {
    // Every new object takes its active state before any of them wakes, so Awake sees them all.
    for (const auto& object : built) object->UpdateActiveInHierarchy(false);
    for (const auto& object : built) object->WakeTree();
}

// Builds one validated object tree depth first, in file order, with a stack of its own.
std::shared_ptr<GameObject> SceneManager::Build(const nlohmann::json& root, Scene& staging) {
    std::shared_ptr<GameObject> built;
    std::vector<std::pair<const nlohmann::json*, GameObject*>> pending{{&root, nullptr}};
    while (!pending.empty()) {
        const auto [entry, parent] = pending.back();
        pending.pop_back();
        const nlohmann::json& description = *entry;
        // Validate has already established that the name is a string and the active flag a
        // boolean, which matters because both are read outside the try block that adds the
        // object's name to errors.
        auto object = std::make_shared<GameObject>(engine_, description["name"].get<std::string>(), GameObject::ConstructionKey{});
        object->activeSelf_ = description.value("active", true);
        if (parent) {
            object->parent_ = parent;
            parent->children_.push_back(object);
        } else {
            object->scene_ = &staging;  // not in its roots: the caller places it
            built = object;
        }
        // Stays valid after the local shared pointer goes, since the parent's children_ or built
        // now owns the object.
        GameObject* raw = object.get();
        try {
            if (auto it = description.find("transform"); it != description.end()) {
                Transform& transform = raw->transform();
                if (it->contains("position")) transform.SetLocalPosition(ReadVector((*it)["position"], 0.0f));
                if (it->contains("rotation")) transform.SetLocalRotation((*it)["rotation"].get<float>());
                if (it->contains("scale")) transform.SetLocalScale(ReadVector((*it)["scale"], 1.0f));
            }
            // Not attached to a scene yet, so no component wakes while the tree is built.
            for (const auto& component : ListOf(description, "components")) {
                auto created = ComponentRegistry::Instance().Create(component["type"].get<std::string>());
                // Fields are read before Attach, so a component that refuses its values never
                // joins the object.
                if (auto fields = component.find("fields"); fields != component.end()) created->ReadFields(*fields);
                raw->Attach(std::move(created));
            }
        } catch (const nlohmann::json::exception& error) {
            // Both kinds of failure leave as a SceneError naming the object, the one type that
            // InstantiateOrPlaceholder catches.
            throw SceneError("object " + raw->name() + ": " + error.what());
        } catch (const SceneError& error) {
            throw SceneError("object " + raw->name() + ": " + error.what());
        }
        const nlohmann::json& children = ListOf(description, "children");
        // Reversed because the stack pops the last entry first. With children A and B, where A has
        // a child C, the stack holds B, A; A is built, then C, then B, as in the file.
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.emplace_back(&*child, raw);
    }
    return built;
}

// Does not unlink the root from an earlier place, so a root that already has one must be detached
// first, as DontDestroyOnLoad does.
void SceneManager::AddRoot(std::shared_ptr<GameObject> root, Scene& scene) {
    root->scene_ = &scene;
    changes_.StructureChanged();
    scene.roots_.push_back(std::move(root));
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // The whole tree moves, because a scene lists roots only and parents own their children: a
    // call for C in A/B/C keeps A and everything under it.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    // A repeated call changes nothing, not even the order of the kept roots.
    if (root->scene_ == keepAlive_.get()) return;
    // Once detached, the root may have no other owner, so self keeps it alive until AddRoot stores
    // it again.
    auto self = std::static_pointer_cast<GameObject>(root->shared_from_this());
    root->Detach();
    AddRoot(std::move(self), *keepAlive_);
}

SceneManager::ListenerId SceneManager::AddSceneLoadedListener(SceneLoadedListener listener) {
    // Ids count up from 1 and are not handed out again after a removal, so removing the same id
    // twice cannot hit a later listener.
    const ListenerId id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    auto usable = [](const GameObject* o) { return o && o->activeInHierarchy() && !o->IsDestroyed(); };
    if (nameOrPath.find('/') != std::string_view::npos) {
        // The slash decides the kind of search: "/menu" becomes the root name "menu" with an empty
        // rest and matches roots only, while plain "menu" matches at any depth.
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        const auto slash = nameOrPath.find('/');
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? "" : nameOrPath.substr(slash + 1);
        for (const Scene* scene : {active_.get(), keepAlive_.get()})
            for (const auto& root : scene->roots_) {
                if (root->name() != rootName) continue;
                GameObject* found = rest.empty() ? root.get() : root->FindChild(rest);
                // A root of the right name without a usable object at the path does not end the
                // search; a later root of the same name is still tried.
                if (usable(found)) return found;
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& object) {
        // ForEachObject cannot stop early, so the test of found keeps the first match while the
        // walk runs on through the remaining objects. A lookup by plain name therefore costs a
        // full walk each time.
        if (!found && object.name() == nameOrPath && usable(&object)) found = &object;
    });
    return found;
}

}  // namespace platform
