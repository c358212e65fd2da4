#pragma once

#include "editor/KQEditorServices.h"

// The makers of an outline editor's real components: the categories
// controller and the quick statistics, each reaching the editor through its
// adapter. The menu is left to whoever owns the menu bar.
KQEditorServices KQStandardEditorServices();
