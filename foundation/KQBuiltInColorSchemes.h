#pragma once

#include "platform/core/base/Value.h"

// The colour schemes that ship with the application, as colour scheme entries
// [name, [colour texts]], in the order the categories offer them. It lives
// here, free of any view code, because the preference store seeds its scheme
// list from it long before any categories view exists; the categories view
// hands the same table on through KQCategoriesViewController::colorSchemes().
class KQBuiltInColorSchemes {
public:
    static platform::Array entries()
    {
        using platform::Array;
        static const Array table{
            Array{"Modern", Array{"#A1CFFE", "#C3F0A1", "#FEEE87", "#FFA7C7", "#EBB1F6"}},
            Array{"Original", Array{"#acc8d8", "#d0f1b4", "#fff5ae", "#f2b8c4", "#c5c5ef"}},
            Array{"Spectrum", Array{"#F93CD5", "#B439EB", "#6E6BFB", "#48A2F7", "#2BDBA8", "#77F222", "#BAE227",
                                    "#FCD325", "#FF872E", "#FF5251"}},
            Array{"Highlighters", Array{"#20AFF1", "#4CFC2A", "#FDFF20", "#FC8811", "#E969A8"}},
            Array{"Pacific", Array{"#C7ECFB", "#DDE9FF", "#B3D5FF", "#8BA8ED", "#A39EE4"}},
            Array{"Gobi", Array{"#F2B869", "#FFE97D", "#EED29C", "#C7B0A4", "#C4959D"}},
            Array{"Solid", Array{"#94CAF5", "#A4DE92", "#F5DD8B", "#FA82AD", "#DAA7E8"}},
            Array{"Retro", Array{"#53D1E8", "#A0FFBD", "#FFFF00", "#FA7F6F", "#CE90ED"}},
        };
        return table;
    }

    KQBuiltInColorSchemes() = delete;
};
