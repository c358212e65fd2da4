#include "items/KQItemViewController.h"

void KQItemViewController::drawInsertLine_afterNoteBefore(bool /*draw*/, bool /*after*/)
{
}
