/*
 * Copies a product record into the script-facing product and builds the local shop file's name.
 * FillInfo and FillExtraInfo write separate fields, so they can run in either order and a refill
 * does not undo the extra values.
 */
#include "purchase/store/StoreTypes.h"

#include <fmt/format.h>

namespace billing {

ProductInfo& ProductInfo::FillInfo(const ProductionInfo& info) {
    Identifier = info.identifier;
    // A missing name becomes the empty text, matching the key Store::FillProductInfos searches by.
    ProductName = info.name.value_or("");
    ProductType = info.type;
    Content = info.content;
    Currency = info.price_tag;
    Price = info.price;
    ProductIcon = info.logo;
    ProductTitle = info.title;
    ProductDiscount = info.discount;
    FirstMultiper = info.first_multiple;
    CurrencyCN = info.price_tag_cn;
    PriceCN = info.price_cn;
    LocaleTitle = info.local_name;
    LocaleDescription = info.local_desc;
    return *this;
}

void ProductInfo::FillExtraInfo(int32_t order, std::string property, std::string promotionTag) {
    SortOrder = order;
    Property = std::move(property);
    PromotionTag = std::move(promotionTag);
}

std::string ShopSettings::GetLocalShopInfoFileName(const std::optional<std::string>& storeChannelName) {
    if (!storeChannelName) return {};
    // fmt::runtime moves the format check to run time. Channel "abc" gives "ShopInfoabc.json"; no
    // channel at all gives an empty name above.
    return fmt::format(fmt::runtime(SHOP_INFO_FILE_FORMAT), *storeChannelName);
}

}  // namespace billing
