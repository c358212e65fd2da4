/*
 * Closes the panel first, then runs the base class's own handling.
 */
#include "foundation/ui/KQSelfClosingColorPanel.h"

void KQSelfClosingColorPanel::resignKeyWindow()
{
    close();
    ColorPanel::resignKeyWindow();
}
