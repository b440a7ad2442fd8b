#pragma once
// The catalogues shipped with the build: "get_shop_info" replies kept as text resources under
// "json/" ("json/IAPConfig/defaultProductionData_pelko.json", "json/ShopInfoOfficial.json").

#include <optional>
#include <string>

namespace brivane::common::iap {

// The text of the shipped catalogue of that name (without folder and extension), or nothing
// when the build has none.
std::optional<std::string> LoadCatalogueText(const std::string& name);

}  // namespace brivane::common::iap
