#include "framework/ReportBand.h"

#include <algorithm>

namespace framework {

ReportItem& ReportBand::add(const QString& name, ReportItem::Kind kind) {
    auto item = std::make_unique<ReportItem>();
    item->name = name;
    item->kind = kind;
    items.push_back(std::move(item));
    return *items.back();
}

void ReportBand::remove(const ReportItem* item) {
    std::erase_if(items, [item](const std::unique_ptr<ReportItem>& i) { return i.get() == item; });
}

ReportItem* ReportBand::find(const QString& itemName) const {
    for (const auto& item : items) {
        if (item->name == itemName)
            return item.get();
    }
    return nullptr;
}

int ReportBand::rightmostEdge() const {
    int edge = 0;
    for (const auto& item : items)
        edge = std::max(edge, item->right());
    return edge;
}

}  // namespace framework
