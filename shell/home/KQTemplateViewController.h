#pragma once

#include "platform/core/base/Url.h"

// The templates window's content. For now only its folder lookup, which the
// home window's lists share.
class KQTemplateViewController {
public:
    // "Templates" in the Documents folder, created with its parents when
    // missing; the URL is answered even when creating it failed.
    static platform::Url createTemplatesFolderIfNecessary();
};
