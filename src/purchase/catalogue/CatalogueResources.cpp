/*
 * Turns a catalogue name into a path under "json/" and reads it through the resource manager, or
 * straight from the file system while there is no manager.
 */
#include "purchase/catalogue/CatalogueResources.h"

#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"

namespace brivane::common::iap {

std::optional<std::string> LoadCatalogueText(const std::string& name) {
    const std::string file = "json/" + name + ".json";
    if (ResourceMgr* resources = GameApp::App().ResMgr()) return resources->LoadText(file, false);
    return GameApp::Fs().LoadText(file);
}

}  // namespace brivane::common::iap
