#include "items/KQItemViewController.h"

void KQItemViewController::moveItemWithGlobalUuid_afterNotBeforeSelf(const QString& globalUuid, bool afterNotBefore)
{
    if (auto ed = editor())
        ed->moveItemWithGlobalUuid_toItem_afterNotBefore(globalUuid, self(), afterNotBefore);
}

void KQItemViewController::moveItemsWithGlobalUuids_afterNotBeforeSelf(const std::vector<QString>& globalUuids,
                                                                      bool afterNotBefore)
{
    if (auto ed = editor())
        ed->moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(globalUuids, self(), afterNotBefore);
}
