/*
 * Does all its checking at compile time, so a changed answer stops this source from building
 * instead of failing a running test, which means that each function named here must stay usable in
 * a constant expression and that an intended change needs its assertion changed too.
 */
#include "foundation/KQCapabilityManager.h"

namespace {

// The switches are part of the build; pin every answer so a flipped one shows.
static_assert(!KQCapabilityManager::displayWelcome());
static_assert(KQCapabilityManager::themesPossible());
static_assert(KQCapabilityManager::templatesPossible());
static_assert(KQCapabilityManager::autoEnumerateNewItems());
static_assert(KQCapabilityManager::hoistingPossible());
static_assert(!KQCapabilityManager::inlineHashtagsAutoReplace());
static_assert(!KQCapabilityManager::displayStatsDetails());
static_assert(KQCapabilityManager::moreCategoriesPossible());
static_assert(KQCapabilityManager::imagesPossible());
static_assert(!KQCapabilityManager::spacerItemsPossible());
static_assert(!KQCapabilityManager::contentLinksPossible());
static_assert(!KQCapabilityManager::displayConnectionsView());
static_assert(KQCapabilityManager::convertKQ1FilesOnOpen());
static_assert(!KQCapabilityManager::replaceCharactersOnInput());
static_assert(!KQCapabilityManager::hapticFeedbackDragAndDrop());

}  // namespace
