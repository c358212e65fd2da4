#pragma once

#include "editor/KQEditorServices.h"

// The makers of an outline editor's real components: the categories with
// their bar, the quick statistics with their row, the accessory bars, the
// notification strip, the full-screen clock, the category filter and the
// developer commands, each reaching the editor through its adapter. The
// menu is left to whoever owns the menu bar.
KQEditorServices KQStandardEditorServices();
