/*
 * Reads a machine's part list and answers lookups by part name or mesh name. ReadFields fills two
 * parallel vectors, one of parts and one of link strings, and Awake resolves the links into the
 * part with the same index. Until Awake has run the mesh references are null, so lookup by mesh
 * name finds nothing while lookup by part name already works.
 */
#include "world/mapobjects/MachinePartData.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "world/SceneLinks.h"

#include <nlohmann/json.hpp>

void MachinePartData::ReadFields(const nlohmann::json& fields) {
    const auto it = fields.find("parts");
    if (it == fields.end()) return;
    if (!it->is_array() || it->size() > kMaxParts) throw platform::SceneError("field \"parts\" needs a list of at most 256 parts");
    parts_.clear();
    links_.clear();
    for (const auto& entry : *it) {
        if (!entry.is_object()) throw platform::SceneError("a machine part needs an object, not " + entry.dump());
        Part part;
        part.name = entry.value("name", std::string());
        part.willFadeOther = entry.value("willFadeOther", false);
        // A colour that is absent or not exactly four entries long keeps the default grey of Part.
        if (const auto color = entry.find("lockColor"); color != entry.end() && color->is_array() && color->size() == 4)
            part.lockColor = {color->at(0).get<float>(), color->at(1).get<float>(), color->at(2).get<float>(), color->at(3).get<float>()};
        parts_.push_back(std::move(part));
        links_.push_back({world::ReadLink(entry, "mesh", ""), world::ReadLink(entry, "closeupNode", ""),
                          world::ReadLink(entry, "iconNode", "")});
    }
}

void MachinePartData::Awake() {
    for (std::size_t i = 0; i < parts_.size() && i < links_.size(); ++i) {
        parts_[i].mesh = world::ResolveLink(*gameObject(), links_[i].mesh);
        parts_[i].closeupNode = world::ResolveLink(*gameObject(), links_[i].closeupNode);
        parts_[i].iconNode = world::ResolveLink(*gameObject(), links_[i].iconNode);
    }
}

const MachinePartData::Part* MachinePartData::GetPartByName(const std::string& name) const {
    // The first match wins when names repeat. The pointer leads into parts_, so it must not be
    // kept across another ReadFields.
    for (const Part& part : parts_)
        if (part.name == name) return &part;
    return nullptr;
}

const MachinePartData::Part* MachinePartData::GetPartByMeshName(const std::string& meshname) const {
    for (const Part& part : parts_)
        if (const auto* mesh = part.mesh.Get(); mesh && mesh->name() == meshname) return &part;
    return nullptr;
}
